#pragma once

#include <ostream>
#include <string>
#include <wx/string.h>

// The program's one command-line mode, which needs no display:
//   tessaro --distribution "4d6 drop low 1"
// prints the distribution of one typed roll (RollExpression, "1d8+2d6+3",
// "6d10>=7") as tab-separated text with a line of headings. The roll text may also come as several
// arguments, which are joined with spaces. Custom dice are read from
// "CustomDice.xml" in the working directory, as at start-up (the built-in
// dice when it cannot be read), and the file is never written.
//
// Exit status: 0 with the table printed; 2 for a text that is no roll (or no
// text at all), with one line on standard error; 1 for a roll that cannot be
// computed (too large, or no number where one is needed), also with one line.

// True when the arguments ask for this mode.
bool IsDistributionCommand(int argc, char** argv);

// The whole mode, from the arguments to the exit status: sets up the custom
// dice registry and takes it down again. Needs the toolkit's base library.
int RunDistributionCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

// Prints the distribution of `rollText` with the registry as it is; returns
// the exit status.
int PrintDistribution(const wxString& rollText, std::ostream& out, std::ostream& err);

// What the user is told about a roll whose exact distribution would take
// more than the work or memory limit. `rollText` is UTF-8.
std::string DistributionTooLargeMessage(const std::string& rollText);
