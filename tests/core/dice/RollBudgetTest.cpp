// One command's rolling work is bounded: every die rolled costs a unit, and a
// command that would roll more than the budget ends with a message, before
// it rolls or allocates anything when its least cost already shows it.

#include "CoreTestSupport.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/RollBudget.h"
#include "core/mainwindow/RollResults.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// Runs f, which must throw RollBudgetExceeded, and returns its message.
std::string BudgetMessageOf(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const RollBudgetExceeded& error)
    {
        return error.what();
    }
    ADD_FAILURE() << "the budget was not exceeded";
    return std::string();
}

class RollBudgetTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        Registry().CreateDefaults();
        std::srand(5);
    }

    // Registers dice C1 ... Clevels, each with one slot, C1's base roll
    // "1000d6" and every further one's "1000d" of the one before: rolling
    // the last die once rolls 1000^levels dice.
    RefPtr<CustomDice> Chain(int levels)
    {
        wxString below = "6";
        RefPtr<CustomDice> die;
        for (int level = 1; level <= levels; ++level)
        {
            die = NewDie(wxString::Format("C%d", level));
            die->AddSlot(1000000000, 1, RefPtr<CustomDice>());
            die->SetBaseRoll(Parsed("1000d" + below));
            Registry().Add(die);
            below = die->GetName();
        }
        return die;
    }
};
} // namespace

TEST_F(RollBudgetTest, MessageStatesTheLimit)
{
    EXPECT_EQ(RollBudgetExceeded(RollBudget::kDefaultLimit).what(),
              std::string("Rolling stopped: this command would roll more than 500,000,000 dice, the most one "
                          "command may roll. Roll fewer dice, or give custom dice smaller base rolls."));
}

// Four or five dice chained by base rolls of a thousand dice each ask for
// 10^12 dice and more; whichever way they are rolled, the roll ends with the
// message before a single die is rolled.
TEST_F(RollBudgetTest, ChainsOfBaseRollsEndBeforeRolling)
{
    for (int levels : {4, 5})
    {
        SCOPED_TRACE(levels);
        const RefPtr<CustomDice> top = Chain(levels);
        RefPtr<CustomDice> table = NewDie("Hoard");
        table->textTable = true;
        table->AddTextSlot(1, "[[1d" + top->GetName() + "]] coins", RefPtr<CustomDice>());

        struct Way
        {
            const char* what;
            std::function<void()> roll;
            int64_t spent; // before the chain is reached
        };
        const Way ways[] = {
            {"the die", [&] { top->Roll(); }, 0},
            {"a roll of it", [&] { Parsed("2d" + top->GetName()).Roll(); }, 0},
            // The characters of "You find " are written first, and paid for.
            {"a text", [&] { Registry().ExpandText("You find [[1d" + top->GetName() + "]] coins"); },
             9 * RollBudget::kUnitsPerCharacter},
            {"a table", [&] { table->RollText(); }, 2}, // the table's own roll and base die
            {"a command",
             [&] {
                 RollResults::Output out;
                 RollResults::Roll(Parsed("1d" + top->GetName()), 3, false, false, out);
             },
             0},
        };
        for (const Way& way : ways)
        {
            SCOPED_TRACE(way.what);
            RollBudget::Scope command;
            EXPECT_NE(BudgetMessageOf(way.roll).find("500,000,000"), std::string::npos);
            EXPECT_EQ(RollBudget::Spent(), way.spent);
        }
        for (int level = 1; level <= levels; ++level)
            Registry().Remove(Registry().FindByName(wxString::Format("C%d", level))->id);
    }

    // Two levels, a million dice, are well within the budget.
    EXPECT_EQ(Chain(2)->Roll(), 1);
}

// Every die rolled costs a unit: an ordinary die, a custom die's roll, and
// its built-in base die when it throws one. A base roll pays for its dice,
// and a text for every character it writes besides.
TEST_F(RollBudgetTest, EveryDieRolledCostsAUnit)
{
    RefPtr<CustomDice> based = NewDie("Based");
    based->AddSlot(100, 1, RefPtr<CustomDice>());
    based->SetBaseRoll(Parsed("3d6"));
    Registry().Add(based);
    RefPtr<CustomDice> bare = NewDie("Bare"); // no base die: the roll alone
    bare->modifier = 2;
    Registry().Add(bare);

    struct Case
    {
        const char* text;
        int64_t units;
    };
    const Case cases[] = {
        {"10d6", 10},    {"10d6 drop low 9", 10}, {"7d0", 0},    {"0d6+3", 0},        {"10dF", 20},
        {"5dBased", 20}, {"4dBare", 4},           {"fudge", 0},  {"[[2d6]] and [[3d4]]", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const DiceRoll roll = Parsed(c.text);
        RollBudget::Scope command;
        int64_t characters = 0;
        if (roll.IsTextRoll())
        {
            characters = static_cast<int64_t>(roll.RollText().length());
        }
        else
        {
            roll.Roll();
            EXPECT_EQ(roll.LeastWork(), c.units);
        }
        EXPECT_EQ(RollBudget::Spent(), c.units + characters * RollBudget::kUnitsPerCharacter);
    }
}

// The outermost scope sets the budget and the scopes inside it share it;
// without a scope every roll gets the default budget on its own.
TEST_F(RollBudgetTest, OutermostScopeSetsTheBudget)
{
    const DiceRoll sixty = Parsed("60d6");
    {
        RollBudget::Scope command(100);
        sixty.Roll();
        RollBudget::Scope inner(1000); // does not start afresh
        EXPECT_THROW(sixty.Roll(), RollBudgetExceeded);
        EXPECT_EQ(RollBudget::Spent(), 60);
        EXPECT_EQ(RollBudget::Limit(), 100);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(sixty.Roll());

    // A roll whose least cost is within the budget may still run it out.
    RefPtr<CustomDice> boom = NewDie("Boom");
    boom->AddSlot(1, 1, boom); // explodes every time, to the depth bound
    RollBudget::Scope command(100);
    EXPECT_THROW(boom->Roll(), RollBudgetExceeded);
}

// The check comes before the buffers: two billion dice must not first try
// to have 8 GB or more.
TEST_F(RollBudgetTest, HugeRollsAreRefusedBeforeAllocating)
{
    const DiceRoll huge = Parsed("2000000000d6");
    AddressSpaceLimit limit(100u << 20);
    ASSERT_TRUE(limit.IsOk());
    EXPECT_THROW(huge.Roll(), RollBudgetExceeded);
    int64_t* cursor = nullptr;
    EXPECT_THROW(huge.RollSplit(cursor, cursor), RollBudgetExceeded);
    RollResults::Output out;
    EXPECT_THROW(RollResults::Roll(huge, 1, false, false, out), RollBudgetExceeded);
    EXPECT_THROW(RollResults::Roll(Parsed("10000d6"), 60000, false, false, out), RollBudgetExceeded);
    EXPECT_TRUE(out.lines.empty());
}

// The most the main window asks for, 10000 rolls of 10000 ordinary dice,
// is within the budget.
TEST_F(RollBudgetTest, LargestWindowCommandCompletes)
{
    RollResults::Output out;
    RollResults::Roll(Parsed("10000d6"), 10000, false, false, out);
    ASSERT_EQ(out.lines.size(), 10000u);
    int64_t sum = 0;
    for (const std::string& line : out.lines)
        sum += std::stoll(line);
    EXPECT_EQ(out.sum, sum);
    EXPECT_GT(out.sum, 10000LL * 10000);
}

// A long command reports its progress now and then, during one huge roll
// too, and can be cancelled: it then throws and leaves no results.
TEST_F(RollBudgetTest, LongCommandsReportProgressAndCanBeCancelled)
{
    std::vector<double> reported;
    RollResults::Output out;
    const auto record = [&](double done) {
        reported.push_back(done);
        return true;
    };
    RollResults::Roll(Parsed("5000000d6"), 2, false, false, out, record);
    EXPECT_EQ(out.lines.size(), 2u);
    ASSERT_GE(reported.size(), 5u); // ten million dice: a report every million or so
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_GE(reported.front(), 0.0);
    EXPECT_LE(reported.back(), 1.0);
    EXPECT_GT(reported[4], 0.25);

    // Cancelled while rolling, or while the lines are written.
    struct Cancel
    {
        const char* text;
        long rolls;
        size_t atCall;
    };
    for (const Cancel& c : {Cancel{"5000000d6", 2, 1}, Cancel{"5000000d6", 2, 3}, Cancel{"1000dF", 2000, 10}})
    {
        SCOPED_TRACE(testing::Message() << c.text << " at call " << c.atCall);
        size_t calls = 0;
        const auto cancel = [&](double) { return ++calls < c.atCall; };
        EXPECT_THROW(RollResults::Roll(Parsed(c.text), c.rolls, false, false, out, cancel), Cancelled);
        EXPECT_EQ(calls, c.atCall);
        EXPECT_TRUE(out.lines.empty());
        EXPECT_EQ(out.sum, 0);
    }

    // Many quick rolls report as they go, and while their lines are written.
    reported.clear();
    RollResults::Roll(Parsed("1000dF"), 2000, false, false, out, record);
    EXPECT_GT(reported.size(), 2000u / 64);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}
