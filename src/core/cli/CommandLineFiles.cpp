#include "core/cli/CommandLineFiles.h"

#include <cstring>
#include <wx/strconv.h>

namespace
{
// Bytes that are not UTF-8 become characters of the private use area of
// their own, and back.
const wxMBConvUTF8& KeptBytes()
{
    static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}
} // namespace

std::vector<wxString> QuickRollFilesToOpen(const std::vector<wxString>& arguments, std::ostream& err)
{
    std::vector<wxString> files;
    bool options = true;
    for (const wxString& argument : arguments)
    {
        if (options && argument == "--")
        {
            options = false;
            continue;
        }
        if (options && argument.length() > 1 && argument[0] == '-')
        {
            err << "tessaro: unknown option \"" << argument.utf8_str() << "\" ignored\n";
            continue;
        }
        files.push_back(FileNameOfArgument(argument));
    }
    return files;
}

wxString ArgumentText(const char* bytes)
{
    const wxString text(bytes, wxConvLocal);
    if (!text.empty() || !*bytes)
        return text;
    return wxString(bytes, KeptBytes());
}

wxString FileNameOfArgument(const wxString& argument)
{
    const wxCharBuffer bytes = argument.mb_str(KeptBytes());
    const wxScopedCharBuffer utf8 = argument.utf8_str();
    // No byte was kept: the text is the name.
    if (!bytes.data() || !utf8.data() || std::strcmp(bytes.data(), utf8.data()) == 0)
        return argument;
    // As the file functions will turn it back into these bytes.
    const wxString name(bytes.data(), wxConvFile);
    return name.empty() ? argument : name;
}
