#pragma once

#include "support/RefPtr.h"

#include <cstdint>
#include <wx/string.h>

class CustomDice;

// One roll description: count dice of sides sides plus modifier, optionally
// leaving the dropCount lowest (or highest) dice out; or a custom die
// (sides -1, customDie set); or a fixed text with embedded rolls (sides -1,
// text set). Its text form ("3 of" aside) is what users type and files store.
class DiceRoll
{
public:
    DiceRoll();
    DiceRoll(const DiceRoll& other);
    DiceRoll& operator=(const DiceRoll& other);
    ~DiceRoll();

    // Reads a roll text into this record; false when it is no roll.
    bool Parse(const wxString& text);
    // The canonical roll text, e.g. "4d6+1 drop low 1".
    wxString Format() const;

    // Rolls once and returns the total. When results is given (room for
    // count values) each die's value is written into it.
    int32_t Roll(int32_t* results = nullptr) const;
    // Rolls like Roll and writes each die's value through one of the two
    // cursors: kept for the dice that count, dropped for the dice left out.
    int32_t RollSplit(int32_t*& kept, int32_t*& dropped) const;
    // The result of a text roll (fixed text or text-table die).
    wxString RollText() const;
    // The dice-type name as the main window's dice-type list shows it.
    wxString SidesText() const;
    bool IsTextRoll() const;

    // Whether the die at sorted/rolled position i counts towards the total.
    bool Counts(int32_t position) const;

    // Base-10 number in the way the roll texts use it: leading blanks and a
    // sign allowed, and the number may be followed by a blank and anything.
    // Values beyond 32 bits clamp to the 32-bit range.
    static bool ParseLong(const wxString& text, long& value);

    int32_t sides;
    int32_t count;
    int32_t modifier;
    int32_t dropCount;
    bool dropHigh;
    RefPtr<CustomDice> customDie;
    wxString text;

private:
    bool ParseDiceForm(const wxString& source);
};
