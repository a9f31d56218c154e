#pragma once

#include <functional>
#include <string>
#include <wx/string.h>

// The program's files of lines ("rolls" and QuickRoll files), read back.

// A line's text. Lines are written as UTF-8; a line from elsewhere that is
// not valid UTF-8 is read byte for byte (as Latin-1) rather than dropped.
wxString DecodeLine(const std::string& bytes);

// Calls onLine with each line of the file at path, without its "\n", a line
// at a time, so that a large file costs no more memory than its longest
// line. The last line needs no "\n". False, quietly, when the file cannot be
// opened; a read error ends the lines early.
bool ReadFileLines(const wxString& path, const std::function<void(const std::string& line)>& onLine);
