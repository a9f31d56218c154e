#pragma once

#include "support/Count.h"

#include <ostream>
#include <string>
#include <wx/string.h>

class RollExpression;

// The roll text a command was given, read as the main window reads a saved
// roll: a whole number before the first " of " is how many times the roll is
// made (0 or none: once), the rest is the roll as typed rolls read (RollExpression). Returns
// false with one line in `error` for a text that is no roll, a repeat count
// below 0, or a number beyond what a roll holds: the reader would quietly
// take 2147483647 for 3000000000, and a script would get figures of another
// roll than the one it asked for. Numbers in a custom die's name and the
// text around a text roll's [[embedded rolls]] are not the roll's numbers.
bool ReadCommandRoll(const wxString& text, Count& rolls, RollExpression& roll, std::string& error);

// "tessaro --roll ROLL": rolls as the main window's Roll command does and
// prints its result lines, last rolled first (line breaks within a text
// result become spaces), then "Sum: " and the sum. Returns the exit status:
// 0, 2 for a text ReadCommandRoll refuses, 1 for a roll that cannot be
// rolled (beyond the roll budget, out of memory, a text table asked for a
// number), each failure with one line on `err`.
int PrintRoll(const wxString& rollText, std::ostream& out, std::ostream& err);

// A text fit for one line of a message or of output: line breaks and other
// control characters become spaces.
std::string OneLine(std::string text);
