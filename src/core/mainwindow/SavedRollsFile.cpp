#include "core/mainwindow/SavedRollsFile.h"

#include "core/text/LineFile.h"
#include "core/text/SafeFile.h"

namespace SavedRollsFile
{
namespace
{
void AddLine(std::string line, std::vector<wxString>& entries)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    const wxString text = DecodeLine(line);
    for (size_t start = 0; start < text.length(); start += kMaxEntryLength)
    {
        // A piece of a long line may end in a carriage return, which the
        // next reading would take for a line end: no entry ends in one.
        wxString entry = text.Mid(start, kMaxEntryLength);
        while (!entry.empty() && entry.Last() == '\r')
            entry.RemoveLast();
        if (!entry.empty())
            entries.push_back(entry);
    }
}
} // namespace

std::vector<wxString> Read(const wxString& path)
{
    std::vector<wxString> entries;
    ReadFileLines(path, [&entries](const std::string& line) { AddLine(line, entries); });
    return entries;
}

bool Write(const wxString& path, const std::vector<wxString>& entries)
{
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
