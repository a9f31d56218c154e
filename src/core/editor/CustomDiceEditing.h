#pragma once

#include "core/dice/CustomDice.h"

#include <cstdint>
#include <optional>
#include <wx/arrstr.h>
#include <wx/string.h>

// What the custom dice editor does to the die it edits, without a window:
// how its fields read, the possibilities list's lines, adding, removing and
// moving slots, switching between numbers and texts, the test rolls and the
// checks OK makes. The dialog reads its controls, calls these and writes the
// controls back.
namespace CustomDiceEditing
{
// How the fields' texts read. Numbers are whole numbers filling the text,
// read as the C library's strtoul and strtol read them (leading blanks and a
// sign allowed); a text that does not read so is no error.

// A slot's chance: a whole unsigned number; 1 when the text is empty, not a
// number or 0. A negative number keeps its unsigned reading (-1 is
// 4294967295) and so lands above kMaxChance, where OK refuses it; a number
// beyond 32 bits is held at the largest chance, which OK refuses too.
uint32_t ReadChance(const wxString& text);
// An integer slot's value: a whole signed number, held to the 32-bit range;
// 0 when the text is empty or not a number.
int32_t ReadValue(const wxString& text);

// The largest chance OK accepts. Above it lie the chances typed as negative
// numbers, so they cannot pass as a huge but valid chance.
constexpr uint32_t kMaxChance = 2147483647u;

// Writes the upper fields into the die: the names; the base (a whole number
// of 0 or more is the built-in base die's size and drops the base roll, else
// a text that reads as a roll becomes the base roll, else the base stays);
// the modifier (a whole number, held to 32 bits, else it stays).
void ApplyFields(CustomDice& die, const wxString& longName, const wxString& name, const wxString& base,
                 const wxString& modifier);

// One line of the possibilities list, e.g. "1 chance of 6 + roll Shadowrun".
wxString SlotLine(const CustomDiceSlot& slot, bool textTable);
// The whole list: one line per slot, then the empty line the list always
// ends in (selecting it selects no slot).
wxArrayString SlotLines(const CustomDice& die);

// The nested-die choice: an empty entry, then the registered dice by long
// name, text tables only when the edited die is a text table itself; then
// the die being edited under its current name when that is not listed (a new
// die, or one just renamed), so that a die can roll itself again before it
// is saved, unless another registered die has that name; and the selected
// slot's nested die when it is not among them (a die the registry no longer
// lists), so that the choice can show it and changing the slot keeps it.
wxArrayString NestedChoices(const CustomDice& die, int selected);

// Writes the slot fields into slot `index` of the die: the chance, the value
// or text, and the nested die chosen by long name ("" and "No Roll" mean none).
// Choosing the edited die's current name, or the registered die the edited
// copy was made from (the same id), makes the slot nest the edited die
// itself, which then re-rolls.
void ChangeSlot(CustomDice& die, size_t index, const wxString& chance, const wxString& value,
                const wxString& nested);

// Makes the die a text table or an integer die. Slots keep their values and
// texts; a slot without text turning into a table entry shows its value, and
// an integer die drops nested text tables, which cannot yield a number.
void SetTextTable(CustomDice& die, bool textTable);

// Whether index names a slot (the list's closing line and -1 do not).
bool IsSlot(const CustomDice& die, int index);

// The slot operations of the editor. Each takes the list's selected index
// (-1 for none) and returns the index to select afterwards (-1 for none);
// Remove and Move return nothing when there was nothing to do.
// Add: a slot of chance 1 (integer dice count up their values 1, 2, 3 ...),
// in front of the selected slot or at the end; the base size grows by 1.
int AddSlot(CustomDice& die, int selected);
// Remove the selected slot; without a base roll the base size shrinks by its
// chance, stopping at 0.
std::optional<int> RemoveSlot(CustomDice& die, int selected);
// Move the selected slot one place up (step -1) or down (step +1).
std::optional<int> MoveSlot(CustomDice& die, int selected, int step);

// The test rolls: the whole die, or one slot (its value plus the die's
// modifier plus its nested die; or its expanded text plus its nested die).
// A die that cannot roll throws the model's error.
wxString TestAll(const CustomDice& die);
wxString TestOne(const CustomDice& die, const CustomDiceSlot& slot);

// Why OK refuses a die: the message box's caption and text.
struct Refusal
{
    wxString caption;
    wxString message;
};

// The checks OK makes, in order; the first that fails is returned. The
// names checked for duplicates are the typed fields, and only a new die must
// differ from every registered one.
std::optional<Refusal> CheckDie(const CustomDice& die, bool creating, const wxString& longName,
                                const wxString& name);
} // namespace CustomDiceEditing
