// Dice that roll one another without end must still give a result: the
// rolling depth is bounded, and rolling works normally again afterwards.

#include "CoreTestSupport.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/RollBudget.h"
#include "core/dice/RollDepthGuard.h"

namespace
{
// A roll of count dice of a custom die, as a base roll naming it would be.
DiceRoll RollOf(const RefPtr<CustomDice>& die, int32_t count)
{
    DiceRoll roll;
    roll.sides = -1;
    roll.count = count;
    roll.customDie = die;
    return roll;
}

class RollDepthGuardTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        std::srand(7);
    }

    // After a runaway roll was cut short, a die that always shows 5 must show 5.
    static void ExpectRollingRecovered()
    {
        RefPtr<CustomDice> five = NewDie("Five");
        five->AddSlot(1, 5, RefPtr<CustomDice>());
        EXPECT_EQ(five->Roll(), 5);
        RefPtr<CustomDice> table = NewDie("Word");
        table->textTable = true;
        table->AddTextSlot(1, "word", RefPtr<CustomDice>());
        EXPECT_EQ(table->RollText(), "word");
    }
};
} // namespace

TEST_F(RollDepthGuardTest, DieNestingItselfOnEveryFace)
{
    RefPtr<CustomDice> loop = NewDie("Loop");
    loop->AddSlot(1, 1, loop);
    const long result = loop->Roll();
    EXPECT_GT(result, 0);
    EXPECT_LE(result, RollDepthGuard::kMaxRollDepth);
    ExpectRollingRecovered();
}

TEST_F(RollDepthGuardTest, TwoDiceNestingEachOther)
{
    RefPtr<CustomDice> a = NewDie("A");
    RefPtr<CustomDice> b = NewDie("B");
    a->AddSlot(1, 1, b);
    b->AddSlot(1, 2, a);
    const long result = a->Roll();
    EXPECT_GT(result, 0);
    EXPECT_LE(result, 2 * RollDepthGuard::kMaxRollDepth);
    ExpectRollingRecovered();

    // Break the cycle so the two dice can be freed.
    a->slots.clear();
}

TEST_F(RollDepthGuardTest, BaseRollsNamingEachOther)
{
    RefPtr<CustomDice> a = NewDie("A", 6);
    RefPtr<CustomDice> b = NewDie("B", 6);
    a->AddSlot(1, 1, RefPtr<CustomDice>());
    b->AddSlot(1, 1, RefPtr<CustomDice>());
    a->SetBaseRoll(RollOf(b, 1));
    b->SetBaseRoll(RollOf(a, 1));
    const long result = a->Roll();
    EXPECT_GE(result, 0);
    EXPECT_LE(result, 1);
    ExpectRollingRecovered();
    a->ClearBaseRoll();
}

// Each roll of A rolls B a thousand times and each of those rolls A a thousand
// times: cut short at the depth bound it would still roll 1000^64 dice. The
// work budget sees that before a die is rolled.
TEST_F(RollDepthGuardTest, FanOutCycleOfBaseRolls)
{
    RefPtr<CustomDice> a = NewDie("A");
    RefPtr<CustomDice> b = NewDie("B");
    a->AddSlot(1, 1, RefPtr<CustomDice>());
    b->AddSlot(1, 1, RefPtr<CustomDice>());
    a->SetBaseRoll(RollOf(b, 1000));
    b->SetBaseRoll(RollOf(a, 1000));
    EXPECT_THROW(a->Roll(), RollBudgetExceeded);
    ExpectRollingRecovered();
    a->ClearBaseRoll();
}

TEST_F(RollDepthGuardTest, TableWhoseEntryRollsTheTableItself)
{
    RefPtr<CustomDice> table = NewDie("T");
    table->textTable = true;
    table->AddTextSlot(1, "x[[T]]", RefPtr<CustomDice>());
    Registry().Add(table);

    const wxString text = table->RollText();
    EXPECT_LE(text.length(), size_t(RollDepthGuard::kMaxRollDepth));
    EXPECT_EQ(text.find_first_not_of('x'), wxString::npos) << text;
    ExpectRollingRecovered();
}

// The bound cuts the roll that ran away, not the rolls beside it in a text:
// each embedded roll of the text typed is a roll of its own.
TEST_F(RollDepthGuardTest, RunawayRollInATextLeavesTheOtherRollsWhole)
{
    RefPtr<CustomDice> a = NewDie("A");
    RefPtr<CustomDice> b = NewDie("B");
    a->SetName("A");
    b->SetName("B");
    a->AddSlot(1, 1, b);
    b->AddSlot(1, 2, a);
    RefPtr<CustomDice> five = NewDie("Five");
    five->SetName("V");
    five->AddSlot(1, 5, RefPtr<CustomDice>());
    Registry().Add(a);
    Registry().Add(b);
    Registry().Add(five);

    struct Case
    {
        const char* text;
        const char* expected; // with the runaway total as "*"
    };
    const Case cases[] = {
        {"[[1dA]] then [[1d1]] then [[1dV]]", "* then 1 then 5"},
        {"[[1dA]][[1dA]] [[2dV]]", "** 10"},
        {"[[1dV]] [[1dA]] [[1dV]]", "5 * 5"},
    };
    // A's chain adds 1 and 2 in turn until the bound cuts it.
    const wxString runaway = Registry().ExpandText("[[1dA]]");
    EXPECT_GT(wxAtol(runaway), RollDepthGuard::kMaxRollDepth / 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        wxString expected = c.expected;
        expected.Replace("*", runaway);
        EXPECT_EQ(Registry().ExpandText(c.text), expected);
    }
    ExpectRollingRecovered();
    a->slots.clear();
}
