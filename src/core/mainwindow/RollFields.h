#pragma once

#include "core/dice/DiceRoll.h"
#include "support/Count.h"

#include <cstdint>
#include <wx/string.h>

// The values of the fields in which the user composes a roll, as typed:
// "z of xdy+/-q drop low n". The main window binds its controls to them;
// the commands that work on "the roll the window shows" (Roll, Probability,
// New QuickRoll) all read the roll through BuildRoll, so they agree.
struct RollFields
{
    // The fields' ranges; the controls and their tooltips take them from here.
    static constexpr Count kMaxDice = 10000;
    static constexpr Count kMaxRolls = 10000;
    static constexpr int32_t kMaxModifier = 10000;

    wxString sidesText = "4"; // a dice type's long name, or a number of sides
    Count diceCount = 1;
    wxString modText = "0";
    wxString rollsText = "1";
    bool dropEnabled = false;
    bool dropLowSel = true;
    bool dropHighSel = false;
    wxString dropText = "1";

    // The roll the fields describe; rolls receives how many times it is
    // rolled. Numbers out of range (rolls and dice beyond 0 to 10000, a
    // modifier beyond -10000 to 10000, a drop that cannot apply) count as 0.
    // Throws std::runtime_error "Cannot find dice type" when sidesText is
    // neither a registered long name nor a number.
    DiceRoll BuildRoll(Count& rolls) const;

    // Fills the fields from a saved roll such as "3 of 4d6+1 drop low 1".
    // Returns false, changing nothing, when the entry is no roll the fields
    // can show.
    bool Restore(const wxString& entry);
    // Fills the fields with a roll made `rolls` times. False, changing
    // nothing, for a fixed text, which no dice type names.
    bool Show(const DiceRoll& roll, Count rolls);
};

// Custom dice and fixed texts take no drop clause and have no probability:
// their texts have no place for a drop, and the distribution is counted for
// ordinary dice only. The one rule, asked two ways.
bool TakesDropClause(const DiceRoll& roll);
bool HasProbability(const DiceRoll& roll);

// The saved-rolls entry for the roll the window shows under `label`: the
// label itself, except for a roll of no dice (no dice at all, or all of them
// dropped), whose text is its plain modifier ("1 of 6"), which reads back as
// another roll or none. That one is kept as the same modifier after no dice
// of the same type ("1 of 0d6+6"): Restore reads it back, and it rolls the
// same.
wxString SavedRollEntry(const wxString& label, const DiceRoll& roll);
