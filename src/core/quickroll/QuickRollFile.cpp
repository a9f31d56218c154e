#include "core/quickroll/QuickRollFile.h"

#include "core/text/LineFile.h"
#include "core/quickroll/QuickRollSet.h"
#include "core/dice/RepeatPrefix.h"
#include "core/text/NumberText.h"
#include "core/text/SafeFile.h"
#include "core/dice/CustomDice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <wx/filename.h>


namespace QuickRollFile
{
namespace
{
// One line per roll, always: a line break inside a name or a fixed text
// (a text dropped from another program can hold one) would otherwise split
// the roll into two lines that read back as something else.
void KeepOnOneLine(wxString& line)
{
    line.Replace("\r", " ");
    line.Replace("\n", " ");
}

// A roll of no dice ("0d6", "2d6 drop low 2", a die named alone that is no
// table) has no text of its own: it is written as its plain modifier, which
// is no roll. Reading skips it, so that a file reads the same before and
// after it is saved.
bool RollsNoDice(const RollExpression& expression)
{
    if (!expression.IsPlain())
        return false;
    const DiceRoll& roll = expression.Plain();
    if (roll.sides < 0)
        return roll.customDie && !roll.customDie->textTable && roll.count <= 0;
    return !roll.KeepsOrdinaryDice();
}

// The line of one roll, as the reader takes it apart again: an unnamed roll
// whose text holds a colon gets the empty name (": "), or the reader would
// take what comes before the colon for a name; a roll taken once whose text
// starts like a count ("3 of [[1d6]]") gets the count 1 spelt out.
wxString RollLine(const RollExpression& roll, const QuickRollEntry& entry)
{
    const wxString text = roll.Format();
    wxString line;
    wxString withoutCount;
    if (entry.times > 1 || (ReadFileRollPrefix(text, withoutCount), withoutCount != text))
        line << RepeatPrefix(entry.times);
    line << text;
    // A name from anywhere but the rename command (a drop, an old window)
    // is mended here too: a ":" in it would cost the whole roll.
    const wxString name = StorableRollName(entry.name);
    if (!name.empty() || line.Contains(":"))
        line = name + ": " + line;
    return line;
}

// One piece of a line: "name: N of roll", with blanks allowed before the
// colon, around the count and at the end (a carriage return among them).
void ReadPiece(const wxString& piece, QuickRollSet& rolls)
{
    wxString rest = piece;
    wxString name;
    // The blank the writer puts after the colon belongs to it, not to the
    // roll: a fixed text would otherwise gain a blank at every save, and a
    // text-table die named alone would no longer match its name.
    if (!SplitRollName(piece, name, rest))
        rest = piece;
    wxString rollText;
    const Count times = ReadFileRollPrefix(rest, rollText);
    // Leading blanks stay: the dice form allows them before the count.
    TrimTrailingSpace(rollText);

    // A line the typed-roll reader refuses but the old reader took (it
    // ignored what it did not understand) still reads as it always has:
    // nothing in a file the user had is dropped.
    RollExpression roll;
    DiceRoll old;
    if (!roll.Parse(rollText))
    {
        if (!old.Parse(rollText))
            return;
        roll = RollExpression(old);
    }
    if (!RollsNoDice(roll))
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
        wxString line = RollLine(roll, entry);
        KeepOnOneLine(line);
        const wxScopedCharBuffer utf8 = line.utf8_str();
        bytes.append(utf8.data(), utf8.length());
        bytes += '\n';
    }
    return bytes;
}

bool Save(const wxString& path, const QuickRollSet& rolls)
{
    return WriteFileSafely(path, Write(rolls));
}

void ReadLine(const std::string& line, QuickRollSet& rolls)
{
    // A carriage return within a line is a blank, as the writer makes it.
    wxString text = DecodeLine(line);
    text.Replace("\r", " ");
    if (!text.empty())
        ReadPiece(text, rolls);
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
    try
    {
        return ReadFileLines(path, [&rolls](const std::string& line) { ReadLine(line, rolls); });
    }
    catch (...)
    {
        rolls.clear(); // a pipe refused half-way
        throw;
    }
}
Unreadable::Unreadable(const wxString& path, const wxString& why)
    : CommandRefused(wxString::Format("\"%s\" cannot be opened in a QuickRoll window: %s.", path, why).utf8_string())
{
}

void Open(const wxString& path, QuickRollSet& rolls)
{
    rolls.clear();
    if (wxFileName::DirExists(path))
        throw Unreadable(path, "it is a folder");
    if (!wxFileName::Exists(path))
        throw Unreadable(path, "there is no such file");
    // Opened once to learn why it cannot be, as the system says it.
    if (std::FILE* file = std::fopen(path.fn_str(), "rb"))
        std::fclose(file);
    else
        throw Unreadable(path, wxString(std::strerror(errno)).Lower());

    bool anyText = false;
    Load(path, rolls);
    if (!rolls.empty())
        return;
    ReadFileLines(path, [&anyText](const std::string& line) {
        anyText = anyText || line.find_first_not_of(" \t\r\f\v") != std::string::npos;
    });
    if (anyText)
        throw Unreadable(path, "none of its lines is a roll (a QuickRoll file holds one roll a line, such as "
                               "\"Attack: 3 of 1d20+5\")");
}
} // namespace QuickRollFile
