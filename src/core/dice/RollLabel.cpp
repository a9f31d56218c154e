/*
 * Writes the repeat label "N of roll" and splits a saved entry back into its count and its roll
 * text.
 */
#include "core/dice/RollLabel.h"

wxString FormatRollLabel(long rolls, const wxString& description)
{
    return wxString::Format("%ld of %s", rolls, description);
}

long SplitSavedRollLabel(const wxString& entry, wxString& rollText)
{
    rollText = entry;
    long rolls = 0;
    const int of = entry.Find(" of ");
    if (of != wxNOT_FOUND && entry.Left(of).ToLong(&rolls))
        rollText = entry.Mid(of + 4);
    else
        rolls = 0;
    // "0 of d6" keeps "d6" as the roll text but counts as one roll.
    return rolls == 0 ? 1 : rolls;
}
