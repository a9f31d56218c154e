#include "CoreTestSupport.h"

#include "core/dice/DiceRoll.h"
#include "core/text/NumberText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <set>
#include <stdexcept>
#include <vector>
#include <wx/regex.h>

namespace
{
struct ParseCase
{
    const char* text;
    bool ok;
    int32_t sides;
    int32_t count;
    int32_t modifier;
    int32_t dropCount;
    bool dropHigh;
};

// Ordinary dice forms. Parsed into a fresh record each, so dropHigh is false
// unless the text says "high".
const ParseCase kOrdinaryCases[] = {
    {"3d6", true, 6, 3, 0, 0, false},
    {"   3d6", true, 6, 3, 0, 0, false},
    {"3 d6", true, 6, 3, 0, 0, false},
    {"3d6   ", true, 6, 3, 0, 0, false},
    {"1d20", true, 20, 1, 0, 0, false},
    {"0d6", true, 6, 0, 0, 0, false},
    {"3d0", true, 0, 3, 0, 0, false},
    {"-2d6", true, 6, -2, 0, 0, false},
    // The count and the sides must both be numbers, with a lower-case d between.
    {"d6", false, 0, 0, 0, 0, false},
    {"3D6", false, 0, 0, 0, 0, false},
    {"3d", false, 0, 0, 0, 0, false},
    {"3d+2", false, 0, 0, 0, 0, false},
    {"3 d 6", false, 0, 0, 0, 0, false},
    {"3dx", false, 0, 0, 0, 0, false},
    {"3d6x", false, 0, 0, 0, 0, false},
    {"x3d6", false, 0, 0, 0, 0, false},
    {"", false, 0, 0, 0, 0, false},
    {"six", false, 0, 0, 0, 0, false},
    // Modifiers: the sign may stand apart from the number.
    {"2d6 + 3", true, 6, 2, 3, 0, false},
    {"2d6+3", true, 6, 2, 3, 0, false},
    {"2d6 +3", true, 6, 2, 3, 0, false},
    {"2d6\t+\t3", true, 6, 2, 3, 0, false},
    {"2d6-3", true, 6, 2, -3, 0, false},
    {"2d6 - 3", true, 6, 2, -3, 0, false},
    {"2d6 +-3", true, 6, 2, -3, 0, false},
    // A modifier that does not read is no failure; it stays 0.
    {"2d6 --3", true, 6, 2, 0, 0, false},
    {"2d6 +x", true, 6, 2, 0, 0, false},
    {"2d6 -", true, 6, 2, 0, 0, false},
    // Drop clauses.
    {"4d6 drop low 1", true, 6, 4, 0, 1, false},
    {"4d6 DROP HIGH 1", true, 6, 4, 0, 1, true},
    {"4d6+1 drop high 1", true, 6, 4, 1, 1, true},
    {"4d6 + 2 drop High 2 and more", true, 6, 4, 2, 2, true},
    {"3d6 drop low 3", true, 6, 3, 0, 3, false},
    {"4d6 drop middle 1", true, 6, 4, 0, 0, false},
    {"4d6 drop low", true, 6, 4, 0, 0, false},
    {"4d6 drop low x", true, 6, 4, 0, 0, false},
    {"4d6 drop high x", true, 6, 4, 0, 0, true},
    // Anything else where the modifier or "drop" belongs is ignored, and so is
    // a modifier after the drop clause.
    {"4d6 2", true, 6, 4, 0, 0, false},
    {"4d6 drop low 1 +3", true, 6, 4, 0, 1, false},
};

void ExpectParsed(const ParseCase& c)
{
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
    DiceRoll roll;
    EXPECT_EQ(roll.Parse(c.text), c.ok);
    EXPECT_EQ(roll.sides, c.sides);
    EXPECT_EQ(roll.count, c.count);
    EXPECT_EQ(roll.modifier, c.modifier);
    EXPECT_EQ(roll.dropCount, c.dropCount);
    EXPECT_EQ(roll.dropHigh, c.dropHigh);
    EXPECT_FALSE(roll.customDie);
    EXPECT_TRUE(roll.text.empty());
}


DiceRoll Make(int32_t sides, int32_t count, int32_t modifier = 0, int32_t dropCount = 0, bool dropHigh = false)
{
    DiceRoll roll;
    roll.sides = sides;
    roll.count = count;
    roll.modifier = modifier;
    roll.dropCount = dropCount;
    roll.dropHigh = dropHigh;
    return roll;
}

// A registered text table with one entry per text, each of chance 1.
RefPtr<CustomDice> AddTable(const wxString& longName, const wxString& name, std::initializer_list<const char*> texts)
{
    RefPtr<CustomDice> table = NewDie(longName);
    table->SetName(name);
    table->textTable = true;
    for (const char* text : texts)
        table->AddTextSlot(1, text, RefPtr<CustomDice>());
    CustomDiceManager::Get().Add(table);
    return table;
}

int64_t Sum(const int64_t* begin, const int64_t* end)
{
    return std::accumulate(begin, end, int64_t(0));
}

class DiceRollTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        std::srand(20240501);
    }
};
} // namespace

TEST_F(DiceRollTest, ParsesOrdinaryDiceForms)
{
    for (const ParseCase& c : kOrdinaryCases)
        ExpectParsed(c);

    // The standard sizes are plain dice in the registry and must read the same.
    Registry().CreateDefaults();
    SCOPED_TRACE("with the built-in dice registered");
    for (const ParseCase& c : kOrdinaryCases)
        ExpectParsed(c);
}

TEST_F(DiceRollTest, ParseFailureKeepsDirectionDieAndText)
{
    Registry().CreateDefaults();
    DiceRoll roll = Parsed("4dF");
    roll.text = "kept";
    roll.dropHigh = true;
    roll.modifier = 5;
    const RefPtr<CustomDice> die = roll.customDie;

    EXPECT_FALSE(roll.Parse("3dx"));
    EXPECT_EQ(roll.sides, 0);
    EXPECT_EQ(roll.count, 0);
    EXPECT_EQ(roll.modifier, 0);
    EXPECT_TRUE(roll.dropHigh);
    EXPECT_EQ(roll.customDie, die);
    EXPECT_EQ(roll.text, "kept");

    // Only "high" or "low", or naming a registered die (which resets the
    // record), changes the direction.
    ASSERT_TRUE(roll.Parse("4d7"));
    EXPECT_TRUE(roll.dropHigh);
    EXPECT_FALSE(roll.customDie);
    EXPECT_TRUE(roll.text.empty());
}

TEST_F(DiceRollTest, ParsesCustomDiceByName)
{
    Registry().CreateDefaults();
    const RefPtr<CustomDice> fudge = Registry().FindById(8);
    const RefPtr<CustomDice> shadowrun = Registry().FindById(7);
    struct Case
    {
        const char* text;
        int32_t count;
        int32_t modifier;
        const RefPtr<CustomDice>& die;
    };
    const Case cases[] = {
        {"4dF", 4, 0, fudge},
        {"4df+1", 4, 1, fudge},
        // Custom-die rolls have no drop clause.
        {"4dF drop low 1", 4, 0, fudge},
        {"4dF + 2 drop high 1", 4, 2, fudge},
        {"2dShadowrun", 2, 0, shadowrun},
        // A whole text equal to a name is a roll of that die with no dice.
        {"fudge", 0, 0, fudge},
        {"F", 0, 0, fudge},
        {"SHADOWRUN", 0, 0, shadowrun},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        DiceRoll roll;
        roll.dropHigh = true;
        roll.text = "old";
        ASSERT_TRUE(roll.Parse(c.text));
        EXPECT_EQ(roll.sides, -1);
        EXPECT_EQ(roll.count, c.count);
        EXPECT_EQ(roll.modifier, c.modifier);
        EXPECT_EQ(roll.dropCount, 0);
        EXPECT_EQ(roll.customDie, c.die);
        EXPECT_TRUE(roll.text.empty());
    }

    // Names are matched whole, with no trimming.
    DiceRoll roll;
    EXPECT_FALSE(roll.Parse("Fudge "));
    // A custom roll of a count-0 die rolls to its modifier.
    EXPECT_EQ(Parsed("fudge").Roll(), 0);
}

TEST_F(DiceRollTest, RegisteredNamesTakePrecedenceOverTheDiceForm)
{
    // A die named "6" decides what "3d6" means.
    RefPtr<CustomDice> odd = NewDie("6", 6);
    odd->modifier = 1;
    Registry().Add(odd);
    DiceRoll roll = Parsed("3d6+2 drop low 1");
    EXPECT_EQ(roll.sides, -1);
    EXPECT_EQ(roll.customDie, odd);
    EXPECT_EQ(roll.count, 3);
    EXPECT_EQ(roll.modifier, 2);
    EXPECT_EQ(roll.dropCount, 0);

    // And a die whose long name is "3d6" takes that text away altogether.
    RefPtr<CustomDice> named = NewDie("3d6", 2);
    named->SetName("T");
    Registry().Add(named);
    roll = Parsed("3D6");
    EXPECT_EQ(roll.customDie, named);
    EXPECT_EQ(roll.count, 0);

    // A plain range of numbers becomes an ordinary die of that many sides.
    Registry().Add(NewDie("Seven", 7));
    roll = Parsed("2dseven drop high 1");
    EXPECT_EQ(roll.sides, 7);
    EXPECT_FALSE(roll.customDie);
    EXPECT_EQ(roll.dropCount, 1);
    EXPECT_TRUE(roll.dropHigh);
}

TEST_F(DiceRollTest, FixedTexts)
{
    for (const char* text : {"You find [[2d6]] coins", "[[", "3d6 [[x", "[[a[[b]]"})
    {
        SCOPED_TRACE(text);
        DiceRoll roll = Parsed("4d6 drop high 1");
        ASSERT_TRUE(roll.Parse(text));
        EXPECT_EQ(roll.sides, -1);
        EXPECT_EQ(roll.count, 0);
        EXPECT_EQ(roll.modifier, 0);
        EXPECT_EQ(roll.dropCount, 0);
        EXPECT_TRUE(roll.dropHigh); // untouched
        EXPECT_FALSE(roll.customDie);
        EXPECT_EQ(roll.text, text);
        EXPECT_EQ(roll.Format(), text);
        EXPECT_TRUE(roll.IsTextRoll());
    }
}

TEST_F(DiceRollTest, Formats)
{
    Registry().CreateDefaults();
    const RefPtr<CustomDice> treasure = AddTable("Treasure", "T", {"gold"});

    DiceRoll fudge = Make(-1, 4, 1, 1);
    fudge.customDie = Registry().FindByName("F");
    DiceRoll fudgeDown = Make(-1, 2, -3);
    fudgeDown.customDie = fudge.customDie;
    DiceRoll table = Make(-1, 3, 2);
    table.customDie = treasure;
    DiceRoll fixed = Make(-1, 0);
    fixed.text = "You find [[2d6]] coins";

    struct Case
    {
        DiceRoll roll;
        const char* text;
    };
    const Case cases[] = {
        {Make(6, 4), "4d6"},
        {Make(6, 4, 1, 1), "4d6+1 drop low 1"},
        {Make(6, 4, -2, 2, true), "4d6-2 drop high 2"},
        {Make(20, 1, 0, -1, true), "1d20"},
        // No die counts: only the modifier is left.
        {Make(6, 3, 0, 3), "0"},
        {Make(6, 3, 5, 4, true), "5"},
        {Make(0, 3, -3), "-3"},
        {Make(6, 0), "0"},
        {Make(6, -2, 7), "7"},
        // A drop count below 0 drops nothing and does not make dice of none.
        {Make(6, 0, 0, -2), "0"},
        {Make(6, -1, 4, -3, true), "4"},
        {Make(6, 2, 0, -3, true), "2d6"},
        // Custom dice: short name, modifier, never a drop clause; text tables by long name.
        {fudge, "4dF+1"},
        {fudgeDown, "2dF-3"},
        {table, "Treasure"},
        {fixed, "You find [[2d6]] coins"},
        {Make(-1, 3, 4), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.roll.Format(), c.text);
}

// Whatever Format writes, Parse reads back.
TEST_F(DiceRollTest, FormatAndParseAgree)
{
    for (bool withDefaults : {false, true})
    {
        if (withDefaults)
            Registry().CreateDefaults();
        for (const ParseCase& c : kOrdinaryCases)
        {
            if (!c.ok || c.sides <= 0 || c.count <= c.dropCount)
                continue;
            SCOPED_TRACE(c.text);
            DiceRoll original;
            ASSERT_TRUE(original.Parse(c.text));
            DiceRoll again;
            ASSERT_TRUE(again.Parse(original.Format()));
            EXPECT_EQ(again.sides, original.sides);
            EXPECT_EQ(again.count, original.count);
            EXPECT_EQ(again.modifier, original.modifier);
            EXPECT_EQ(again.dropCount, original.dropCount);
            if (original.dropCount > 0)
            {
                EXPECT_EQ(again.dropHigh, original.dropHigh);
            }
        }
    }

    const RefPtr<CustomDice> table = AddTable("Wandering monsters", "W", {"orc"});
    for (const char* text : {"4dF-2", "3dShadowrun+1", "0dF", "wandering MONSTERS", "Hello [[1d4]] world"})
    {
        SCOPED_TRACE(text);
        const DiceRoll original = Parsed(text);
        const DiceRoll again = Parsed(original.Format());
        EXPECT_EQ(again.sides, original.sides);
        EXPECT_EQ(again.count, original.count);
        EXPECT_EQ(again.modifier, original.modifier);
        EXPECT_EQ(again.customDie, original.customDie);
        EXPECT_EQ(again.text, original.text);
    }
}

TEST_F(DiceRollTest, OrdinaryDiceStayInRangeAndReachEveryFace)
{
    for (int32_t sides : {1, 2, 6, 20})
    {
        SCOPED_TRACE(sides);
        const DiceRoll roll = Make(sides, 1);
        std::set<int32_t> seen;
        for (int i = 0; i < 50 * sides; ++i)
        {
            const int64_t value = roll.Roll();
            ASSERT_GE(value, 1);
            ASSERT_LE(value, sides);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), size_t(sides));
    }

    const DiceRoll roll = Parsed("3d6+2");
    std::set<int32_t> totals;
    for (int i = 0; i < 3000; ++i)
    {
        int64_t results[3];
        const int64_t total = roll.Roll(results);
        ASSERT_TRUE(std::is_sorted(results, results + 3));
        ASSERT_GE(results[0], 1);
        ASSERT_LE(results[2], 6);
        ASSERT_EQ(total, 2 + Sum(results, results + 3));
        totals.insert(total);
    }
    EXPECT_EQ(*totals.begin(), 5);
    EXPECT_EQ(*totals.rbegin(), 20);
    EXPECT_EQ(totals.size(), 16u);

    // Many dice of few sides are sorted by tallying faces: the same promise.
    const DiceRoll many = Parsed("600d6 drop high 100");
    std::vector<int64_t> results(600);
    const int64_t total = many.Roll(results.data());
    EXPECT_TRUE(std::is_sorted(results.begin(), results.end()));
    EXPECT_EQ(results.front(), 1);
    EXPECT_EQ(results.back(), 6);
    EXPECT_EQ(std::set<int64_t>(results.begin(), results.end()).size(), 6u);
    EXPECT_EQ(total, Sum(&results[0], &results[0] + 500));
}

// Ordinary dice are sorted, so dropping means leaving out the lowest or the
// highest values of the results.
TEST_F(DiceRollTest, DropClausesLeaveOutTheLowestOrHighest)
{
    struct Case
    {
        const char* text;
        int first; // the counted dice are results[first, last)
        int last;
    };
    const Case cases[] = {
        {"4d6 drop low 1", 1, 4},
        {"4d6+1 drop high 2", 0, 2},
        {"5d10-3 drop low 2", 2, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const DiceRoll roll = Parsed(c.text);
        std::vector<int64_t> results(roll.count);
        for (int i = 0; i < 500; ++i)
        {
            const int64_t total = roll.Roll(results.data());
            ASSERT_TRUE(std::is_sorted(results.begin(), results.end()));
            ASSERT_EQ(total, roll.modifier + Sum(&results[c.first], &results[0] + c.last));
        }
    }
}

TEST_F(DiceRollTest, RollsWithoutCountedDiceGiveTheModifier)
{
    for (const char* text : {"3d6+4 drop low 3", "3d6+4 drop high 5", "0d6+4", "-2d6+4", "3d0+4"})
    {
        SCOPED_TRACE(text);
        const DiceRoll roll = Parsed(text);
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(roll.Roll(), 4);
    }
    EXPECT_EQ(Make(-1, 3, 4).Roll(), 4); // neither a die nor a text
}

// Custom dice keep their rolling order, so the drop rule leaves out the
// first (or last) die rolled rather than the lowest (or highest).
TEST_F(DiceRollTest, CustomDiceDropByRollingOrder)
{
    Registry().CreateDefaults();
    DiceRoll roll = Parsed("4dF");
    roll.dropCount = 1;
    bool firstWasNotLowest = false;
    bool unsorted = false;
    for (int i = 0; i < 500; ++i)
    {
        int64_t results[4];
        roll.dropHigh = false;
        const int64_t low = roll.Roll(results);
        ASSERT_EQ(low, Sum(results + 1, results + 4));
        firstWasNotLowest |= results[0] > *std::min_element(results + 1, results + 4);
        unsorted |= !std::is_sorted(results, results + 4);

        roll.dropHigh = true;
        const int64_t high = roll.Roll(results);
        ASSERT_EQ(high, Sum(results, results + 3));
    }
    EXPECT_TRUE(firstWasNotLowest);
    EXPECT_TRUE(unsorted);

    std::set<int32_t> totals;
    const DiceRoll plain = Parsed("4dF");
    for (int i = 0; i < 2000; ++i)
        totals.insert(plain.Roll());
    EXPECT_EQ(*totals.begin(), -4);
    EXPECT_EQ(*totals.rbegin(), 4);
    EXPECT_EQ(totals.size(), 9u);
}

TEST_F(DiceRollTest, RollSplitSeparatesKeptAndDroppedDice)
{
    for (bool high : {false, true})
    {
        SCOPED_TRACE(high ? "drop high" : "drop low");
        const DiceRoll roll = Parsed(high ? "5d6+1 drop high 2" : "5d6+1 drop low 2");
        for (int i = 0; i < 200; ++i)
        {
            int64_t keptValues[5] = {0};
            int64_t droppedValues[5] = {0};
            int64_t* kept = keptValues;
            int64_t* dropped = droppedValues;
            const int64_t total = roll.RollSplit(kept, dropped);
            ASSERT_EQ(kept - keptValues, 3);
            ASSERT_EQ(dropped - droppedValues, 2);
            ASSERT_EQ(total, 1 + Sum(keptValues, kept));
            ASSERT_TRUE(std::is_sorted(keptValues, kept));
            ASSERT_TRUE(std::is_sorted(droppedValues, dropped));
            if (high)
                ASSERT_GE(droppedValues[0], keptValues[2]);
            else
                ASSERT_LE(droppedValues[1], keptValues[0]);
        }
    }
}

// Passing one cursor as both outputs lists every die in position order.
TEST_F(DiceRollTest, RollSplitThroughOneCursorKeepsPositionOrder)
{
    Registry().CreateDefaults();
    const DiceRoll ordinary = Parsed("5d6 drop low 2");
    DiceRoll custom = Parsed("4dF+1");
    custom.dropCount = 1;
    for (int i = 0; i < 200; ++i)
    {
        int64_t values[5];
        int64_t* cursor = values;
        const int64_t total = ordinary.RollSplit(cursor, cursor);
        ASSERT_EQ(cursor - values, 5);
        ASSERT_TRUE(std::is_sorted(values, values + 5));
        ASSERT_EQ(total, Sum(values + 2, values + 5));

        cursor = values;
        const int64_t customTotal = custom.RollSplit(cursor, cursor);
        ASSERT_EQ(cursor - values, 4);
        ASSERT_EQ(customTotal, 1 + Sum(values + 1, values + 4)); // the first die rolled is left out
    }

    // No dice: nothing is written and the total is the modifier.
    const DiceRoll none = Parsed("0d6+3");
    int64_t* kept = nullptr;
    int64_t* dropped = nullptr;
    EXPECT_EQ(none.RollSplit(kept, dropped), 3);
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(dropped, nullptr);
}

TEST_F(DiceRollTest, TextRolls)
{
    Registry().CreateDefaults();
    AddTable("Treasure", "T", {"gold"});

    wxRegEx coins("^You find ([0-9]+) coins$");
    ASSERT_TRUE(coins.IsValid());
    const DiceRoll fixed = Parsed("You find [[2d6]] coins");
    std::set<long> totals;
    for (int i = 0; i < 500; ++i)
    {
        const wxString text = fixed.RollText();
        ASSERT_TRUE(coins.Matches(text)) << text;
        long total = 0;
        ASSERT_TRUE(coins.GetMatch(text, 1).ToLong(&total));
        ASSERT_GE(total, 2);
        ASSERT_LE(total, 12);
        totals.insert(total);
    }
    EXPECT_EQ(totals.size(), 11u);

    EXPECT_EQ(Parsed("treasure").RollText(), "gold");
    EXPECT_EQ(Parsed("3dT").RollText(), "gold");
    EXPECT_EQ(Parsed("3d6").RollText(), "");

    // Rolling the wrong kind of die fails with the die's own errors.
    EXPECT_THROW_MSG(Parsed("2dT").Roll(), std::runtime_error, "Invalid integer roll on text table");
    EXPECT_THROW_MSG(Parsed("2dF").RollText(), std::runtime_error, "Invalid table roll on integer die");
}

TEST_F(DiceRollTest, DiceTypeNameAndTextRollKind)
{
    Registry().CreateDefaults();
    AddTable("Treasure", "T", {"gold"});
    struct Case
    {
        const char* text;
        const char* sidesText;
        bool textRoll;
    };
    const Case cases[] = {
        {"3d6", "6", false},
        {"3d0+2", "0", false},
        {"4dF", "Fudge", false},
        {"shadowrun", "Shadowrun", false},
        {"Treasure", "Treasure", true},
        {"2dT", "Treasure", true},
        {"A [[1d6]]", "0", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const DiceRoll roll = Parsed(c.text);
        EXPECT_EQ(roll.SidesText(), c.sidesText);
        EXPECT_EQ(roll.IsTextRoll(), c.textRoll);
    }
    EXPECT_EQ(DiceRoll().SidesText(), "0");
    EXPECT_FALSE(DiceRoll().IsTextRoll());
}

TEST_F(DiceRollTest, CopiesShareTheCustomDie)
{
    Registry().CreateDefaults();
    const RefPtr<CustomDice> fudge = Registry().FindByName("F");
    const int before = fudge->GetRefCount();
    {
        DiceRoll roll = Parsed("4dF");
        EXPECT_EQ(fudge->GetRefCount(), before + 1);
        DiceRoll copy(roll);
        EXPECT_EQ(fudge->GetRefCount(), before + 2);
        DiceRoll& alias = copy;
        copy = alias;
        EXPECT_EQ(fudge->GetRefCount(), before + 2);
        copy = DiceRoll();
        EXPECT_EQ(fudge->GetRefCount(), before + 1);
    }
    EXPECT_EQ(fudge->GetRefCount(), before);
}

TEST(DiceRollParseLongTest, ReadsNumbersTheWayRollTextsWriteThem)
{
    struct Case
    {
        const char* text;
        bool ok;
        long value;
    };
    const Case cases[] = {
        {"12", true, 12},
        {"  12", true, 12},
        {"12  ", true, 12},
        {"12 x", true, 12},
        {"12\tx", true, 12},
        {"-7", true, -7},
        {"+7", true, 7},
        {"99999999999", true, INT32_MAX},
        {"-99999999999", true, INT32_MIN},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"12x", false, 0},
        {"0x10", false, 0},
        {"x", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        int32_t value = 0;
        EXPECT_EQ(ParseLong(c.text, value), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(value, c.value);
        }
    }
}

// Only spaces and tabs are trimmed from the sides token; a carriage return
// left at the end of a line stays in it, so the token names no die.
TEST_F(DiceRollTest, SidesTokenIsTrimmedOfSpacesAndTabsOnly)
{
    Registry().CreateDefaults();
    const RefPtr<CustomDice> fudge = Registry().FindByName("F");
    struct Case
    {
        const char* text;
        bool ok;
        int32_t sides;
        int32_t modifier;
    };
    const Case cases[] = {
        {"3dF\t", true, -1, 0},
        {"3dF\t+1", true, -1, 1},
        {"3dF\r", false, 0, 0},
        {"3dF\r\n", false, 0, 0},
        {"3dF\n+1", false, 0, 0},
        // A number may be followed by any white space, as ParseLong reads it.
        {"3d6\r", true, 6, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        DiceRoll roll;
        EXPECT_EQ(roll.Parse(c.text), c.ok);
        EXPECT_EQ(roll.sides, c.sides);
        EXPECT_EQ(roll.modifier, c.modifier);
        EXPECT_EQ(roll.customDie, c.sides < 0 ? fudge : RefPtr<CustomDice>());
    }
}

// 5000 dice of a million sides add up to about 2.5 x 10^9, past 32 bits.
TEST_F(DiceRollTest, TotalsAreExactBeyond32Bits)
{
    for (const char* text : {"5000d1000000", "5001d1000000+7 drop low 1", "5001d1000000 drop high 1"})
    {
        SCOPED_TRACE(text);
        const DiceRoll roll = Parsed(text);
        std::vector<int64_t> results(roll.count);
        const int64_t total = roll.Roll(results.data());
        EXPECT_GT(total, INT32_MAX);
        const int first = roll.dropCount > 0 && !roll.dropHigh ? 1 : 0;
        EXPECT_EQ(total, roll.modifier + Sum(&results[first], &results[first] + 5000));
    }
}

// A roll allocates only what it needs: nothing when every die counts and
// nobody wants to see them, a tally of faces for many dice of few sides.
// Fifteen million dice would want 60 MB or more for a buffer of values.
TEST_F(DiceRollTest, RollsWithoutResultsNeedNoBufferOfDice)
{
    for (const char* text : {"15000000d1000", "15000000d6 drop high 1", "15000000d6+2 drop low 14999999"})
    {
        SCOPED_TRACE(text);
        const DiceRoll roll = Parsed(text);
        AddressSpaceLimit limit(50u << 20);
        ASSERT_TRUE(limit.IsOk());
        const int64_t total = roll.Roll();
        const int64_t counted = roll.count - roll.dropCount;
        EXPECT_GE(total, roll.modifier + counted);
        EXPECT_LE(total, roll.modifier + counted * roll.sides);
    }
}

// However a roll is rolled (summed on the fly, tallied, partitioned or
// sorted), the same dice give the same total: the dice that count.
TEST_F(DiceRollTest, EveryWayOfRollingGivesTheSameTotal)
{
    for (const char* text : {"2000d6+1", "2000d6 drop low 5", "2000d6 drop high 1999", "300d1000000 drop low 3",
                             "300d1000000-4 drop high 299", "3d1000 drop low 1", "5d6 drop high 9"})
    {
        SCOPED_TRACE(text);
        const DiceRoll roll = Parsed(text);
        for (unsigned seed = 1; seed <= 5; ++seed)
        {
            std::srand(seed);
            const int64_t total = roll.Roll();
            std::srand(seed);
            std::vector<int64_t> results(roll.count);
            ASSERT_EQ(roll.Roll(results.data()), total);
            ASSERT_TRUE(std::is_sorted(results.begin(), results.end()));
            int64_t counted = roll.modifier;
            for (int32_t i = 0; i < roll.count; ++i)
                if (roll.Counts(i))
                    counted += results[i];
            ASSERT_EQ(total, counted);
            std::srand(seed);
            int64_t* cursor = results.data();
            ASSERT_EQ(roll.RollSplit(cursor, cursor), total);
        }
    }
}
