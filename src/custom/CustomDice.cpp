/*
 * A die whose roll draws a base value and maps it through weighted slots to a number or a text.
 * The base value comes from a base roll when one is set, otherwise uniformly from 1 to baseProb.
 * Each slot added raises baseProb by its chance. A slot may name a nested die, whose roll is added
 * to the number or appended to the text. ApplyTo turns the die into a DiceRoll: either a plain
 * number of sides, or a reference to the die itself.
 */
#include "CustomDice.h"

#include "CustomDiceManager.h"
#include "core/DiceRoll.h"
#include "core/RollDepthGuard.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>

// Shared by every die, and raised on each name assignment, copies included.
uint64_t CustomDice::nameChanges = 0;

CustomDice::CustomDice(const wxString& dieName, unsigned outcomes)
    : id(-1), baseProb(outcomes), modifier(0), textTable(false), longName(dieName), name(dieName)
{
}

CustomDice::CustomDice(const CustomDice& other) : RefCountedObject(other)
{
    CopyFrom(other);
}

CustomDice& CustomDice::operator=(const CustomDice& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CustomDice::~CustomDice() = default;

void CustomDice::CopyFrom(const CustomDice& other)
{
    id = other.id;
    baseProb = other.baseProb;
    modifier = other.modifier;
    slots = other.slots; // RefPtr copies raise the nested dice's counts
    longName = other.longName;
    name = other.name;
    ++nameChanges;
    textTable = other.textTable;
    // The base roll is copied deeply, so the two dice never share it.
    baseRoll.reset(other.baseRoll ? new DiceRoll(*other.baseRoll) : nullptr);
}

RefPtr<CustomDice> CustomDice::Clone() const
{
    return RefPtr<CustomDice>(new CustomDice(*this));
}

void CustomDice::SetLongName(const wxString& text)
{
    longName = text;
    // An empty short name falls back to the long name.
    if (name.empty())
        name = longName;
    ++nameChanges;
}

void CustomDice::SetName(const wxString& text)
{
    name = text;
    if (name.empty())
        name = longName;
    ++nameChanges;
}

void CustomDice::SetBaseRoll(const DiceRoll& roll)
{
    // Refuses only a base roll that names this die directly; a cycle through other dice is not
    // checked here.
    if (roll.sides < 0 && roll.customDie.Get() == this)
        throw std::runtime_error("Recursive base roll not allowed");
    baseRoll.reset(new DiceRoll(roll));
}

void CustomDice::ClearBaseRoll()
{
    baseRoll.reset();
}

CustomDiceSlot CustomDice::MakeSlot(unsigned chance, RefPtr<CustomDice> nestedDie)
{
    CustomDiceSlot slot;
    slot.chance = chance;
    if (nestedDie)
    {
        slot.hasNested = true;
        slot.nested = nestedDie.Get();
        // A slot naming its own die keeps only the raw pointer and no counted reference, so the
        // die holds no count on itself.
        if (nestedDie.Get() != this)
            slot.nestedRef = nestedDie;
    }
    return slot;
}

void CustomDice::AddSlot(unsigned chance, long value, RefPtr<CustomDice> nestedDie)
{
    if (textTable)
        throw std::runtime_error("Invalid integer value for text table");
    CustomDiceSlot slot = MakeSlot(chance, nestedDie);
    slot.value = static_cast<int32_t>(value);
    slots.push_back(slot);
    // A die made with 0 outcomes and given slots of chance 2 and 3 ends with baseProb 5.
    baseProb += chance;
}

void CustomDice::AddTextSlot(unsigned chance, const wxString& text, RefPtr<CustomDice> nestedDie)
{
    if (!textTable)
        throw std::runtime_error("Invalid string value for integer custom die");
    CustomDiceSlot slot = MakeSlot(chance, nestedDie);
    slot.text = text;
    slots.push_back(slot);
    baseProb += chance;
}

long CustomDice::DrawBaseValue() const
{
    if (baseRoll)
        return baseRoll->Roll();
    // The base value is uniform over 1..baseProb; when baseProb is 0 it is 0, which SelectSlot
    // rejects.
    if (baseProb > 0)
        return 1 + static_cast<long>(static_cast<unsigned long>(std::rand()) % baseProb);
    return 0;
}

const CustomDiceSlot* CustomDice::SelectSlot(long baseValue) const
{
    if (baseValue < 1)
        return nullptr;
    // Chances are walked cumulatively: with 2 and 3, values 1–2 pick the first slot and 3–5 the
    // second, while 6 and above give null.
    unsigned long k = static_cast<unsigned long>(baseValue - 1);
    for (const CustomDiceSlot& slot : slots)
    {
        if (k < slot.chance)
            return &slot;
        k -= slot.chance;
    }
    return nullptr;
}

long CustomDice::Roll() const
{
    if (textTable)
        throw std::runtime_error("Invalid integer roll on text table");
    RollDepthGuard guard;
    // Once the nesting limit is reached, the roll yields 0 rather than recursing further.
    if (guard.Exhausted())
        return 0;

    const long baseValue = DrawBaseValue();
    if (slots.empty())
        return modifier + baseValue;
    const CustomDiceSlot* slot = SelectSlot(baseValue);
    // A base value that no slot covers gives the modifier alone.
    if (!slot)
        return modifier;
    long result = modifier + slot->value;
    if (slot->hasNested && slot->nested)
        result += slot->nested->Roll();
    return result;
}

wxString CustomDice::RollText() const
{
    if (!textTable)
        throw std::runtime_error("Invalid table roll on integer die");
    RollDepthGuard guard;
    if (guard.Exhausted())
        return wxString();

    const CustomDiceSlot* slot = SelectSlot(DrawBaseValue());
    if (!slot)
        return wxString();
    // The manager replaces each "[[roll]]" in the slot text with that roll's result.
    wxString result = CustomDiceManager::Get().ExpandText(slot->text);
    if (slot->hasNested && slot->nested)
    {
        // A nested text table appends its own text, and a nested number die appends its result in
        // decimal.
        if (slot->nested->textTable)
            result += slot->nested->RollText();
        else
            result += wxString::Format("%ld", slot->nested->Roll());
    }
    return result;
}

void CustomDice::ApplyTo(DiceRoll& roll) const
{
    roll = DiceRoll();
    // A range too wide for a 32-bit sides field is rolled by the die itself
    // rather than turning into a negative number of sides.
    const bool plainRange = !textTable && slots.empty() && !baseRoll && modifier == 0;
    // A plain die such as baseProb 6 becomes 6 sides. Any other die, or a range above INT32_MAX,
    // becomes sides -1 with a shared reference back to this die.
    if (!plainRange || baseProb > static_cast<uint32_t>(INT32_MAX))
    {
        roll.sides = -1;
        roll.customDie = RefPtr<CustomDice>::Share(const_cast<CustomDice*>(this));
    }
    else
    {
        roll.sides = static_cast<int32_t>(baseProb);
    }
}
