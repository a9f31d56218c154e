#include "core/text/XmlLoader.h"

#include <algorithm>
#include <expat.h>
#include <memory>
#include <vector>
#include <wx/strconv.h>
#include <wx/xml/xml.h>

namespace
{
wxString FromUtf8(const char* text, size_t length)
{
    return wxString::FromUTF8(text, length);
}

wxString FromUtf8(const char* text)
{
    return wxString::FromUTF8(text);
}

// The tree as it is built: the open elements, innermost last, each with its
// last child so that a child is added in constant time, and the text read
// since the last node.
class TreeBuilder
{
public:
    ~TreeBuilder() { delete root; }

    wxXmlNode* TakeRoot()
    {
        wxXmlNode* taken = root;
        root = nullptr;
        return taken;
    }

    void StartElement(const char* name, const char** attributes)
    {
        FlushText();
        wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, FromUtf8(name));
        // Attributes are added at the end of the list: keep their order
        // without walking it for each.
        wxXmlAttribute* last = nullptr;
        for (const char** attribute = attributes; attribute[0]; attribute += 2)
        {
            wxXmlAttribute* added = new wxXmlAttribute(FromUtf8(attribute[0]), FromUtf8(attribute[1]));
            if (last)
                last->SetNext(added);
            else
                element->SetAttributes(added);
            last = added;
        }
        if (open.empty())
        {
            delete root; // a second root cannot happen: the parser refuses it
            root = element;
        }
        else
        {
            Append(element);
        }
        open.push_back({element, nullptr});
    }

    void EndElement()
    {
        FlushText();
        if (!open.empty())
            open.pop_back();
    }

    void Text(const char* text, int length)
    {
        if (!open.empty())
            pending.append(text, static_cast<size_t>(length));
    }

    void StartCdata()
    {
        FlushText();
        inCdata = true;
    }

    void EndCdata()
    {
        if (!open.empty())
            Append(new wxXmlNode(wxXML_CDATA_SECTION_NODE, "cdata", FromUtf8(pending.data(), pending.size())));
        pending.clear();
        inCdata = false;
    }

    void Comment(const char* text)
    {
        FlushText();
        if (!open.empty())
            Append(new wxXmlNode(wxXML_COMMENT_NODE, "comment", FromUtf8(text)));
    }

    void Instruction(const char* target, const char* data)
    {
        FlushText();
        if (!open.empty())
            Append(new wxXmlNode(wxXML_PI_NODE, FromUtf8(target), FromUtf8(data)));
    }

private:
    struct Open
    {
        wxXmlNode* element;
        wxXmlNode* lastChild;
    };

    void Append(wxXmlNode* child)
    {
        Open& parent = open.back();
        if (parent.lastChild)
            parent.element->InsertChildAfter(child, parent.lastChild);
        else
            parent.element->AddChild(child);
        parent.lastChild = child;
    }

    void FlushText()
    {
        if (pending.empty() || inCdata)
            return;
        if (!open.empty())
            Append(new wxXmlNode(wxXML_TEXT_NODE, "text", FromUtf8(pending.data(), pending.size())));
        pending.clear();
    }

    wxXmlNode* root = nullptr;
    std::vector<Open> open;
    std::string pending;
    bool inCdata = false;
};

TreeBuilder& Builder(void* data)
{
    return *static_cast<TreeBuilder*>(data);
}

// A document in an 8-bit encoding other than the parser's own few (Latin-1,
// ASCII, UTF-8, UTF-16), such as windows-1252: each byte's character, as the
// toolkit reads such documents.
int EightBitEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    wxCSConv conversion(wxString::FromUTF8(name));
    if (!conversion.IsOk())
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte)
    {
        const char in[2] = {static_cast<char>(byte), '\0'};
        wchar_t out[2] = {0, 0};
        info->map[byte] = conversion.MB2WC(out, in, 2) == wxCONV_FAILED ? -1 : static_cast<int>(out[0]);
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

struct ParserDeleter
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
} // namespace

bool LoadXmlDocument(const std::string& bytes, wxXmlDocument& document)
{
    // SetRoot(nullptr) would only unhook the old tree, not free it: a
    // document loaded twice would keep the first tree for good.
    delete document.DetachDocumentNode();
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser)
        return false;
    TreeBuilder builder;
    XML_SetUnknownEncodingHandler(parser.get(), EightBitEncoding, nullptr);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            Builder(data).StartElement(name, attributes);
        },
        [](void* data, const XML_Char*) { Builder(data).EndElement(); });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
        Builder(data).Text(text, length);
    });
    XML_SetCdataSectionHandler(
        parser.get(), [](void* data) { Builder(data).StartCdata(); }, [](void* data) { Builder(data).EndCdata(); });
    XML_SetCommentHandler(parser.get(), [](void* data, const XML_Char* text) { Builder(data).Comment(text); });
    XML_SetProcessingInstructionHandler(parser.get(), [](void* data, const XML_Char* target, const XML_Char* text) {
        Builder(data).Instruction(target, text);
    });

    // Fed in pieces: the parser takes the length as an int.
    constexpr size_t kPiece = size_t(1) << 24;
    size_t at = 0;
    do
    {
        const size_t length = std::min(kPiece, bytes.size() - at);
        const bool last = at + length == bytes.size();
        if (XML_Parse(parser.get(), bytes.data() + at, static_cast<int>(length), last) != XML_STATUS_OK)
            return false;
        at += length;
    } while (at < bytes.size());

    wxXmlNode* root = builder.TakeRoot();
    if (!root)
        return false;
    document.SetRoot(root);
    return true;
}
