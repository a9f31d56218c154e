#include "core/customdicefile/CustomDiceFileCheck.h"

#include "core/customdicefile/CustomDiceXml.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <wx/xml/xml.h>

namespace
{
bool IsBlank(const wxString& text)
{
    return std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool HasElementChildren(const wxXmlNode& element)
{
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE)
            return true;
    return false;
}

// The element as one text that two elements share when they mean the same
// to the reader and the writer: attributes sorted, blank text between child
// elements and empty texts left out, comments and instructions kept. Ids are
// left out: a die whose id the reader does not take is not read at all, which
// the count of dice shows, and one beyond the registry's bound is given
// another id (and so are the slots that nest it) by design.
void AppendCanonical(const wxXmlNode& element, wxString& out)
{
    std::vector<std::pair<wxString, wxString>> attributes;
    for (const wxXmlAttribute* a = element.GetAttributes(); a; a = a->GetNext())
        if (a->GetName() != "ID")
            attributes.emplace_back(a->GetName(), a->GetValue());
    std::sort(attributes.begin(), attributes.end());
    out << '<' << element.GetName();
    for (const auto& [name, value] : attributes)
        out << ' ' << name << '=' << wxString::Format("%zu:", value.length()) << value;
    out << '>';
    const bool hasElements = HasElementChildren(element);
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
    {
        switch (child->GetType())
        {
        case wxXML_ELEMENT_NODE:
            AppendCanonical(*child, out);
            break;
        case wxXML_TEXT_NODE:
        case wxXML_CDATA_SECTION_NODE:
            if (!child->GetContent().empty() && !(hasElements && IsBlank(child->GetContent())))
                out << wxString::Format("T%zu:", child->GetContent().length()) << child->GetContent();
            break;
        default:
            out << wxString::Format("C%zu:", child->GetContent().length()) << child->GetContent();
            break;
        }
    }
    out << "</>";
}

wxString Canonical(const wxXmlNode& element)
{
    wxString out;
    AppendCanonical(element, out);
    return out;
}
} // namespace

bool FileReadWhole(const wxXmlNode& root, const std::vector<const wxXmlNode*>& dieElements,
                   const std::vector<RefPtr<CustomDice>>& dice)
{
    if (dieElements.size() != dice.size())
        return false;
    size_t elements = 0;
    for (const wxXmlNode* child = root.GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            ++elements;
        else if (child->GetType() != wxXML_TEXT_NODE || !IsBlank(child->GetContent()))
            return false;
    }
    if (elements != dieElements.size())
        return false;
    for (size_t i = 0; i < dice.size(); ++i)
    {
        const std::unique_ptr<wxXmlNode> written(ToXml(*dice[i]));
        if (Canonical(*dieElements[i]) != Canonical(*written))
            return false;
    }
    return true;
}
