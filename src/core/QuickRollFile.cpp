#include "QuickRollFile.h"

#include "QuickRollSet.h"
#include "RepeatPrefix.h"

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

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

// One line per roll, always: a line break inside a name or a fixed text
// (a text dropped from another program can hold one) would otherwise split
// the roll into two lines that read back as something else.
void KeepOnOneLine(wxString& line)
{
    line.Replace("\r", " ");
    line.Replace("\n", " ");
}

// One piece of a line: "name: N of roll", with blanks allowed before the
// colon, around the count and at the end (a carriage return among them).
void ReadPiece(const wxString& piece, QuickRollSet& rolls)
{
    wxString rest = piece;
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
    if (roll.Parse(rollText))
        rolls.Set(roll, times, name);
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

bool Save(const wxString& path, const QuickRollSet& rolls)
{
    // TODO after the merge: WriteFileSafely
    wxLogNull quiet;
    const std::string bytes = Write(rolls);
    wxTempFile file(path);
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

void ReadLine(const std::string& line, QuickRollSet& rolls)
{
    const wxString text = Decode(line);
    for (size_t start = 0; start < text.length(); start += kMaxLineLength)
        ReadPiece(text.Mid(start, kMaxLineLength), rolls);
}

void Read(const std::string& bytes, QuickRollSet& rolls)
{
    rolls.clear();
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        ReadLine(bytes.substr(start, end - start), rolls);
        start = end + 1;
    }
}

bool Load(const wxString& path, QuickRollSet& rolls)
{
    rolls.clear();
    wxLogNull quiet; // reading a QuickRoll file shows no messages
    wxFFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, "rb"))
        return false;
    // A line at a time, so a large file costs no more memory than its
    // longest line.
    std::string line;
    char buffer[4096];
    size_t got = 0;
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
    {
        for (size_t i = 0; i < got; ++i)
        {
            if (buffer[i] == '\n')
            {
                ReadLine(line, rolls);
                line.clear();
            }
            else
            {
                line += buffer[i];
            }
        }
    }
    ReadLine(line, rolls);
    return true;
}
} // namespace QuickRollFile
