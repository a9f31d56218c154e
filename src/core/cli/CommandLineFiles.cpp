#include "core/cli/CommandLineFiles.h"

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
        files.push_back(argument);
    }
    return files;
}
