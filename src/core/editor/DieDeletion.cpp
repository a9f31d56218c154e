/*
 * Finds the registered dice whose base roll or slots roll a die that is about to be deleted, words
 * the confirmation question about them, and cuts those links. DiceRolling builds the Dependent
 * list that both Question and LetGo take. LetGo checks each link against the deleted die again
 * rather than relying on the stored flags and counts.
 */
#include "core/editor/DieDeletion.h"

#include "core/dice/CustomDiceManager.h"
#include "core/dice/DiceRoll.h"

namespace DieDeletion
{
namespace
{
// The dice named one by one; a long list would not fit on the screen.
constexpr size_t kNamedDice = 10;

// Only a base roll of a custom die (negative sides) can name another die, and the match is by
// address, not by name or id.
bool BaseRollRolls(const CustomDice& die, const CustomDice& deleted)
{
    const DiceRoll* base = die.GetBaseRoll();
    return base && base->sides < 0 && base->customDie.Get() == &deleted;
}

bool SlotRolls(const CustomDiceSlot& slot, const CustomDice& deleted)
{
    return slot.hasNested && slot.nested == &deleted;
}
} // namespace

std::vector<Dependent> DiceRolling(const CustomDice& deleted)
{
    std::vector<Dependent> dependents;
    for (const RefPtr<CustomDice>& die : CustomDiceManager::Get().GetDice())
    {
        // The deleted die rolling itself is left out, since it goes away along with the die.
        if (!die || die.Get() == &deleted)
            continue;
        Dependent dependent;
        dependent.baseRoll = BaseRollRolls(*die, deleted);
        for (const CustomDiceSlot& slot : die->slots)
            dependent.slots += SlotRolls(slot, deleted) ? 1 : 0;
        if (dependent.baseRoll || dependent.slots > 0)
        {
            dependent.die = die;
            dependents.push_back(dependent);
        }
    }
    return dependents;
}

wxString Question(const CustomDice& die, const std::vector<Dependent>& dependents)
{
    wxString text = "Are you sure you want to delete the custom die '" + die.GetLongName() + "'?";
    if (dependents.empty())
        return text;
    text += "\n\nOther dice roll it, and will change:";
    for (size_t i = 0; i < dependents.size() && i < kNamedDice; ++i)
    {
        const Dependent& dependent = dependents[i];
        text += "\n'" + dependent.die->GetLongName() + "'";
        // Once the base roll is cleared, baseProb is the size of the die's own base die; at 0 the
        // wording says the base becomes 0.
        if (dependent.baseRoll && dependent.die->baseProb > 0)
            text += wxString::Format(" loses its base roll and rolls a base die of %u instead",
                                     unsigned(dependent.die->baseProb));
        else if (dependent.baseRoll)
            text += " loses its base roll, and its base becomes 0";
        if (dependent.baseRoll && dependent.slots > 0)
            text += ";";
        if (dependent.slots == 1)
            text += " keeps the slot that rolls it, without the die";
        else if (dependent.slots > 1)
            text += wxString::Format(" keeps the %zu slots that roll it, without the die", dependent.slots);
        text += ".";
    }
    // With 13 dependents, ten are named and the last line reads "and 3 more dice the same way."
    if (dependents.size() > kNamedDice)
        text += wxString::Format("\nand %zu more dice the same way.", dependents.size() - kNamedDice);
    return text;
}

void LetGo(const CustomDice& deleted, const std::vector<Dependent>& dependents)
{
    for (const Dependent& dependent : dependents)
    {
        CustomDice& die = *dependent.die;
        // Checked again for each die, so only links that still point at the deleted die are cut.
        if (BaseRollRolls(die, deleted))
            die.ClearBaseRoll();
        for (CustomDiceSlot& slot : die.slots)
        {
            if (!SlotRolls(slot, deleted))
                continue;
            // All three fields are cleared together, which also releases the reference the slot
            // held through nestedRef.
            slot.hasNested = false;
            slot.nested = nullptr;
            slot.nestedRef.Reset();
        }
    }
}
} // namespace DieDeletion
