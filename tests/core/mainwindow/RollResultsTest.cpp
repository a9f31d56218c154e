#include "CoreTestSupport.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"
#include "core/mainwindow/RollResults.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace
{

// The total a result line starts with.
int64_t LineTotal(const std::string& line)
{
    long long total = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%lld", &total), 1) << line;
    return total;
}

} // namespace

TEST(RollResultLine, WritesRunsTheBarAndTheModifier)
{
    struct Case
    {
        std::vector<int32_t> dice;
        int32_t total;
        int32_t separator;
        int32_t modifier;
        const char* line;
    };
    const Case cases[] = {
        {{1, 4, 4}, 9, -1, 0, "9 ( 1 2x4 )"},
        {{2, 3, 3, 5}, 13, 1, 2, "13 ( 2 | 2x3 5 )+2"},
        {{2, 3, 3, 5}, 8, 3, 0, "8 ( 2 2x3 | 5 )"},
        // A run of equal values is cut by the bar and starts again behind it.
        {{3, 3, 3, 5}, 11, 1, 0, "11 ( 3 | 2x3 5 )"},
        {{}, 3, -1, 3, "3 ( )+3"},
        {{6, 6}, 9, -1, -3, "9 ( 2x6 )-3"},
        // Custom dice keep their rolling order, so equal values may recur.
        {{1, -1, -1, 1}, 0, -1, 0, "0 ( 1 2x-1 1 )"},
        // Drop high of all dice: the bar comes first.
        {{2, 5}, 0, 0, 0, "0 ( | 2 5 )"},
    };
    for (const Case& c : cases)
    {
        std::string line;
        RollResults::AppendLine(line, c.total, c.dice.data(), int32_t(c.dice.size()), c.separator, c.modifier);
        EXPECT_EQ(line, c.line);
    }
}

class RollResultsTest : public RegistryTest
{
};

TEST_F(RollResultsTest, SeparatorStandsBetweenKeptAndDroppedDice)
{
    struct Case
    {
        const char* text;
        int32_t separator;
    };
    const Case cases[] = {{"4d6", -1},
                          {"4d6 drop low 1", 1},
                          {"4d6 drop high 1", 3},
                          {"5d6 drop high 2", 3},
                          // No dice, no bar (and no arithmetic beyond 32 bits).
                          {"0d6 drop high 2", -1},
                          {"-2147483648d6 drop high 647", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(RollResults::SeparatorPosition(Parsed(c.text)), c.separator) << c.text;
}

TEST_F(RollResultsTest, ForcedDiceGiveKnownLinesAndSum)
{
    RollResults::Output out;
    RollResults::Roll(Parsed("3d1+2"), 4, false, false, out);
    EXPECT_EQ(out.lines, std::vector<std::string>(4, "5 ( 3x1 )+2"));
    EXPECT_EQ(out.sum, 20);

    RollResults::Roll(Parsed("3d1 drop low 2"), 1, false, false, out);
    EXPECT_EQ(out.lines, std::vector<std::string>{"1 ( 2x1 | 1 )"});

    RollResults::Roll(Parsed("3d6"), 0, true, false, out);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_EQ(out.sum, 0);
}

// A typed roll's line reads like the roll: each group's dice in its place.
TEST_F(RollResultsTest, TypedRollsGiveLinesThatReadLikeTheRoll)
{
    Registry().CreateDefaults();
    struct Case
    {
        const char* roll;
        const char* line;
        int64_t total;
    };
    const Case cases[] = {
        {"2d1+3d1kh2>=1-1", "3 ( 2x1 )+( 1 | 2x1 )>=1-1", 3},
        {"5-1d1+2d1", "6 5-( 1 )+( 2x1 )", 6},
        {"-1d1+2d1", "1 -( 1 )+( 2x1 )", 1},
        {"1d1!", "64 ( 64 )!", 64},
        {"2d1kl1<2", "1 ( 1 | 1 )<2", 1},
        // Plain rolls keep their own lines.
        {"d1+2", "3 ( 1 )+2", 3},
        {"3d1kh2", "2 ( 1 | 2x1 )", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.roll);
        RollExpression roll;
        ASSERT_TRUE(roll.Parse(c.roll));
        RollResults::Output out;
        RollResults::Roll(roll, 3, false, false, out);
        EXPECT_EQ(out.lines, std::vector<std::string>(3, c.line));
        EXPECT_EQ(out.sum, 3 * c.total);
    }
}

TEST_F(RollResultsTest, ListsLastRolledFirstOrSortedByTotal)
{
    const DiceRoll roll = Parsed("3d6+1 drop high 1");
    const long rolls = 200;

    // The totals in rolling order, from the same random sequence.
    std::srand(77);
    std::vector<int64_t> rolled;
    for (long j = 0; j < rolls; ++j)
        rolled.push_back(roll.Roll());

    struct Case
    {
        bool sort;
        bool reversed;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "sort " << c.sort << " reversed " << c.reversed);
        std::srand(77);
        RollResults::Output out;
        RollResults::Roll(roll, rolls, c.sort, c.reversed, out);
        ASSERT_EQ(out.lines.size(), size_t(rolls));
        std::vector<int64_t> totals;
        for (const std::string& line : out.lines)
        {
            totals.push_back(LineTotal(line));
            // Two kept dice, the bar, then the highest die.
            EXPECT_NE(line.find(" | "), std::string::npos) << line;
        }
        std::vector<int64_t> expected = rolled;
        if (!c.sort)
            std::reverse(expected.begin(), expected.end()); // unsorted ignores "reversed"
        else if (c.reversed)
            std::sort(expected.begin(), expected.end());
        else
            std::sort(expected.rbegin(), expected.rend());
        EXPECT_EQ(totals, expected);
        int64_t sum = 0;
        for (int64_t total : rolled)
            sum += total;
        EXPECT_EQ(out.sum, sum);
    }
}

TEST_F(RollResultsTest, TextRollsGiveTheirTextsAndNoSum)
{
    RefPtr<CustomDice> coin = NewDie("Coin");
    coin->textTable = true;
    coin->AddTextSlot(1, "Heads", RefPtr<CustomDice>());
    coin->AddTextSlot(1, "Tails", RefPtr<CustomDice>());
    Registry().Add(coin);

    RollResults::Output out;
    RollResults::Roll(Parsed("Coin"), 50, true, false, out);
    ASSERT_EQ(out.lines.size(), 50u);
    EXPECT_EQ(out.sum, 0);
    std::set<std::string> seen(out.lines.begin(), out.lines.end());
    EXPECT_EQ(seen, (std::set<std::string>{"Heads", "Tails"}));

    RollResults::Roll(Parsed("You find [[2d1]] gold"), 2, false, false, out);
    EXPECT_EQ(out.lines, std::vector<std::string>(2, "You find 2 gold"));
}

TEST_F(RollResultsTest, BuffersThatCannotBeHadAreReportedNotThrown)
{
    // 10000 rolls of 10000 dice need 400 MB for the dice.
    {
        AddressSpaceLimit limit(150u << 20);
        ASSERT_TRUE(limit.IsOk());
        RollResults::Output out;
        EXPECT_THROW_MSG(RollResults::Roll(Parsed("10000d6"), 10000, false, false, out), RollResults::BufferFailed,
                         "Couldn't allocate enough memory for dice buffer.");
        EXPECT_TRUE(out.lines.empty());
    }
    // With no dice the dice buffer holds nothing and the roll buffer two
    // numbers per roll (16 bytes): only the second fails.
    {
        AddressSpaceLimit limit(150u << 20);
        ASSERT_TRUE(limit.IsOk());
        RollResults::Output out;
        EXPECT_THROW_MSG(RollResults::Roll(Parsed("0d6+1"), 25000000, false, false, out), RollResults::BufferFailed,
                         "Couldn't allocate enough memory for roll buffer.");
        EXPECT_TRUE(out.lines.empty());
    }
}

// Totals beyond 32 bits are listed and summed exactly, and so are custom
// dice whose own values do not fit 32 bits.
TEST_F(RollResultsTest, LinesAndSumsAreExactBeyond32Bits)
{
    RollResults::Output out;
    RollResults::Roll(Parsed("5000d1000000"), 3, true, false, out);
    int64_t sum = 0;
    for (const std::string& line : out.lines)
    {
        const int64_t total = LineTotal(line);
        EXPECT_GT(total, INT32_MAX) << line;
        // The dice of the line add up to its total.
        std::istringstream dice(line.substr(line.find('(') + 1));
        int64_t added = 0;
        std::string run;
        while (dice >> run && run != ")")
        {
            const size_t times = run.find('x');
            added += times == std::string::npos ? std::stoll(run)
                                                : std::stoll(run.substr(0, times)) * std::stoll(run.substr(times + 1));
        }
        EXPECT_EQ(added, total) << line;
        sum += total;
    }
    EXPECT_EQ(out.sum, sum);

    // A custom die rolls 2147483647 or 4294967294 at random. The buffer of
    // dice holds 32 bits a die until the first value that does not fit;
    // the rolls before it must come through the widening whole.
    RefPtr<CustomDice> grow = NewDie("Grow");
    grow->modifier = INT32_MAX;
    grow->AddSlot(1, 0, RefPtr<CustomDice>());
    grow->AddSlot(1, INT32_MAX, RefPtr<CustomDice>());
    Registry().Add(grow);
    std::srand(8);
    RollResults::Roll(Parsed("2dGrow"), 40, false, false, out);
    const std::string lines[] = {"4294967294 ( 2x2147483647 )", "6442450941 ( 2147483647 4294967294 )",
                                 "6442450941 ( 4294967294 2147483647 )", "8589934588 ( 2x4294967294 )"};
    std::set<std::string> seen;
    sum = 0;
    for (const std::string& line : out.lines)
    {
        ASSERT_NE(std::find(std::begin(lines), std::end(lines), line), std::end(lines)) << line;
        seen.insert(line);
        sum += LineTotal(line);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(out.lines.back(), lines[0]) << "the first roll (listed last) fits 32 bits";
    EXPECT_EQ(out.sum, sum);
}

TEST(RollResultsResort, OrdersByLeadingNumber)
{
    const std::vector<std::string> lines = {"3 ( 3 )", "10 ( 4 6 )", "Heads", "-2 ( 1 )-3", "7 ( 7 )"};
    std::vector<std::string> highFirst = lines;
    RollResults::Resort(highFirst, false);
    EXPECT_EQ(highFirst, (std::vector<std::string>{"10 ( 4 6 )", "7 ( 7 )", "3 ( 3 )", "-2 ( 1 )-3", "Heads"}));

    std::vector<std::string> lowFirst = lines;
    RollResults::Resort(lowFirst, true);
    EXPECT_EQ(lowFirst, (std::vector<std::string>{"Heads", "-2 ( 1 )-3", "3 ( 3 )", "7 ( 7 )", "10 ( 4 6 )"}));
}
