#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

class QuickRollSet;

// A QuickRoll file ("*.qr"): one roll per line, "name: N of roll", where the
// name with its ": " is left out for an unnamed roll and the count with its
// " of " for a roll taken once. Nothing else: no header, no window state.
namespace QuickRollFile
{
// The longest piece of a line read at a time; the rest of a longer line is
// read as a line of its own.
constexpr size_t kMaxLineLength = 255;

// The file's text for these rolls, in their order, each line ended by "\n",
// as UTF-8. Rolls that are never rolled are left out.
std::string Write(const QuickRollSet& rolls);

// The lines of a file as they are read: split at "\n" and then into pieces of
// kMaxLineLength characters. A carriage return stays (it is white space to
// the line reader). Lines that are not UTF-8 are read as Latin-1.
std::vector<wxString> SplitLines(const std::string& bytes);

// Reads one line into rolls. Lines that hold no roll are skipped; a roll
// read before gets the count and name of this line. False when skipped.
bool ReadLine(const wxString& line, QuickRollSet& rolls);

// Replaces rolls by the rolls of a file's bytes.
void Read(const std::string& bytes, QuickRollSet& rolls);
} // namespace QuickRollFile
