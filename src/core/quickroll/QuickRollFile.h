#pragma once

#include "support/CommandRefused.h"

#include <string>
#include <wx/string.h>

class QuickRollSet;

// A QuickRoll file ("*.qr"): one roll per line, "name: N of roll", where the
// name with its ": " is left out for an unnamed roll and the count with its
// " of " for a roll taken once. Nothing else: no header, no window state.
namespace QuickRollFile
{
// The file's text for these rolls, in their order, each line ended by "\n",
// as UTF-8. Rolls that are never rolled are left out. Each line reads back
// as the roll it was written for.
std::string Write(const QuickRollSet& rolls);

// Writes the rolls to path through WriteFileSafely: a crash never leaves
// half a file, a link stays a link, and a read-only file is left alone.
// False when the file could not be written.
bool Save(const wxString& path, const QuickRollSet& rolls);

// Reads one line (without its line end) into rolls, whole, whatever its
// length. Lines that hold no
// roll, or a roll of no dice, are skipped; a roll read before gets the count
// and name of this line. A carriage return within a line reads as a blank.
// Lines that are not UTF-8 are read as Latin-1.
void ReadLine(const std::string& line, QuickRollSet& rolls);

// Replaces rolls by the rolls of a file's bytes.
void Read(const std::string& bytes, QuickRollSet& rolls);

// Replaces rolls by the rolls of the file at path, reading it a line at a
// time. A file that cannot be opened gives no rolls and false; a read error
// keeps the lines read before it. Throws FileTooLarge (LineFile.h), with no
// rolls, for a file beyond kMaxLineFileBytes.
bool Load(const wxString& path, QuickRollSet& rolls);

// A file named to be opened in a QuickRoll window that cannot be read as
// one; the message names the file and why.
class Unreadable : public CommandRefused
{
public:
    Unreadable(const wxString& path, const wxString& why);
};

// As Load, for a file the user named to open: one that does not exist, is a
// folder, cannot be opened, or holds lines of which none is a roll (a file
// of another kind) is refused with Unreadable rather than read as no rolls;
// FileTooLarge as Load. An empty file is a window of no rolls.
void Open(const wxString& path, QuickRollSet& rolls);
} // namespace QuickRollFile
