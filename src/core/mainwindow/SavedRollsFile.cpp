/*
 * Reads and writes the saved-rolls file, one entry per line. Reading strips line-end characters
 * and skips empty lines, and writing turns breaks into blanks and drops empty entries, so each
 * written entry reads back as one.
 */
#include "core/mainwindow/SavedRollsFile.h"

#include "core/text/LineFile.h"
#include "core/text/SafeFile.h"

namespace SavedRollsFile
{
namespace
{
// No entry ends in a carriage return: the next reading would take it for
// part of a line end.
void TrimLineEnd(wxString& entry)
{
    while (!entry.empty() && (entry.Last() == '\r' || entry.Last() == '\n'))
        entry.RemoveLast();
}
} // namespace

std::vector<wxString> Read(const wxString& path)
{
    std::vector<wxString> entries;
    ReadFileLines(path, [&entries](const std::string& line) {
        wxString entry = DecodeLine(line);
        TrimLineEnd(entry);
        if (!entry.empty())
            entries.push_back(entry);
    });
    return entries;
}

bool Write(const wxString& path, const std::vector<wxString>& entries, bool evenEmpty)
{
    if (entries.empty() && !evenEmpty)
        return true;
    std::string bytes;
    // Taken by value, so Replace and the trim change only this copy.
    for (wxString entry : entries)
    {
        // Breaks become blanks first, so only trailing carriage returns are left for the trim.
        entry.Replace("\n", " ");
        TrimLineEnd(entry);
        if (entry.empty())
            continue;
        const wxScopedCharBuffer text = entry.utf8_str();
        bytes.append(text.data(), text.length());
        bytes += '\n';
    }
    return WriteFileSafely(path, bytes);
}
} // namespace SavedRollsFile
