#pragma once

#include <vector>
#include <wx/string.h>

// The "rolls" file: one saved-roll entry per line, nothing else.
namespace SavedRollsFile
{
// Longest entry a line yields; longer lines come back as several entries.
constexpr size_t kMaxEntryLength = 255;

// The entries of the file, in order; empty when it cannot be read. Line ends
// of either kind ("\n", "\r\n") are removed and empty lines skipped.
std::vector<wxString> Read(const wxString& path);

// Writes the entries through WriteFileSafely: a crash never leaves half a
// file, a link stays a link, and a read-only file is left alone (false).
// An empty list leaves the file as it was.
bool Write(const wxString& path, const std::vector<wxString>& entries);
} // namespace SavedRollsFile
