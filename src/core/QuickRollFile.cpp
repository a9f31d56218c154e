#include "QuickRollFile.h"

#include "QuickRollSet.h"
#include "RepeatPrefix.h"

namespace QuickRollFile
{
namespace
{
wxString Decode(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

void AddPieces(const std::string& line, std::vector<wxString>& lines)
{
    const wxString text = Decode(line);
    for (size_t start = 0; start < text.length(); start += kMaxLineLength)
        lines.push_back(text.Mid(start, kMaxLineLength));
}

// One line per roll, always: a line break inside a name or a fixed text
// (a text dropped from another program can hold one) would otherwise split
// the roll into two lines that read back as something else.
void KeepOnOneLine(wxString& line)
{
    line.Replace("\r", " ");
    line.Replace("\n", " ");
}
} // namespace

std::string Write(const QuickRollSet& rolls)
{
    std::string bytes;
    for (const auto& [roll, entry] : rolls)
    {
        if (entry.times <= 0)
            continue;
        wxString line;
        if (entry.times > 1)
            line << wxString::Format("%d of ", int(entry.times));
        line << roll.Format();
        if (!entry.name.empty())
            line = entry.name + ": " + line;
        KeepOnOneLine(line);
        const wxScopedCharBuffer utf8 = line.utf8_str();
        bytes.append(utf8.data(), utf8.length());
        bytes += '\n';
    }
    return bytes;
}

std::vector<wxString> SplitLines(const std::string& bytes)
{
    std::vector<wxString> lines;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        AddPieces(bytes.substr(start, end - start), lines);
        start = end + 1;
    }
    return lines;
}

bool ReadLine(const wxString& line, QuickRollSet& rolls)
{
    wxString rest = line;
    while (rest.EndsWith("\n"))
        rest.RemoveLast();
    if (rest.empty())
        return false;

    wxString name;
    const int colon = rest.Find(':');
    if (colon != wxNOT_FOUND)
    {
        name = rest.Left(colon);
        TrimTrailingSpace(name);
        rest = rest.Mid(colon + 1);
    }
    wxString rollText;
    const long times = ReadFileRollPrefix(rest, rollText);
    // Leading blanks stay: the dice form allows them before the count.
    TrimTrailingSpace(rollText);

    DiceRoll roll;
    if (!roll.Parse(rollText))
        return false;
    rolls.Set(roll, times, name);
    return true;
}

void Read(const std::string& bytes, QuickRollSet& rolls)
{
    rolls.clear();
    for (const wxString& line : SplitLines(bytes))
        ReadLine(line, rolls);
}
} // namespace QuickRollFile
