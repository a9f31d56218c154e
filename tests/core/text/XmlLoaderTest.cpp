#include "CoreTestSupport.h"

#include "core/text/XmlLoader.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace
{
// The tree under node as one line: every node with its type, name,
// attributes and content, children in brackets.
std::string Shape(const wxXmlNode& node)
{
    std::string shape = std::to_string(int(node.GetType())) + ":" + node.GetName().utf8_string();
    for (const wxXmlAttribute* a = node.GetAttributes(); a; a = a->GetNext())
        shape += " " + a->GetName().utf8_string() + "=" + a->GetValue().utf8_string();
    shape += "{" + node.GetContent().utf8_string() + "}";
    if (node.GetChildren())
    {
        shape += "[";
        for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext())
            shape += Shape(*child) + ";";
        shape += "]";
    }
    return shape;
}

std::string ToolkitShape(const std::string& bytes)
{
    wxLogNull quiet;
    wxXmlDocument document;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    if (!document.Load(in, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES) || !document.GetRoot())
        return "(refused)";
    return Shape(*document.GetRoot());
}

std::string LoadedShape(const std::string& bytes)
{
    wxXmlDocument document;
    if (!LoadXmlDocument(bytes, document))
    {
        EXPECT_EQ(document.GetRoot(), nullptr);
        return "(refused)";
    }
    return Shape(*document.GetRoot());
}
} // namespace

// The tree is the one the toolkit's loader makes, node for node.
TEST(XmlLoaderTest, BuildsTheTreeTheToolkitBuilds)
{
    const std::string documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CustomDiceList>\n  <CustomDie ID=\"1\" Name=\"d\">\n"
        "    <LongName>Die</LongName>\n    <Slots/>\n  </CustomDie>\n</CustomDiceList>\n",
        "<a z=\"1\" y=\"2\" x='&amp;&lt;'>one<!--note-->two<?pi data?>three</a>",
        "<a>line 1\nline 2\r\nline 3 &#233; \xC3\xA9</a>",
        "<a><![CDATA[<kept> & ]]>after<b/>  <c>\n</c></a>",
        "<!-- before --><a/><!-- after -->",
        "<a><b><c><d>deep</d></c></b></a>",
        // 8-bit encodings: the parser's own and one it is told of.
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"W\xFCrfel\">\xE9</a>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 \x93quoted\x94</a>",
        // Not well-formed, or no document.
        "<a><b></a>",
        "<a>",
        "",
        "text only",
        "<a/><b/>",
        "<a>\xFF</a>",
    };
    for (const std::string& bytes : documents)
    {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(LoadedShape(bytes), ToolkitShape(bytes));
    }
}

// A text of a million lines, each a piece of its own to the parser, and an
// element of 200,000 children load whole.
TEST(XmlLoaderTest, LongTextsAndManyChildrenLoadWhole)
{
    std::string lines = "<a>";
    for (int i = 0; i < 1000000; ++i)
        lines += "x\n";
    lines += "</a>";
    wxXmlDocument document;
    ASSERT_TRUE(LoadXmlDocument(lines, document));
    ASSERT_NE(document.GetRoot()->GetChildren(), nullptr);
    EXPECT_EQ(document.GetRoot()->GetChildren()->GetContent().length(), 2000000u);
    EXPECT_EQ(document.GetRoot()->GetChildren()->GetNext(), nullptr);

    std::string children = "<a>";
    for (int i = 0; i < 200000; ++i)
        children += "<b n=\"" + std::to_string(i) + "\"/>";
    children += "</a>";
    ASSERT_TRUE(LoadXmlDocument(children, document));
    size_t count = 0;
    const wxXmlNode* last = nullptr;
    for (const wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext(), ++count)
        last = child;
    EXPECT_EQ(count, 200000u);
    EXPECT_EQ(last->GetAttribute("n"), "199999");
}
