#pragma once

#include "support/Count.h"

#include <wx/string.h>

// The repeat prefix of a roll text ("3 of 4d6"): a number before the first
// " of " says how many times the roll is taken. Each place that reads one
// treats a prefix that is not a clean number its own way, so each has its
// own reader here. Every place writes one with RepeatPrefix.

// "3 of ": the prefix that repeats a roll `times` times.
wxString RepeatPrefix(Count times);

// The roll label, "3 of 4d6 drop low 1": how many times a roll is repeated,
// then the roll's text.
wxString FormatRollLabel(Count rolls, const wxString& description);

// Reads a saved-rolls entry back: a whole number before the first " of " is
// the repeat count and is cut off; without one the count is 1 (as is a
// count of 0). Returns the count; rollText receives what is left.
Count SplitSavedRollLabel(const wxString& entry, wxString& rollText);

// A roll text added to a QuickRoll window (typed or dropped). When the part
// before " of " is a whole number it is cut off with the " of " and is the
// count. Otherwise the text stays whole, but whatever number that part starts
// with still counts ("3 x of 2d6" gives 3). No number, or 0, means once.
// Returns the count; rollText receives the text to parse.
Count ReadAddedRollPrefix(const wxString& text, wxString& rollText);

// The answer to a QuickRoll window's Change roll. Only a part before " of "
// that is a whole number counts; then it is cut off and becomes the roll's
// new count, whatever it is (0 and negative included) and true is returned.
// Otherwise false, and times is left alone. rollText receives the text to
// parse either way.
bool ReadChangedRollPrefix(const wxString& answer, Count& times, wxString& rollText);

// A line of a QuickRoll file, after its name. The part before " of " may end
// in blanks; when what is left is a whole number, it is cut off with the
// " of " and is the count. Anything else (or 0) means once and the text stays
// whole. Returns the count; rollText receives the text to parse.
Count ReadFileRollPrefix(const wxString& rest, wxString& rollText);
