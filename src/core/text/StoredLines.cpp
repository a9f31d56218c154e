/*
 * Holds lines as UTF-8, decoding one only when asked, and keeps the longest's index; ties keep the
 * first, and no lines leaves 0.
 */
#include "core/text/StoredLines.h"

void StoredLines::Set(std::vector<std::string> newLines)
{
    lines = std::move(newLines);
    widest = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].size() > lines[widest].size())
            widest = i;
}

std::vector<std::string> StoredLines::Take()
{
    std::vector<std::string> taken;
    taken.swap(lines);
    widest = 0;
    return taken;
}

wxString StoredLines::GetLine(size_t index) const
{
    if (index >= lines.size())
        return wxString();
    return wxString::FromUTF8(lines[index].data(), lines[index].size());
}
