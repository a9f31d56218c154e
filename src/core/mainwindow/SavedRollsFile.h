#pragma once

#include <vector>
#include <wx/string.h>

// The "rolls" file: one saved-roll entry per line, nothing else.
namespace SavedRollsFile
{
// The entries of the file, in order, each line whole, whatever its length;
// empty when it cannot be read. Line ends of either kind ("\n", "\r\n") are
// removed and empty lines skipped. Throws FileTooLarge (LineFile.h) for a
// file beyond kMaxLineFileBytes, before any entry is kept.
std::vector<wxString> Read(const wxString& path);

// Writes the entries through WriteFileSafely: a crash never leaves half a
// file, a link stays a link, and a read-only file is left alone (false).
// An empty list leaves the file as it was, unless evenEmpty. An entry holding
// a line break is written on one line, the break as a blank, so that it
// reads back as one entry.
bool Write(const wxString& path, const std::vector<wxString>& entries, bool evenEmpty = false);
} // namespace SavedRollsFile
