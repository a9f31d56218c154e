#include "core/text/LineFile.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

wxString DecodeLine(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

bool ReadFileLines(const wxString& path, const std::function<void(const std::string& line)>& onLine)
{
    wxLogNull quiet; // a file that cannot be read is no news to the user
    wxFFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, "rb"))
        return false;
    std::string line;
    char buffer[4096];
    size_t got = 0;
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
    {
        for (size_t i = 0; i < got; ++i)
        {
            if (buffer[i] == '\n')
            {
                onLine(line);
                line.clear();
            }
            else
            {
                line += buffer[i];
            }
        }
    }
    onLine(line);
    return true;
}
