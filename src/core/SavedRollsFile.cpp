/*
 * Reads and writes a list of saved roll texts, one per line, as UTF-8. Read streams the file in
 * 4096-byte blocks, splits it at "\n", strips line ends, decodes each line and cuts long lines
 * into entries of kMaxEntryLength characters; Write joins the entries, each ended by "\n", and
 * hands the bytes to WriteFileSafely.
 */
#include "SavedRollsFile.h"

#include "SafeFile.h"

#include <wx/ffile.h>
#include <wx/filename.h>

namespace SavedRollsFile
{
namespace
{
// Files are written as UTF-8; a file from elsewhere that is not valid UTF-8
// is read byte for byte rather than dropped.
wxString Decode(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

void AddLine(std::string line, std::vector<wxString>& entries)
{
    // Stripping "\r" makes files with CRLF line ends read like the ones written here.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    const wxString text = Decode(line);
    // An empty line adds no entry, since the loop never runs for it.
    for (size_t start = 0; start < text.length(); start += kMaxEntryLength)
        entries.push_back(text.Mid(start, kMaxEntryLength));
}
} // namespace

std::vector<wxString> Read(const wxString& path)
{
    std::vector<wxString> entries;
    if (!wxFileName::FileExists(path))
        return entries;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return entries;

    std::string line;
    char buffer[4096];
    size_t got = 0;
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
    {
        for (size_t i = 0; i < got; ++i)
        {
            if (buffer[i] == '\n')
            {
                AddLine(line, entries);
                line.clear();
            }
            else
            {
                line += buffer[i];
            }
        }
    }
    AddLine(line, entries);
    return entries;
}

bool Write(const wxString& path, const std::vector<wxString>& entries)
{
    // An empty list writes nothing and leaves any existing file as it was.
    if (entries.empty())
        return true;
    std::string bytes;
    for (const wxString& entry : entries)
    {
        const wxScopedCharBuffer text = entry.utf8_str();
        bytes.append(text.data(), text.length());
        bytes += '\n';
    }
    return WriteFileSafely(path, bytes);
}
} // namespace SavedRollsFile
