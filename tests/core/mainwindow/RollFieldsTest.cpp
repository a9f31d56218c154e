/*
 * Tests RollFields, the form values that BuildRoll turns into a DiceRoll plus a roll count and
 * that Restore refills from a saved-roll entry. It also covers the helpers TakesDropClause,
 * HasProbability, FormatRollLabel and SavedRollEntry. Number fields outside their ranges become
 * zero instead of refusing the roll, while an unknown dice type throws. Saved entries round-trip:
 * BuildRoll, Format, FormatRollLabel and SavedRollEntry give text that Restore turns back into
 * fields building the same label. Each test runs against a registry holding the built-in dice and
 * a one-slot text table "Coin".
 */
#include "CoreTestSupport.h"

#include "core/mainwindow/RollFields.h"
#include "core/dice/RepeatPrefix.h"

#include <functional>
#include <stdexcept>

namespace
{
// Compares member by member so a failing case names the field that differs; the order matches the
// aggregate order used for the expected fields below.
void ExpectSameFields(const RollFields& actual, const RollFields& expected)
{
    EXPECT_EQ(actual.sidesText, expected.sidesText);
    EXPECT_EQ(actual.diceCount, expected.diceCount);
    EXPECT_EQ(actual.modText, expected.modText);
    EXPECT_EQ(actual.rollsText, expected.rollsText);
    EXPECT_EQ(actual.dropEnabled, expected.dropEnabled);
    EXPECT_EQ(actual.dropLowSel, expected.dropLowSel);
    EXPECT_EQ(actual.dropHighSel, expected.dropHighSel);
    EXPECT_EQ(actual.dropText, expected.dropText);
}

// Ordinary 4d6 with "Drop dice" checked, dropping the lowest die.
RollFields FourD6DropLow()
{
    // The other members keep their defaults, which already drop one die from the low end.
    RollFields fields;
    fields.sidesText = "6";
    fields.diceCount = 4;
    fields.dropEnabled = true;
    return fields;
}
} // namespace

// The built-in dice and a text table "Coin".
class RollFieldsTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        Registry().CreateDefaults();
        RefPtr<CustomDice> coin = NewDie("Coin");
        coin->textTable = true;
        coin->AddTextSlot(1, "Heads", RefPtr<CustomDice>());
        Registry().Add(coin);
    }
};

TEST_F(RollFieldsTest, NumbersOutsideTheirRangeCountAsZero)
{
    struct Case
    {
        const char* what;
        std::function<void(RollFields&)> set;
        int32_t rolls;
        const char* roll;
    };
    // The cases give these ranges: rolls 0 to 10000, modifier -10000 to 10000, dice 0 to 10000. A
    // leading blank is accepted but a trailing one is not, and 4294967297 (2^32 + 1) gives 0
    // instead of wrapping to 1. A roll of no dice formats as its modifier alone, so dice or sides
    // of 0 give "0".
    const Case cases[] = {
        {"the fields as the window opens", [](RollFields&) {}, 1, "1d4"},
        {"rolls 0", [](RollFields& f) { f.rollsText = "0"; }, 0, "1d4"},
        {"rolls 10000", [](RollFields& f) { f.rollsText = "10000"; }, 10000, "1d4"},
        {"rolls 10001", [](RollFields& f) { f.rollsText = "10001"; }, 0, "1d4"},
        {"rolls -1", [](RollFields& f) { f.rollsText = "-1"; }, 0, "1d4"},
        {"rolls empty", [](RollFields& f) { f.rollsText = ""; }, 0, "1d4"},
        {"rolls with a blank before", [](RollFields& f) { f.rollsText = " 7"; }, 7, "1d4"},
        {"rolls with something after", [](RollFields& f) { f.rollsText = "7 "; }, 0, "1d4"},
        {"rolls beyond 32 bits", [](RollFields& f) { f.rollsText = "4294967297"; }, 0, "1d4"},
        {"modifier 10000", [](RollFields& f) { f.modText = "10000"; }, 1, "1d4+10000"},
        {"modifier -10000", [](RollFields& f) { f.modText = "-10000"; }, 1, "1d4-10000"},
        {"modifier 10001", [](RollFields& f) { f.modText = "10001"; }, 1, "1d4"},
        {"modifier -10001", [](RollFields& f) { f.modText = "-10001"; }, 1, "1d4"},
        {"modifier just a sign", [](RollFields& f) { f.modText = "-"; }, 1, "1d4"},
        {"dice 0", [](RollFields& f) { f.diceCount = 0; }, 1, "0"},
        {"dice 10000", [](RollFields& f) { f.diceCount = 10000; }, 1, "10000d4"},
        {"dice 10001", [](RollFields& f) { f.diceCount = 10001; }, 1, "0"},
        {"dice -1", [](RollFields& f) { f.diceCount = -1; }, 1, "0"},
        {"a number of sides no die is named", [](RollFields& f) { f.sidesText = "7"; }, 1, "1d7"},
        {"sides 0", [](RollFields& f) { f.sidesText = "0"; }, 1, "0"},
        {"a long name in other case", [](RollFields& f) { f.sidesText = "FUDGE"; }, 1, "1dF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RollFields fields;
        c.set(fields);
        // Starts at -1 so the cases expecting 0 show that BuildRoll wrote the count.
        Count rolls = -1;
        const DiceRoll roll = fields.BuildRoll(rolls);
        EXPECT_EQ(rolls, c.rolls);
        EXPECT_EQ(roll.Format(), c.roll);
    }
}

TEST_F(RollFieldsTest, DropAppliesOnlyWhenItCan)
{
    struct Case
    {
        const char* what;
        std::function<void(RollFields&)> set;
        int32_t dropCount;
        bool dropHigh;
    };
    // Each case starts from 4d6 drop low 1. A drop count from 0 up to the dice count is kept, and
    // 5 of 4 dice falls to 0. With 10001 dice, the dice are cut to 0 first, so dropping 1 exceeds
    // them. Custom dice and text tables take no drop count, yet dropHigh still follows the high
    // choice, as it does when both ends are selected. Sides 0 still drops 1.
    const Case cases[] = {
        {"low 1", [](RollFields&) {}, 1, false},
        {"high 2",
         [](RollFields& f) {
             f.dropLowSel = false;
             f.dropHighSel = true;
             f.dropText = "2";
         },
         2, true},
        {"as many as the dice", [](RollFields& f) { f.dropText = "4"; }, 4, false},
        {"more than the dice", [](RollFields& f) { f.dropText = "5"; }, 0, false},
        {"more than the dice after they were cut to 0", [](RollFields& f) { f.diceCount = 10001; }, 0, false},
        {"negative", [](RollFields& f) { f.dropText = "-1"; }, 0, false},
        {"beyond 32 bits (not 1)", [](RollFields& f) { f.dropText = "4294967297"; }, 0, false},
        {"not a number", [](RollFields& f) { f.dropText = "x"; }, 0, false},
        {"\"Drop dice\" unchecked", [](RollFields& f) { f.dropEnabled = false; }, 0, false},
        {"neither low nor high", [](RollFields& f) { f.dropLowSel = false; }, 0, false},
        {"both low and high", [](RollFields& f) { f.dropHighSel = true; }, 0, true},
        {"a custom die", [](RollFields& f) { f.sidesText = "Fudge"; }, 0, false},
        {"a custom die, high",
         [](RollFields& f) {
             f.sidesText = "Shadowrun";
             f.dropLowSel = false;
             f.dropHighSel = true;
         },
         0, true},
        {"a text table", [](RollFields& f) { f.sidesText = "Coin"; }, 0, false},
        {"constant dice (sides 0)", [](RollFields& f) { f.sidesText = "0"; }, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RollFields fields = FourD6DropLow();
        c.set(fields);
        Count rolls = 0;
        const DiceRoll roll = fields.BuildRoll(rolls);
        EXPECT_EQ(roll.dropCount, c.dropCount);
        EXPECT_EQ(roll.dropHigh, c.dropHigh);
    }
}

TEST_F(RollFieldsTest, DiceTypeNamesTheDieOrTheSides)
{
    RollFields fields;
    Count rolls = 0;

    fields.sidesText = "Coin";
    DiceRoll roll = fields.BuildRoll(rolls);
    EXPECT_TRUE(roll.IsTextRoll());
    EXPECT_EQ(roll.customDie, Registry().FindByLongName("Coin"));

    fields.sidesText = "Shadowrun";
    fields.diceCount = 3;
    fields.modText = "2";
    roll = fields.BuildRoll(rolls);
    // A custom die sets sides to -1 and is reached through customDie.
    EXPECT_EQ(roll.sides, -1);
    EXPECT_EQ(roll.customDie, Registry().FindByLongName("Shadowrun"));
    EXPECT_EQ(roll.count, 3);
    EXPECT_EQ(roll.modifier, 2);

    // The standard sizes are plain ranges: ordinary dice.
    fields.sidesText = "100";
    roll = fields.BuildRoll(rolls);
    EXPECT_EQ(roll.sides, 100);
    EXPECT_FALSE(roll.customDie);

    // These all throw: a name no die has, an empty text, trailing words, and a number beyond 32
    // bits. A number no die names, such as 7 earlier, is taken as sides.
    for (const char* unknown : {"Nothing", "", "6 sides", "4294967297"})
    {
        SCOPED_TRACE(unknown);
        fields.sidesText = unknown;
        EXPECT_THROW_MSG(fields.BuildRoll(rolls), std::runtime_error, "Cannot find dice type");
    }
}

TEST_F(RollFieldsTest, OnlyOrdinaryDiceTakeADropClauseAndHaveAProbability)
{
    struct Case
    {
        const char* text;
        bool ordinary;
    };
    // Both helpers agree on every case. Only plain numbered dice, including sides 0, are ordinary;
    // Fudge, a custom die, a text table and a fixed text are not.
    const Case cases[] = {
        {"4d6", true}, {"3d0+2", true}, {"2dF", false}, {"Shadowrun", false}, {"Coin", false}, {"[[1d6]] gold", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        DiceRoll roll;
        ASSERT_TRUE(roll.Parse(c.text));
        EXPECT_EQ(TakesDropClause(roll), c.ordinary);
        EXPECT_EQ(HasProbability(roll), c.ordinary);
    }
}

TEST_F(RollFieldsTest, SavedRollRestoresTheFieldsThatRebuildIt)
{
    struct Case
    {
        const char* entry;
        RollFields fields;
        const char* label; // what the restored fields build again
    };
    // Fields are written in member order: sides, dice count, modifier, rolls, drop enabled, low,
    // high, drop count. Restore overwrites each member, so the starting drop text of "1" becomes
    // "0" where the entry has no drop. An entry without "N of", or with "0 of", gives rolls "1",
    // and a custom die without a count restores 0 dice.
    const Case cases[] = {
        {"3 of 4d6+1 drop low 1", {"6", 4, "1", "3", true, true, false, "1"}, "3 of 4d6+1 drop low 1"},
        {"2 of 4d8-2 drop high 2", {"8", 4, "-2", "2", true, false, true, "2"}, "2 of 4d8-2 drop high 2"},
        {"2d8", {"8", 2, "0", "1", false, false, false, "0"}, "1 of 2d8"},
        {"0 of 2d8", {"8", 2, "0", "1", false, false, false, "0"}, "1 of 2d8"},
        {"1 of 4dF", {"Fudge", 4, "0", "1", false, false, false, "0"}, "1 of 4dF"},
        {"5 of 3d7", {"7", 3, "0", "5", false, false, false, "0"}, "5 of 3d7"},
        {"2 of Shadowrun", {"Shadowrun", 0, "0", "2", false, false, false, "0"}, "2 of 0dShadowrun"},
        {"4 of Coin", {"Coin", 0, "0", "4", false, false, false, "0"}, "4 of Coin"},
        {"1 of 10000d4+10000", {"4", 10000, "10000", "1", false, false, false, "0"}, "1 of 10000d4+10000"},
        // More dice dropped than rolled drops them all, as the roll text does
        // wherever it is rolled: the fields show the dice actually dropped.
        {"1 of 3d6+2 drop low 5", {"6", 3, "2", "1", true, true, false, "3"}, "1 of 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        RollFields fields = FourD6DropLow();
        ASSERT_TRUE(fields.Restore(c.entry));
        ExpectSameFields(fields, c.fields);

        Count rolls = 0;
        const DiceRoll roll = fields.BuildRoll(rolls);
        // In the last case 3 dice with 5 dropped leave only the modifier, so the label is "1 of
        // 2".
        EXPECT_EQ(FormatRollLabel(rolls, roll.Format()), c.label);
    }
}

// A roll of no dice shows as its modifier alone ("1 of 6"), which reads back
// as another roll or none; what is kept in the list reads back to itself.
TEST_F(RollFieldsTest, SavedRollOfNoDiceReadsBackTheSame)
{
    struct Case
    {
        RollFields fields;
        const char* label;
        const char* entry;
    };
    // In the fifth case 2d6 dropping 2 keeps no dice, so it is labelled "2 of 3" like a roll of no
    // dice and saved as "2 of 0d6+3". Where dice remain, as in 4d6 drop low 1, the label and the
    // entry are the same.
    const Case cases[] = {
        {{"6", 0, "6", "1", false, false, false, "0"}, "1 of 6", "1 of 0d6+6"},
        {{"4", 0, "7", "3", false, false, false, "0"}, "3 of 7", "3 of 0d4+7"},
        {{"8", 0, "-2", "1", false, false, false, "0"}, "1 of -2", "1 of 0d8-2"},
        {{"10", 0, "0", "1", false, false, false, "0"}, "1 of 0", "1 of 0d10"},
        {{"6", 2, "3", "2", true, true, false, "2"}, "2 of 3", "2 of 0d6+3"},
        {{"6", 4, "1", "3", true, true, false, "1"}, "3 of 4d6+1 drop low 1", "3 of 4d6+1 drop low 1"},
        {{"Fudge", 0, "2", "1", false, false, false, "0"}, "1 of 0dF+2", "1 of 0dF+2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        Count rolls = 0;
        const DiceRoll roll = c.fields.BuildRoll(rolls);
        const wxString label = FormatRollLabel(rolls, roll.Format());
        EXPECT_EQ(label, c.label);
        // SavedRollEntry writes the dice count and sides even when the count is zero, so the entry
        // names a dice type Restore can find, which the label does not.
        const wxString entry = SavedRollEntry(label, roll);
        EXPECT_EQ(entry, c.entry);

        RollFields restored = FourD6DropLow();
        ASSERT_TRUE(restored.Restore(entry));
        Count restoredRolls = 0;
        const DiceRoll again = restored.BuildRoll(restoredRolls);
        EXPECT_EQ(FormatRollLabel(restoredRolls, again.Format()), label);
        EXPECT_EQ(SavedRollEntry(label, again), entry);
        // The rolled values are compared only where entry and label differ: with no dice both
        // rolls give the modifier, so they are equal without seeding.
        if (entry != label)
        {
            EXPECT_EQ(again.Roll(), roll.Roll()) << "a roll of no dice rolls its modifier";
        }
    }
}

TEST_F(RollFieldsTest, EntryThatIsNoRollTheFieldsCanShowChangesNothing)
{
    // A fixed text has no dice type to name: taken, it would become "0".
    for (const char* entry : {"hello", "", "3 of ", "3 of hello", "d6", "You find [[1d6]] gold", "2 of [[Coin]]"})
    {
        SCOPED_TRACE(entry);
        RollFields fields = FourD6DropLow();
        // Restore refuses a bare "d6", an empty or count-only text, a word, a fixed text and a
        // bracketed table, and it returns false without changing any field.
        EXPECT_FALSE(fields.Restore(entry));
        ExpectSameFields(fields, FourD6DropLow());
    }
}
