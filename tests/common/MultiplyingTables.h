#pragma once

#include "core/dice/CustomDice.h"
#include "core/dice/CustomDiceManager.h"

#include <wx/string.h>

// Registers text tables "Level0" to "Level<top>" that multiply their length:
// Level0 writes 10 characters "x", every level above embeds 100 rolls of the
// one below, so Level n writes 10 x 100^n characters from a few hundred
// bytes of definitions.
inline void AddMultiplyingTables(CustomDiceManager& registry, int top)
{
    for (int level = 0; level <= top; ++level)
    {
        RefPtr<CustomDice> table(new CustomDice(wxString::Format("Level%d", level), 0));
        table->textTable = true;
        wxString text = "xxxxxxxxxx";
        if (level > 0)
        {
            text.clear();
            for (int i = 0; i < 100; ++i)
                text += wxString::Format("[[1dLevel%d]]", level - 1);
        }
        table->AddTextSlot(1, text, RefPtr<CustomDice>());
        registry.Add(table);
    }
}
