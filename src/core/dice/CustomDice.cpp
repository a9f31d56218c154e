#include "core/dice/CustomDice.h"

#include "core/dice/CustomDiceManager.h"
#include "core/dice/DiceRoll.h"
#include "core/dice/RollBudget.h"
#include "core/dice/RollDepthGuard.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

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

namespace
{
// While a die is being freed: the dice its slots and base roll held, which
// the outermost destructor lets go of one at a time. Releasing them from the
// destructor itself would free a chain of dice, each holding the next, one
// stack frame per die.
thread_local std::vector<RefPtr<CustomDice>>* releasing = nullptr;

// A number from 0 to faces - 1, each equally likely. One rand() covers a die
// of up to RAND_MAX + 1 faces, drawn as it always was so that seeded rolls
// stay the same; a larger die takes two calls as one number and draws again
// past the last whole multiple of its faces, so its upper half comes up too.
uint64_t DrawBelow(uint32_t faces)
{
    constexpr uint64_t kRange = uint64_t(RAND_MAX) + 1;
    if (faces <= kRange)
        return static_cast<uint64_t>(std::rand()) % faces;
    constexpr uint64_t kWide = kRange * kRange;
    const uint64_t whole = kWide - kWide % faces;
    uint64_t drawn = 0;
    do
        drawn = static_cast<uint64_t>(std::rand()) * kRange + static_cast<uint64_t>(std::rand());
    while (drawn >= whole);
    return drawn % faces;
}
} // namespace

CustomDice::~CustomDice()
{
    std::vector<RefPtr<CustomDice>> held;
    std::vector<RefPtr<CustomDice>>& queue = releasing ? *releasing : held;
    try
    {
        for (CustomDiceSlot& slot : slots)
            if (slot.nestedRef)
                queue.push_back(std::move(slot.nestedRef));
        if (baseRoll && baseRoll->customDie)
            queue.push_back(std::move(baseRoll->customDie));
    }
    catch (const std::bad_alloc&)
    {
        // No room to queue them: what is left is released the plain way.
    }
    if (releasing)
        return;
    releasing = &held;
    while (!held.empty())
    {
        RefPtr<CustomDice> next = std::move(held.back());
        held.pop_back();
        next.Reset(); // may queue more
    }
    releasing = nullptr;
}

void CustomDice::CopyFrom(const CustomDice& other)
{
    // Everything is taken from other before anything of this die is let go:
    // releasing an old nested die or base roll could free other itself.
    std::vector<CustomDiceSlot> copied = other.slots; // raises the nested dice's counts
    for (CustomDiceSlot& slot : copied)
    {
        if (!slot.nested)
            continue;
        // A die that nests itself: the copy nests the copy, never the source,
        // which may be gone long before the copy.
        if (slot.nested == &other)
            slot.nested = this;
        // A die never holds a count on itself, or it could never be freed.
        if (slot.nested == this)
            slot.nestedRef.Reset();
        else if (slot.nestedRef.Get() != slot.nested)
            slot.nestedRef = RefPtr<CustomDice>::Share(slot.nested);
    }
    std::unique_ptr<DiceRoll> copiedBase(other.baseRoll ? new DiceRoll(*other.baseRoll) : nullptr);

    id = other.id;
    baseProb = other.baseProb;
    modifier = other.modifier;
    longName = other.longName;
    name = other.name;
    ++nameChanges;
    textTable = other.textTable;
    slots.swap(copied);
    baseRoll.swap(copiedBase);
    slotEnds.clear();
    slotEndsCommand = 0;
    unreadBaseRoll = other.unreadBaseRoll;
    // The old slots and base roll are released on the way out.
}

RefPtr<CustomDice> CustomDice::Clone() const
{
    return RefPtr<CustomDice>(new CustomDice(*this));
}

void CustomDice::SetLongName(const wxString& text)
{
    longName = text;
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
    if (roll.sides < 0 && roll.customDie.Get() == this)
        throw std::runtime_error("Recursive base roll not allowed");
    baseRoll.reset(new DiceRoll(roll));
    unreadBaseRoll.clear();
}

void CustomDice::SetStoredNames(const wxString& shortName, const wxString& fullName)
{
    name = shortName;
    longName = fullName;
    ++nameChanges;
}

void CustomDice::SetStoredBaseRoll(const DiceRoll& roll)
{
    baseRoll.reset(new DiceRoll(roll));
    unreadBaseRoll.clear();
}

void CustomDice::ClearBaseRoll()
{
    baseRoll.reset();
    unreadBaseRoll.clear();
}

void CustomDice::KeepUnreadBaseRoll(const wxString& text)
{
    baseRoll.reset();
    unreadBaseRoll = text;
}

CustomDiceSlot CustomDice::MakeSlot(unsigned chance, RefPtr<CustomDice> nestedDie)
{
    CustomDiceSlot slot;
    slot.chance = chance;
    if (nestedDie)
    {
        slot.hasNested = true;
        slot.nested = nestedDie.Get();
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

int64_t CustomDice::DrawBaseValue() const
{
    if (baseRoll)
    {
        // The base roll checks and pays for its own dice first, so a roll
        // beyond the budget ends before this die has spent anything.
        const int64_t value = baseRoll->Roll();
        RollBudget::Spend(1);
        return value;
    }
    // The roll itself, and the built-in base die when there is one.
    RollBudget::Spend(baseProb > 0 ? 2 : 1);
    if (baseProb > 0)
        return 1 + static_cast<int64_t>(DrawBelow(baseProb));
    return 0;
}

int64_t CustomDice::LeastWork(int levelsLeft) const
{
    // Past the depth bound a roll yields nothing and costs nothing.
    if (levelsLeft <= 0)
        return 0;
    if (!baseRoll)
        return baseProb > 0 ? 2 : 1;
    const int64_t base = baseRoll->LeastWork(levelsLeft - 1);
    return base == INT64_MAX ? base : base + 1;
}

const CustomDiceSlot* CustomDice::SelectSlot(int64_t baseValue) const
{
    if (baseValue < 1)
        return nullptr;
    const uint64_t k = static_cast<uint64_t>(baseValue - 1);
    // A few slots are quicker walked than looked up.
    constexpr size_t kWalkedSlots = 16;
    if (slots.size() <= kWalkedSlots)
    {
        uint64_t left = k;
        for (const CustomDiceSlot& slot : slots)
        {
            if (left < slot.chance)
                return &slot;
            left -= slot.chance;
        }
        return nullptr;
    }
    if (slotEndsCommand != RollBudget::Command() || slotEnds.size() != slots.size())
    {
        slotEnds.clear();
        slotEnds.reserve(slots.size());
        uint64_t end = 0;
        for (const CustomDiceSlot& slot : slots)
            slotEnds.push_back(end += slot.chance);
        slotEndsCommand = RollBudget::Command();
    }
    // The first slot that ends past k; slots of chance 0 end where the one
    // before them does and are never chosen.
    const auto found = std::upper_bound(slotEnds.begin(), slotEnds.end(), k);
    return found == slotEnds.end() ? nullptr : &slots[static_cast<size_t>(found - slotEnds.begin())];
}

int64_t CustomDice::Roll() const
{
    if (textTable)
        throw std::runtime_error("Invalid integer roll on text table");
    RollBudget::Scope budget;
    RollDepthGuard guard;
    if (guard.Exhausted())
        return 0;

    const int64_t baseValue = DrawBaseValue();
    if (slots.empty())
        return modifier + baseValue;
    const CustomDiceSlot* slot = SelectSlot(baseValue);
    if (!slot)
        return modifier;
    int64_t result = int64_t(modifier) + slot->value;
    if (slot->hasNested && slot->nested)
        result += slot->nested->Roll();
    return result;
}

wxString CustomDice::RollText() const
{
    if (!textTable)
        throw std::runtime_error("Invalid table roll on integer die");
    RollBudget::Scope budget;
    RollDepthGuard guard;
    if (guard.Exhausted())
        return wxString();

    const CustomDiceSlot* slot = SelectSlot(DrawBaseValue());
    if (!slot)
        return wxString();
    wxString result = CustomDiceManager::Get().ExpandText(slot->text);
    if (slot->hasNested && slot->nested)
    {
        if (slot->nested->textTable)
            result += slot->nested->RollText();
        else
        {
            const wxString total = wxString::Format("%lld", static_cast<long long>(slot->nested->Roll()));
            RollBudget::SpendCharacters(total.length());
            result += total;
        }
    }
    return result;
}

void CustomDice::ApplyTo(DiceRoll& roll) const
{
    // The roll may hold the only share of this die: take ours before
    // resetting the roll lets go of it.
    const RefPtr<CustomDice> self = RefPtr<CustomDice>::Share(const_cast<CustomDice*>(this));
    roll = DiceRoll();
    // A range too wide for a 32-bit sides field is rolled by the die itself
    // rather than turning into a negative number of sides.
    const bool plainRange = !textTable && slots.empty() && !baseRoll && modifier == 0;
    if (!plainRange || baseProb > static_cast<uint32_t>(INT32_MAX))
    {
        roll.sides = -1;
        roll.customDie = self;
    }
    else
    {
        roll.sides = static_cast<int32_t>(baseProb);
    }
}
