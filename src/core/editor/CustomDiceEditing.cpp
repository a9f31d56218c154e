#include "core/editor/CustomDiceEditing.h"

#include "core/dice/CustomDiceManager.h"
#include "core/dice/DiceRoll.h"
#include "core/dice/RollBudget.h"
#include "core/text/NumberText.h"

#include <algorithm>
#include <climits>

namespace CustomDiceEditing
{
namespace
{
void DropNested(CustomDiceSlot& slot)
{
    slot.hasNested = false;
    slot.nested = nullptr;
    slot.nestedRef.Reset();
}

const CustomDice* NestedDie(const CustomDiceSlot& slot)
{
    return slot.hasNested ? slot.nested : nullptr;
}

// The nested die's share of a slot's text roll, as the die itself rolls it.
wxString RollNestedText(const CustomDice& nested)
{
    if (nested.textTable)
        return nested.RollText();
    return wxString::Format("%lld", static_cast<long long>(nested.Roll()));
}

// Whether choice names the die being edited by the name it has now: a new
// die is not registered yet, and an edited one may have been renamed. A name
// another registered die has stays that die's.
bool NamesEditedDie(const CustomDice& die, const wxString& choice)
{
    if (die.GetLongName().empty() || !choice.IsSameAs(die.GetLongName(), false))
        return false;
    const RefPtr<CustomDice> registered = CustomDiceManager::Get().FindByLongName(choice);
    return !registered || registered->id == die.id;
}

void SetNested(CustomDice& die, CustomDiceSlot& slot, const wxString& choice)
{
    if (choice.empty() || choice == "No Roll")
    {
        DropNested(slot);
        return;
    }
    const CustomDice* current = NestedDie(slot);
    if (choice.IsSameAs(current ? current->GetLongName() : wxString(), false))
        return;
    if (NamesEditedDie(die, choice))
    {
        // The die rolls itself again; it holds no count on itself.
        slot.hasNested = true;
        slot.nested = &die;
        slot.nestedRef.Reset();
        return;
    }
    RefPtr<CustomDice> found = CustomDiceManager::Get().FindByLongName(choice);
    if (!found)
    {
        DropNested(slot);
        return;
    }
    slot.hasNested = true;
    // The registered die this copy was made from stands for the die being
    // edited: the slot nests the copy itself, as a copied self-nesting slot
    // does, and holds no count on it. Assigned back over the registered die,
    // the slot nests that die itself.
    if (found->id == die.id)
    {
        slot.nested = &die;
        slot.nestedRef.Reset();
    }
    else
    {
        slot.nested = found.Get();
        slot.nestedRef = found;
    }
}

bool IsListedIgnoringCase(const wxArrayString& names, const wxString& text)
{
    return std::any_of(names.begin(), names.end(),
                       [&text](const wxString& name) { return name.IsSameAs(text, false); });
}
} // namespace

uint32_t ReadChance(const wxString& text)
{
    return ::ReadChance(text, kMaxChance);
}

int32_t ReadValue(const wxString& text)
{
    return ReadSigned(text).value_or(0);
}

void ApplyFields(CustomDice& die, const wxString& longName, const wxString& name, const wxString& base,
                 const wxString& modifier)
{
    die.SetLongName(longName);
    die.SetName(name);

    if (const std::optional<uint32_t> size = ReadBaseSize(base))
    {
        die.ClearBaseRoll();
        die.baseProb = *size;
    }
    else
    {
        DiceRoll roll;
        if (roll.Parse(base))
            die.SetBaseRoll(roll);
    }

    if (const std::optional<int32_t> value = ReadSigned(modifier))
        die.modifier = *value;
}

wxString SlotLine(const CustomDiceSlot& slot, bool textTable)
{
    wxString line = wxString::Format("%u chance%s of ", unsigned(slot.chance), slot.chance == 1 ? "" : "s");
    const CustomDice* nested = NestedDie(slot);
    const bool emptyValue = textTable ? slot.text.empty() : slot.value == 0;
    const bool showValue = !nested || !emptyValue;
    if (showValue)
        line += textTable ? "'" + slot.text + "'" : wxString::Format("%ld", long(slot.value));
    if (nested)
    {
        if (showValue)
            line += " + ";
        line += "roll " + nested->GetLongName();
    }
    return line;
}

wxArrayString SlotLines(const CustomDice& die)
{
    wxArrayString lines;
    for (const CustomDiceSlot& slot : die.slots)
        lines.Add(SlotLine(slot, die.textTable));
    lines.Add(wxString());
    return lines;
}

wxArrayString NestedChoices(const CustomDice& die, int selected)
{
    wxArrayString choices;
    choices.Add(wxString());
    CustomDiceManager::Get().GetLongNames(choices, die.textTable);
    // The die being edited under the name it has now, so that it can roll
    // itself again before it is saved (a new die, or one just renamed).
    if (NamesEditedDie(die, die.GetLongName()) && !IsListedIgnoringCase(choices, die.GetLongName()))
        choices.Add(die.GetLongName());
    const CustomDice* nested = IsSlot(die, selected) ? NestedDie(die.slots[selected]) : nullptr;
    if (nested && choices.Index(nested->GetLongName(), true) == wxNOT_FOUND)
        choices.Add(nested->GetLongName());
    return choices;
}

void ChangeSlot(CustomDice& die, size_t index, const wxString& chance, const wxString& value,
                const wxString& nested)
{
    CustomDiceSlot& slot = die.slots.at(index);
    slot.chance = ReadChance(chance);
    if (die.textTable)
        slot.text = value;
    else
        slot.value = ReadValue(value);
    SetNested(die, slot, nested);
}

void SetTextTable(CustomDice& die, bool textTable)
{
    die.textTable = textTable;
    for (CustomDiceSlot& slot : die.slots)
    {
        if (textTable && slot.text.empty())
            slot.text = wxString::Format("%ld", long(slot.value));
        else if (!textTable && NestedDie(slot) && slot.nested->textTable)
            DropNested(slot);
    }
}

bool IsSlot(const CustomDice& die, int index)
{
    return index >= 0 && size_t(index) < die.slots.size();
}

int AddSlot(CustomDice& die, int selected)
{
    const size_t before = die.slots.size();
    if (die.textTable)
        die.AddTextSlot(1, wxString(), RefPtr<CustomDice>());
    else
        die.AddSlot(1, long(before) + 1, RefPtr<CustomDice>());

    // In front of the selected slot; with the closing line or nothing
    // selected it stays last, and the closing line is selected.
    if (!IsSlot(die, selected))
        return int(die.slots.size());
    std::rotate(die.slots.begin() + selected, die.slots.end() - 1, die.slots.end());
    return selected + 1;
}

std::optional<int> RemoveSlot(CustomDice& die, int selected)
{
    if (!IsSlot(die, selected))
        return std::nullopt;
    const uint32_t chance = die.slots[selected].chance;
    die.slots.erase(die.slots.begin() + selected);
    // Stops at 0 rather than wrapping round to some four billion outcomes.
    if (!die.GetBaseRoll())
        die.baseProb -= std::min(chance, die.baseProb);
    // After the last slot goes, its predecessor is selected (none after the only one).
    return size_t(selected) < die.slots.size() ? selected : selected - 1;
}

std::optional<int> MoveSlot(CustomDice& die, int selected, int step)
{
    const int target = selected + step;
    if (!IsSlot(die, selected) || !IsSlot(die, target))
        return std::nullopt;
    std::swap(die.slots[selected], die.slots[target]);
    return target;
}

wxString TestAll(const CustomDice& die)
{
    RollBudget::Scope budget;
    if (die.textTable)
        return die.RollText();
    return wxString::Format("%lld", static_cast<long long>(die.Roll()));
}

wxString TestOne(const CustomDice& die, const CustomDiceSlot& slot)
{
    // One test is one command: the text and the nested die share a budget.
    RollBudget::Scope budget;
    const CustomDice* nested = NestedDie(slot);
    if (die.textTable)
    {
        wxString result = CustomDiceManager::Get().ExpandText(slot.text);
        if (nested)
            result += RollNestedText(*nested);
        return result;
    }
    int64_t total = int64_t(die.modifier) + slot.value;
    if (nested)
        total += nested->Roll();
    return wxString::Format("%lld", static_cast<long long>(total));
}

std::optional<Refusal> CheckDie(const CustomDice& die, bool creating, const wxString& longName,
                                const wxString& name)
{
    const DiceRoll* baseRoll = die.GetBaseRoll();
    if (baseRoll && baseRoll->sides < 0 && baseRoll->customDie)
    {
        const CustomDice& named = *baseRoll->customDie;
        // A copy carries the id of the registered die it was made from.
        if (&named == &die || (die.id >= 0 && named.id == die.id))
            return Refusal{"Bad base roll", "The base roll must not reference back to this custom die."};
    }

    uint64_t sum = 0;
    for (const CustomDiceSlot& slot : die.slots)
    {
        if (slot.chance > kMaxChance)
            return Refusal{"Bad chances", "Each chance must be a number from 1 to 2147483647. "
                                          "A chance typed as a negative number reads as a larger one."};
        sum += slot.chance;
    }
    if (sum > UINT32_MAX)
        return Refusal{"Bad chances", "The chances listed add up to more than 4294967295."};
    if (!baseRoll && die.baseProb < sum)
        return Refusal{"Bad base roll", "The base roll is too small for the chances listed."};

    if (!creating)
        return std::nullopt;
    wxArrayString names;
    CustomDiceManager::Get().GetLongNames(names, true);
    if (IsListedIgnoringCase(names, longName))
        return Refusal{"Duplicate name", "The chosen name is the same as another custom die, it must be unique."};
    names.clear();
    CustomDiceManager::Get().GetNames(names, true);
    if (IsListedIgnoringCase(names, name))
        return Refusal{"Duplicate short name",
                       "The chosen short name is the same as another custom die, it must be unique."};
    return std::nullopt;
}
} // namespace CustomDiceEditing
