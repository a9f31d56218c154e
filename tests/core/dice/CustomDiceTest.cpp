#include "CoreTestSupport.h"

#include "core/dice/DiceRoll.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <wx/regex.h>

namespace
{
const RefPtr<CustomDice> kNone;

// A roll whose total is always value: it forces a die's base value.
DiceRoll Constant(int32_t value)
{
    DiceRoll roll;
    roll.modifier = value;
    return roll;
}

// A die that always rolls value.
RefPtr<CustomDice> Always(long value)
{
    RefPtr<CustomDice> die = NewDie(wxString::Format("always %ld", value));
    die->AddSlot(1, value, kNone);
    return die;
}

RefPtr<CustomDice> Table(const wxString& name)
{
    RefPtr<CustomDice> table = NewDie(name);
    table->textTable = true;
    return table;
}

class CustomDiceTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        std::srand(1234);
    }
};
} // namespace

TEST_F(CustomDiceTest, ErrorsCarryTheirMessagesAndChangeNothing)
{
    RefPtr<CustomDice> integer = NewDie("Int", 0);
    integer->AddSlot(1, 4, kNone);
    integer->SetBaseRoll(Constant(1));
    RefPtr<CustomDice> table = Table("Tab");
    table->AddTextSlot(2, "a", kNone);

    DiceRoll ofItself;
    integer->ApplyTo(ofItself);
    ASSERT_EQ(ofItself.customDie, integer);

    struct Case
    {
        const char* message;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Recursive base roll not allowed", [&] { integer->SetBaseRoll(ofItself); }},
        {"Invalid integer roll on text table", [&] { table->Roll(); }},
        {"Invalid table roll on integer die", [&] { integer->RollText(); }},
        {"Invalid integer value for text table", [&] { table->AddSlot(1, 5, kNone); }},
        {"Invalid string value for integer custom die", [&] { integer->AddTextSlot(1, "b", kNone); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_THROW_MSG(c.call(), std::runtime_error, c.message);
    }

    EXPECT_EQ(integer->slots.size(), 1u);
    EXPECT_EQ(integer->baseProb, 1u);
    ASSERT_NE(integer->GetBaseRoll(), nullptr);
    EXPECT_EQ(integer->GetBaseRoll()->Format(), "1");
    EXPECT_EQ(table->slots.size(), 1u);
    EXPECT_EQ(table->baseProb, 2u);

    // A roll of a copy of the die is another die, and is accepted.
    DiceRoll ofCopy;
    integer->Clone()->ApplyTo(ofCopy);
    EXPECT_NO_THROW(integer->SetBaseRoll(ofCopy));
}

// Slots cover consecutive base values by their chances; values outside them
// select no slot and leave the modifier alone.
TEST_F(CustomDiceTest, BaseValueSelectsTheSlot)
{
    RefPtr<CustomDice> die = NewDie("D", 0);
    die->AddSlot(2, 10, kNone);
    die->AddSlot(0, 99, kNone); // never selected
    die->AddSlot(2, 20, kNone);
    die->baseProb = 6;
    die->modifier = 2;

    RefPtr<CustomDice> table = Table("T");
    table->AddTextSlot(2, "ten", kNone);
    table->AddTextSlot(0, "never", kNone);
    table->AddTextSlot(2, "twenty", kNone);
    table->baseProb = 6;

    const struct
    {
        int32_t base;
        long value;
        const char* text;
    } cases[] = {
        {-3, 2, ""}, {0, 2, ""},       {1, 12, "ten"}, {2, 12, "ten"}, {3, 22, "twenty"},
        {4, 22, "twenty"}, {5, 2, ""}, {6, 2, ""},     {7, 2, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.base);
        die->SetBaseRoll(Constant(c.base));
        table->SetBaseRoll(Constant(c.base));
        EXPECT_EQ(die->Roll(), c.value);
        EXPECT_EQ(table->RollText(), c.text);
    }

    // With the built-in base die of six outcomes every one of them occurs.
    die->ClearBaseRoll();
    std::set<long> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(die->Roll());
    EXPECT_EQ(seen, (std::set<long>{2, 12, 22}));
}

TEST_F(CustomDiceTest, BaseRollThatCanFallBelowOneSelectsNoSlot)
{
    RefPtr<CustomDice> die = NewDie("D", 0);
    die->AddSlot(1, 10, kNone);
    die->modifier = 5;
    DiceRoll base;
    ASSERT_TRUE(base.Parse("1d4-3"));
    die->SetBaseRoll(base);
    std::set<long> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(die->Roll());
    EXPECT_EQ(seen, (std::set<long>{5, 15})); // base 1 selects the slot; 0, -1, -2 nothing
}

TEST_F(CustomDiceTest, DieWithoutSlotsRollsItsBaseValue)
{
    RefPtr<CustomDice> die = NewDie("Eight", 8);
    die->modifier = -1;
    std::set<long> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(die->Roll());
    EXPECT_EQ(seen, (std::set<long>{0, 1, 2, 3, 4, 5, 6, 7}));

    // No base die and no base roll: only the modifier.
    RefPtr<CustomDice> empty = NewDie("Empty", 0);
    empty->modifier = 3;
    EXPECT_EQ(empty->Roll(), 3);
    empty->AddSlot(1, 50, kNone);
    empty->baseProb = 0;
    EXPECT_EQ(empty->Roll(), 3);
    RefPtr<CustomDice> table = Table("Empty table");
    table->AddTextSlot(1, "x", kNone);
    table->baseProb = 0;
    EXPECT_EQ(table->RollText(), "");
}

// Only a plain range of numbers turns a roll into an ordinary die; anything
// else about the die makes it a custom-die roll.
TEST_F(CustomDiceTest, ApplyToMakesOrdinaryOrCustomRolls)
{
    const struct
    {
        const char* what;
        std::function<void(CustomDice&)> change;
        bool custom;
    } cases[] = {
        {"plain range", [](CustomDice&) {}, false},
        {"modifier", [](CustomDice& d) { d.modifier = -1; }, true},
        {"slot", [](CustomDice& d) { d.AddSlot(1, 1, kNone); }, true},
        {"base roll", [](CustomDice& d) { d.SetBaseRoll(Constant(2)); }, true},
        {"text table", [](CustomDice& d) { d.textTable = true; }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RefPtr<CustomDice> die = NewDie("Eight", 8);
        c.change(*die);
        DiceRoll roll;
        ASSERT_TRUE(roll.Parse("3d6+2 drop high 1"));
        roll.text = "old";
        die->ApplyTo(roll);
        EXPECT_EQ(roll.count, 0);
        EXPECT_EQ(roll.modifier, 0);
        EXPECT_EQ(roll.dropCount, 0);
        EXPECT_FALSE(roll.dropHigh);
        EXPECT_TRUE(roll.text.empty());
        if (c.custom)
        {
            EXPECT_EQ(roll.sides, -1);
            EXPECT_EQ(roll.customDie, die);
        }
        else
        {
            EXPECT_EQ(roll.sides, 8);
            EXPECT_FALSE(roll.customDie);
        }
    }
}

TEST_F(CustomDiceTest, NestedDiceAddTheirResult)
{
    RefPtr<CustomDice> inner = Always(3);
    inner->modifier = 4;
    RefPtr<CustomDice> outer = NewDie("Outer", 0);
    outer->AddSlot(1, 10, inner);
    outer->modifier = 100;
    EXPECT_EQ(outer->Roll(), 117);

    const struct
    {
        const char* text;
        RefPtr<CustomDice> nested;
        const char* expected;
    } cases[] = {
        {"Gold: ", Always(7), "Gold: 7"},
        {"Debt: ", Always(-3), "Debt: -3"},
        {"plain", kNone, "plain"},
    };
    for (const auto& c : cases)
    {
        RefPtr<CustomDice> table = Table("T");
        table->AddTextSlot(1, c.text, c.nested);
        table->modifier = 50; // plays no part in text rolls
        EXPECT_EQ(table->RollText(), c.expected);
    }

    RefPtr<CustomDice> metal = Table("Metal");
    metal->AddTextSlot(1, "silver", kNone);
    RefPtr<CustomDice> table = Table("T");
    table->AddTextSlot(1, "A ring of ", metal);
    EXPECT_EQ(table->RollText(), "A ring of silver");

    // Embedded rolls in the entry are expanded at each roll.
    RefPtr<CustomDice> coins = Table("Coins");
    coins->AddTextSlot(1, "[[2d6]] coins", kNone);
    wxRegEx pattern("^([0-9]+) coins$");
    std::set<wxString> seen;
    for (int i = 0; i < 300; ++i)
    {
        const wxString text = coins->RollText();
        ASSERT_TRUE(pattern.Matches(text)) << text;
        long total = 0;
        ASSERT_TRUE(pattern.GetMatch(text, 1).ToLong(&total));
        ASSERT_GE(total, 2);
        ASSERT_LE(total, 12);
        seen.insert(text);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(CustomDiceTest, BuiltInFudgeAndShadowrun)
{
    Registry().CreateDefaults();
    const RefPtr<CustomDice> fudge = Registry().FindByLongName("Fudge");
    std::map<long, int> counts;
    for (int i = 0; i < 3000; ++i)
        ++counts[fudge->Roll()];
    ASSERT_EQ(counts.size(), 3u);
    for (long face : {-1L, 0L, 1L})
    {
        EXPECT_GT(counts[face], 800) << face;
        EXPECT_LT(counts[face], 1200) << face;
    }

    // A six rolls again and adds, so no result is a multiple of six.
    const RefPtr<CustomDice> shadowrun = Registry().FindByLongName("Shadowrun");
    std::set<long> seen;
    for (int i = 0; i < 5000; ++i)
    {
        const long value = shadowrun->Roll();
        ASSERT_GE(value, 1);
        ASSERT_NE(value % 6, 0) << value;
        seen.insert(value);
    }
    for (long value : {1L, 5L, 7L, 11L, 13L})
        EXPECT_EQ(seen.count(value), 1u) << value;
}

TEST_F(CustomDiceTest, NamesFallBackToEachOther)
{
    RefPtr<CustomDice> fudge = NewDie("Fudge");
    fudge->SetName("F");
    EXPECT_EQ(fudge->GetName(), "F");
    fudge->SetName("");
    EXPECT_EQ(fudge->GetName(), "Fudge");

    RefPtr<CustomDice> unnamed = NewDie("");
    unnamed->SetLongName("Bones");
    EXPECT_EQ(unnamed->GetLongName(), "Bones");
    EXPECT_EQ(unnamed->GetName(), "Bones");

    RefPtr<CustomDice> named = NewDie("Dice");
    named->SetName("D");
    named->SetLongName("Bones");
    EXPECT_EQ(named->GetLongName(), "Bones");
    EXPECT_EQ(named->GetName(), "D");
}

TEST_F(CustomDiceTest, AddingSlotsRaisesTheBaseDie)
{
    RefPtr<CustomDice> die = NewDie("D", 6);
    die->AddSlot(3, 5, kNone);
    EXPECT_EQ(die->baseProb, 9u);
    RefPtr<CustomDice> table = Table("T");
    table->baseProb = 2;
    table->AddTextSlot(4, "x", kNone);
    EXPECT_EQ(table->baseProb, 6u);
}

// Nesting another die holds a count on it, so it outlives the registry entry;
// nesting the die itself holds none, so the die can still be freed.
TEST_F(CustomDiceTest, NestedDiceAreCountedExceptTheDieItself)
{
    RefPtr<CustomDice> self = NewDie("Self");
    self->AddSlot(1, 1, kNone);
    self->AddSlot(1, 6, self);
    EXPECT_EQ(self->GetRefCount(), 1);
    EXPECT_TRUE(self->slots[1].hasNested);
    EXPECT_EQ(self->slots[1].nested, self.Get());
    EXPECT_FALSE(self->slots[1].nestedRef);

    RefPtr<CustomDice> inner = Always(9);
    Registry().Add(inner);
    RefPtr<CustomDice> outer = NewDie("Outer");
    outer->AddSlot(1, 1, inner);
    EXPECT_EQ(inner->GetRefCount(), 3); // ours, the registry's, the slot's

    CustomDice* raw = inner.Get();
    Registry().Remove(raw->id);
    inner.Reset();
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(raw->id, -1);
    EXPECT_EQ(outer->Roll(), 10);
}

TEST_F(CustomDiceTest, CopiesShareNestedDiceButOwnTheirBaseRoll)
{
    RefPtr<CustomDice> inner = Always(2);
    RefPtr<CustomDice> source = NewDie("Source");
    source->id = 4;
    source->AddSlot(1, 1, inner);
    source->AddSlot(1, 6, source);
    source->SetBaseRoll(Constant(1));

    RefPtr<CustomDice> copy = source->Clone();
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->id, 4);
    EXPECT_EQ(copy->GetName(), "Source");
    EXPECT_EQ(inner->GetRefCount(), 3);
    EXPECT_EQ(copy->slots[0].nested, inner.Get());
    EXPECT_EQ(copy->slots[0].nestedRef, inner);
    // The copy explodes into itself, and holds no count on itself.
    EXPECT_EQ(copy->slots[1].nested, copy.Get());
    EXPECT_FALSE(copy->slots[1].nestedRef);
    EXPECT_EQ(source->slots[1].nested, source.Get());

    copy->SetBaseRoll(Constant(2));
    ASSERT_NE(source->GetBaseRoll(), copy->GetBaseRoll());
    EXPECT_EQ(source->GetBaseRoll()->Format(), "1");
    EXPECT_EQ(source->Roll(), 3);

    copy->ClearBaseRoll();
    EXPECT_NE(source->GetBaseRoll(), nullptr);
    source->ClearBaseRoll();
}

// The editor works on a clone and assigns it back over the registered die,
// so every roll that holds the die sees the change.
TEST_F(CustomDiceTest, AssigningAnEditedCloneUpdatesEveryHolder)
{
    RefPtr<CustomDice> die = Always(1);
    Registry().Add(die);
    DiceRoll roll;
    die->ApplyTo(roll);
    roll.count = 2;

    RefPtr<CustomDice> edited = die->Clone();
    edited->slots[0].value = 5;
    edited->SetBaseRoll(Constant(1));
    *die = *edited;
    edited.Reset();
    EXPECT_EQ(roll.Roll(), 10);
    EXPECT_EQ(die->id, 0);
    EXPECT_EQ(Registry().FindById(0), die);
}

// A clone of an exploding die explodes into itself, so it keeps rolling
// after the die it was copied from is gone.
TEST_F(CustomDiceTest, CloneOfAnExplodingDieOutlivesItsSource)
{
    RefPtr<CustomDice> source = NewDie("Boom");
    source->AddSlot(1, 1, kNone);
    source->AddSlot(1, 6, source);
    RefPtr<CustomDice> clone = source->Clone();
    source.Reset(); // the last share: the source is freed

    ASSERT_EQ(clone->slots[1].nested, clone.Get());
    EXPECT_FALSE(clone->slots[1].nestedRef);
    EXPECT_EQ(clone->GetRefCount(), 1);
    std::set<int64_t> seen;
    for (int i = 0; i < 200; ++i)
    {
        const int64_t value = clone->Roll();
        ASSERT_EQ(value % 6, 1) << value; // 1, 6 + 1, 6 + 6 + 1, ...
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 2u);
}

// The editor's way: edit a clone of a registered die, then assign it back.
// The die explodes into itself again, and a slot that nests the registered
// die by its name holds no count on it either: a die never counts itself.
TEST_F(CustomDiceTest, EditedCloneAssignedBackHoldsNoCountOnTheDie)
{
    Registry().CreateDefaults();
    RefPtr<CustomDice> die = Registry().FindByLongName("Shadowrun");
    DiceRoll roll;
    ASSERT_TRUE(roll.Parse("3dShadowrun"));
    const int holders = die->GetRefCount();

    RefPtr<CustomDice> edited = die->Clone();
    for (CustomDiceSlot& slot : edited->slots)
        slot.value *= 10;
    edited->AddSlot(1, 0, die); // a 7 rolls the registered die once more
    *die = *edited;
    edited.Reset();

    EXPECT_EQ(die->GetRefCount(), holders);
    ASSERT_EQ(die->slots.size(), 7u);
    for (size_t s : {5u, 6u})
    {
        EXPECT_EQ(die->slots[s].nested, die.Get()) << s;
        EXPECT_FALSE(die->slots[s].nestedRef) << s;
    }
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(roll.Roll() % 10, 0);
}

// Applying a die to the one roll that holds it must not free the die on the
// way: the roll lets go of its share before it takes the new one.
TEST_F(CustomDiceTest, ApplyingADieToTheRollThatSolelyHoldsIt)
{
    DiceRoll roll;
    Always(5)->ApplyTo(roll);
    ASSERT_EQ(roll.customDie->GetRefCount(), 1);
    CustomDice* die = roll.customDie.Get();
    die->ApplyTo(roll);
    EXPECT_EQ(roll.customDie.Get(), die);
    EXPECT_EQ(die->GetRefCount(), 1);
    roll.count = 2;
    EXPECT_EQ(roll.Roll(), 10);

    // A plain range leaves the roll an ordinary die and the die freed.
    roll.customDie = NewDie("Eight", 8);
    roll.customDie->ApplyTo(roll);
    EXPECT_EQ(roll.sides, 8);
    EXPECT_FALSE(roll.customDie);
}

// Modifiers and values may both sit at the 32-bit limits (the file holds
// them), and nested dice add up beyond them: every result is exact.
TEST_F(CustomDiceTest, ResultsNearThe32BitLimitsAreExact)
{
    RefPtr<CustomDice> low = Always(INT32_MIN);
    low->modifier = INT32_MIN;
    RefPtr<CustomDice> high = NewDie("High");
    high->modifier = INT32_MAX;
    high->AddSlot(1, INT32_MAX, kNone);
    EXPECT_EQ(high->Roll(), 4294967294LL);

    RefPtr<CustomDice> chain = NewDie("Chain");
    chain->modifier = INT32_MAX;
    chain->AddSlot(1, INT32_MAX, high);
    EXPECT_EQ(chain->Roll(), 2 * 4294967294LL);
    RefPtr<CustomDice> down = NewDie("Down");
    down->AddSlot(1, INT32_MIN, low);
    EXPECT_EQ(down->Roll(), 3 * int64_t(INT32_MIN));

    DiceRoll roll;
    chain->ApplyTo(roll);
    roll.count = 3;
    roll.modifier = INT32_MAX;
    EXPECT_EQ(roll.Roll(), 6 * 4294967294LL + INT32_MAX);
    // A die without slots adds its base value, here a base roll's total.
    RefPtr<CustomDice> based = NewDie("Based");
    based->modifier = INT32_MAX;
    based->SetBaseRoll(roll);
    EXPECT_EQ(based->Roll(), 6 * 4294967294LL + 2LL * INT32_MAX);

    RefPtr<CustomDice> table = Table("Debt");
    table->AddTextSlot(1, "owes ", down);
    EXPECT_EQ(table->RollText(), "owes -6442450944");
}
