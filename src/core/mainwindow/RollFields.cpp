/*
 * Moves a roll between the main window's dice fields and a DiceRoll. BuildRoll reads the field
 * texts into a roll, taking a custom die by its long name or ordinary sides by number, and holds
 * the counts to their ranges. Show writes a roll back into the fields. Restore splits a saved
 * entry with SplitSavedRollLabel and then calls Show.
 */
#include "core/mainwindow/RollFields.h"

#include "core/dice/RepeatPrefix.h"
#include "core/dice/CustomDice.h"
#include "core/dice/CustomDiceManager.h"
#include "core/text/NumberText.h"

#include <stdexcept>

namespace
{
// Negative sides mark custom dice; only rolls with zero or more sides take a drop clause and have
// a probability.
bool IsOrdinaryRoll(const DiceRoll& roll)
{
    return roll.sides >= 0;
}

wxString Number(int64_t value)
{
    return wxString::Format("%lld", static_cast<long long>(value));
}
} // namespace

bool TakesDropClause(const DiceRoll& roll)
{
    return IsOrdinaryRoll(roll);
}

bool HasProbability(const DiceRoll& roll)
{
    return IsOrdinaryRoll(roll);
}

DiceRoll RollFields::BuildRoll(Count& rolls) const
{
    DiceRoll roll;
    // A registered long name wins over a number, so a die named "6" would be taken as that die.
    if (RefPtr<CustomDice> die = CustomDiceManager::Get().FindByLongName(sidesText))
    {
        die->ApplyTo(roll);
    }
    else
    {
        int64_t sides = 0;
        // Sides outside the 32-bit range are refused, just like unknown names, rather than cut
        // down.
        if (!ReadWholeLong(sidesText, sides) || sides < INT32_MIN || sides > INT32_MAX)
            throw std::runtime_error("Cannot find dice type");
        roll.sides = static_cast<int32_t>(sides);
    }

    rolls = ReadInRange(rollsText, 0, kMaxRolls);
    roll.modifier = static_cast<int32_t>(ReadInRange(modText, -kMaxModifier, kMaxModifier));
    roll.count = diceCount >= 0 && diceCount <= kMaxDice ? diceCount : 0;
    int64_t drop = 0;
    // The drop applies only when it is enabled, exactly one of low and high is selected, and it
    // lies in 0..count; for example, 4 dice with a drop of 5 roll with no drop.
    if (!ReadWholeLong(dropText, drop) || drop > roll.count || drop < 0 || !dropEnabled || dropLowSel == dropHighSel ||
        !TakesDropClause(roll))
        drop = 0;
    roll.dropCount = static_cast<int32_t>(drop);
    roll.dropHigh = dropHighSel;
    return roll;
}

bool RollFields::Restore(const wxString& entry)
{
    wxString rollText;
    const Count rolls = SplitSavedRollLabel(entry, rollText);
    DiceRoll roll;
    return roll.Parse(rollText) && Show(roll, rolls);
}

bool RollFields::Show(const DiceRoll& roll, Count rolls)
{
    // A fixed text has no dice type the fields could name: taking it would
    // silently turn it into a constant 0.
    if (!roll.text.empty())
        return false;

    dropEnabled = roll.DroppedDice() > 0;
    dropLowSel = dropEnabled && !roll.dropHigh;
    dropHighSel = dropEnabled && roll.dropHigh;
    dropText = Number(roll.DroppedDice());
    diceCount = roll.count;
    sidesText = roll.SidesText();
    modText = Number(roll.modifier);
    rollsText = Number(rolls);
    return true;
}

wxString SavedRollEntry(const wxString& label, const DiceRoll& roll)
{
    // Custom dice keep their "0dF" form; only ordinary dice lose theirs.
    if (roll.sides <= 0 || roll.customDie || roll.KeepsOrdinaryDice())
        return label;
    wxString text = "0d" + roll.SidesText();
    if (roll.modifier != 0)
        text << wxString::Format("%+ld", long(roll.modifier));
    wxString rest;
    return FormatRollLabel(SplitSavedRollLabel(label, rest), text);
}
