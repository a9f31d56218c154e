#pragma once

#include <ostream>
#include <vector>
#include <wx/string.h>

// The desktop program's command line: the QuickRoll files to open, each in
// a window of its own, as a file manager passes the files the user opened
// ("tessaro party.qr loot.qr"). The toolkit has taken its own options out
// before this sees the arguments.
//
// Every argument is a file, except that an argument starting with "-"
// before a "--" is taken for an option; the program has none, so each is
// named in one line on `err` and otherwise ignored. "--" itself ends the
// options, so that "tessaro -- -odd.qr" opens a file of that name, and a
// lone "-" is a file named "-" like any other.
// Each file comes back as FileNameOfArgument gives it.
std::vector<wxString> QuickRollFilesToOpen(const std::vector<wxString>& arguments, std::ostream& err);

// The text of one argument as main() receives it, in the locale's encoding.
// A file name is any bytes: those that do not read in the encoding (a file
// named on a system of another encoding) are kept, each as a character of
// its own, where the toolkit would drop the whole argument with a warning.
wxString ArgumentText(const char* bytes);
// The name the toolkit's file functions open for an argument text: the very
// bytes of the argument, kept ones included.
wxString FileNameOfArgument(const wxString& argument);
