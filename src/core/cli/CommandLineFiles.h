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
std::vector<wxString> QuickRollFilesToOpen(const std::vector<wxString>& arguments, std::ostream& err);
