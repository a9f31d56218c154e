#pragma once

#include "support/CommandRefused.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <wx/string.h>

// The program's files of lines ("rolls" and QuickRoll files), read back.

// The largest file of lines read: far beyond any list of rolls a person
// keeps (a million rolls of a dozen characters), small enough that reading
// one takes a second or two and some hundred MB at most. A larger file is
// refused before anything of it is kept; so is one that grows past this
// while it is read (a pipe or a device chosen with "All Files").
constexpr uint64_t kMaxLineFileBytes = 16 * 1024 * 1024;

// The refusal of a file beyond kMaxLineFileBytes. Its message names the
// file and the bound, for a message box.
class FileTooLarge : public CommandRefused
{
public:
    explicit FileTooLarge(const wxString& path);
};

// A line's text. Lines are written as UTF-8; a line from elsewhere that is
// not valid UTF-8 is read byte for byte (as Latin-1) rather than dropped.
wxString DecodeLine(const std::string& bytes);

// Calls onLine with each line of the file at path, without its "\n", a line
// at a time, so that a large file costs no more memory than its longest
// line. The last line needs no "\n". False, quietly, when the file cannot be
// opened; a read error ends the lines early. Throws FileTooLarge, before the
// first line when the size is known, for a file beyond kMaxLineFileBytes.
bool ReadFileLines(const wxString& path, const std::function<void(const std::string& line)>& onLine);
