#pragma once

#include <wx/string.h>

// The roll label, "3 of 4d6 drop low 1": how many times a roll is repeated,
// then the roll's text.
wxString FormatRollLabel(long rolls, const wxString& description);

// Reads a saved-rolls entry back: a whole number before the first " of " is
// the repeat count and is cut off; without one the count is 1 (as is a
// count of 0). Returns the count; rollText receives what is left.
long SplitSavedRollLabel(const wxString& entry, wxString& rollText);
