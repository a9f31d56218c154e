#pragma once

#include "core/dice/CustomDice.h"
#include "core/dice/CustomDiceManager.h"

#include <string>
#include <wx/string.h>

// Registers text tables "<name>0" to "<name><top>" that multiply their
// length: the first writes `characters` letters "x", every level above
// embeds 100 rolls of the one below, so level n writes characters x 100^n
// from a few kilobytes of definitions ("Wide2" of 10,000: 10^8 characters).
inline void AddMultiplyingTables(CustomDiceManager& registry, const wxString& name, int top, size_t characters)
{
    for (int level = 0; level <= top; ++level)
    {
        RefPtr<CustomDice> table(new CustomDice(wxString::Format("%s%d", name, level), 0));
        table->textTable = true;
        wxString text(characters, 'x');
        if (level > 0)
        {
            text.clear();
            for (int i = 0; i < 100; ++i)
                text += wxString::Format("[[1d%s%d]]", name, level - 1);
        }
        table->AddTextSlot(1, text, RefPtr<CustomDice>());
        registry.Add(table);
    }
}
