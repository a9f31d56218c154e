/*
 * Reads an XML file's bytes and checks them before they reach the parser. ReadXmlFileBytes loads a
 * regular file whole, refusing one larger than kMaxXmlFileBytes. WithinXmlBounds makes one forward
 * pass over the bytes, skipping comments, CDATA and processing instructions, and counts open
 * elements against kMaxXmlDepth.
 */
#include "core/text/XmlBounds.h"

#include <fstream>
#include <ios>
#include <wx/filename.h>

bool WithinXmlBounds(const std::string& bytes)
{
    if (bytes.size() > kMaxXmlFileBytes || bytes.find('\0') != std::string::npos)
        return false;
    const size_t size = bytes.size();
    size_t at = 0;
    // Moves at just past the next occurrence of end, or to size when there is none, so the next
    // find of '<' ends the outer loop.
    const auto skipPast = [&](const char* end, size_t length) {
        const size_t found = bytes.find(end, at);
        at = found == std::string::npos ? size : found + length;
    };
    int depth = 0;
    // The "<!--" and "<![CDATA[" tests come before the bare "<!" test, because both also start
    // with "<!" and would otherwise be refused.
    while ((at = bytes.find('<', at)) != std::string::npos)
    {
        if (bytes.compare(at, 4, "<!--") == 0)
        {
            at += 4;
            skipPast("-->", 3);
        }
        else if (bytes.compare(at, 9, "<![CDATA[") == 0)
        {
            at += 9;
            skipPast("]]>", 3);
        }
        else if (bytes.compare(at, 2, "<!") == 0)
        {
            return false;
        }
        else if (bytes.compare(at, 2, "<?") == 0)
        {
            at += 2;
            skipPast("?>", 2);
        }
        else if (bytes.compare(at, 2, "</") == 0)
        {
            // A stray closing tag never takes depth below zero.
            if (depth > 0)
                --depth;
            at += 2;
            skipPast(">", 1);
        }
        else
        {
            // A start tag runs to the first '>' outside a quoted value: in <a b="x>y"> the scan
            // stops at the last byte.
            char quote = 0;
            size_t end = at + 1;
            for (; end < size; ++end)
            {
                const char c = bytes[end];
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (end == size)
                break; // an unfinished tag: the parser stops there
            // A tag whose byte before '>' is '/' closes itself and adds no depth; the 33rd element
            // still open makes depth 33, over the limit of 32.
            if (bytes[end - 1] != '/' && ++depth > kMaxXmlDepth)
                return false;
            at = end + 1;
        }
    }
    return true;
}

bool ReadXmlFileBytes(const wxString& path, std::string& bytes)
{
    if (!wxFileName::FileExists(path))
        return false;
    std::ifstream in(path.fn_str(), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // The stream was opened at its end, so this position is the file's size.
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxXmlFileBytes)
        return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    // True only when all size bytes arrived.
    return in.read(&bytes[0], size) && in.gcount() == size;
}
