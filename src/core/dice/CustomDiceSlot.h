#pragma once

#include "support/RefPtr.h"

#include <cstdint>
#include <wx/string.h>

class CustomDice;

// One face of a custom die. It covers `chance` consecutive base values and
// carries a number (integer dice) or a text (text tables), and may roll a
// further die and add its result.
struct CustomDiceSlot
{
    uint32_t chance = 0;
    int32_t value = 0;
    wxString text;
    bool hasNested = false;
    // Empty when the nested die is the slot's own die: a die never holds a
    // count on itself, or it could never be freed.
    RefPtr<CustomDice> nestedRef;
    CustomDice* nested = nullptr;
};
