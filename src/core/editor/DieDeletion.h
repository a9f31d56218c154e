#pragma once

#include "core/dice/CustomDice.h"
#include "support/RefPtr.h"

#include <cstddef>
#include <vector>
#include <wx/string.h>

// What deleting a registered die does to the other registered dice that roll
// it. The file cannot name a die that is no longer registered, so a base
// roll of it and slots nesting it would be lost at the next start, quietly;
// the delete command says so before it asks, and makes the change at once,
// so that the dice roll the same now as after a restart.
namespace DieDeletion
{
struct Dependent
{
    RefPtr<CustomDice> die;
    bool baseRoll = false; // its base roll rolls the deleted die
    size_t slots = 0;      // its slots that nest the deleted die
};

// The registered dice, other than `die`, whose base roll or slots roll it,
// in registry order.
std::vector<Dependent> DiceRolling(const CustomDice& die);

// The delete command's question: "Are you sure you want to delete the custom
// die 'X'?", followed, when other dice roll it, by a line for each (the first
// ten; a count of the rest) saying what becomes of it.
wxString Question(const CustomDice& die, const std::vector<Dependent>& dependents);

// Lets the dependents go of the deleted die: a base roll of it is removed
// (the die rolls its own base die again) and a slot nesting it keeps its
// number or text but rolls no further die.
void LetGo(const CustomDice& die, const std::vector<Dependent>& dependents);
} // namespace DieDeletion
