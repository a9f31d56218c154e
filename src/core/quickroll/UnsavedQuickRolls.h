#pragma once

#include <vector>
#include <wx/string.h>

class QuickRollSet;

// What becomes of QuickRoll windows with changes nobody saved when a signal
// ends the program (a logout, `kill`, the terminal closed): no question can
// be asked then, so each is written to a file of its own in the program's
// folder, and the next start names those files.
namespace UnsavedQuickRolls
{
// Writes the rolls to a new file "unsaved-N.qr" in folder, N the first
// number whose file does not exist (a file is never written over), and notes
// its name for the next start. Returns the file's path; empty when it could
// not be written.
wxString Keep(const wxString& folder, const QuickRollSet& rolls);

// The files noted in folder since the last call that are still there, in
// the order they were written; the note is gone afterwards.
std::vector<wxString> TakeNoted(const wxString& folder);

// The message that names them.
wxString Message(const wxString& folder, const std::vector<wxString>& names);

// The note's name within the folder.
extern const char* const kNoteName;
} // namespace UnsavedQuickRolls
