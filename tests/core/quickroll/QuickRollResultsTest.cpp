#include "QuickRollTestSupport.h"

#include "core/quickroll/QuickRollResults.h"
#include "core/mainwindow/RollResults.h"
#include "core/dice/RollBudget.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// A font of 7 pixels per character, 13 pixels high.
QuickRollResults::Extent Measure(const wxString& text)
{
    return {int(text.length()) * 7, 13};
}
} // namespace

class QuickRollResultsTest : public QuickRollTest
{
};

TEST_F(QuickRollResultsTest, AClickListsEachRollsResults)
{
    struct Case
    {
        const char* what;
        QuickRollSet rolls;
        bool sumRolls;
        const char* out;
    };
    const Case cases[] = {
        {"one roll: results only", MakeRolls({{3, "", "3d1"}}), false, "3, 3, 3"},
        {"one roll with its sum", MakeRolls({{3, "", "3d1"}}), true, "3, 3, 3 (=9)"},
        {"one roll taken once", MakeRolls({{1, "Named", "2d1+5"}}), false, "7"},
        {"two rolls: one line each, by name or text", MakeRolls({{2, "", "2d1+5"}, {1, "Damage", "3d1"}}), true,
         "2d1+5: 7, 7\nDamage: 3 (=17)"},
        {"negative totals", MakeRolls({{2, "", "1d1-4"}}), true, "-3, -3 (=-6)"},
        {"a text roll: one result per line", MakeRolls({{3, "", "[[2d1]] gold"}}), false, "2 gold\n2 gold\n2 gold"},
        {"only text rolls sum to 0", MakeRolls({{2, "", "[[2d1]] gold"}}), true, "2 gold\n2 gold (=0)"},
        {"text and numbers", MakeRolls({{2, "Loot", "[[2d1]] gold"}, {2, "", "3d1"}}), true,
         "Loot: 2 gold\n2 gold\n3d1: 3, 3 (=6)"},
        {"a roll never rolled keeps its label", MakeRolls({{0, "Idle", "2d1"}, {1, "", "3d1"}}), true,
         "Idle: \n3d1: 3 (=3)"},
        {"no rolls", QuickRollSet(), false, ""},
        {"no rolls with the sum", QuickRollSet(), true, " (=0)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QuickRollResults::Roll(c.rolls, c.sumRolls), c.out);
    }
}

// The results with the dice of each total, as the main window writes its
// lines, for the results' tooltip; dice of one side give known lines.
TEST_F(QuickRollResultsTest, DetailedResultsShowTheDiceOfEachTotal)
{
    struct Case
    {
        const char* what;
        QuickRollSet rolls;
        bool sumRolls;
        const char* out;
        const char* detailed;
    };
    QuickRollSet typed = MakeRolls({{1, "Hit", "2d1"}});
    ASSERT_TRUE(typed.AddRollText("1d1+1d1-1"));
    const Case cases[] = {
        {"one roll", MakeRolls({{2, "", "3d1+1"}}), false, "4, 4", "4 ( 3x1 )+1, 4 ( 3x1 )+1"},
        {"a drop", MakeRolls({{1, "", "4d1 drop low 1"}}), false, "3", "3 ( 1 | 3x1 )"},
        {"names, a typed roll and the sum", typed, true,
         "Hit: 2\n1d1+1d1-1: 1 (=3)", "Hit: 2 ( 2x1 )\n1d1+1d1-1: 1 ( 1 )+( 1 )-1 (=3)"},
        {"texts stay as they are", MakeRolls({{2, "", "[[2d1]] gold"}}), false, "2 gold\n2 gold",
         "2 gold\n2 gold"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const QuickRollResults::Click click = QuickRollResults::RollWithDetails(c.rolls, c.sumRolls, RollResults::RollOnce);
        EXPECT_EQ(click.results, c.out);
        EXPECT_EQ(click.detailed, c.detailed);
    }

    // However many results, the details stay as long as a tooltip can show.
    const QuickRollResults::Click many =
        QuickRollResults::RollWithDetails(MakeRolls({{5000, "", "2d1"}}), false, RollResults::RollOnce);
    EXPECT_EQ(many.results.length(), 5000 * 3 - 2);
    EXPECT_EQ(many.detailed.length(), QuickRollResults::kMaxDetailLength + 1);
    EXPECT_TRUE(many.detailed.StartsWith("2 ( 2x1 ), 2 ( 2x1 ), "));
    EXPECT_TRUE(many.detailed.EndsWith(wxString::FromUTF8("\u2026")));
}

TEST_F(QuickRollResultsTest, ResultAreaIsEstimatedFromTheLargestResults)
{
    // "0" is 7 x 13, ", " is 14 wide, " (=)" 28.
    struct Case
    {
        const char* what;
        QuickRollSet rolls;
        bool sumRolls;
        int width;
        int height;
    };
    const Case cases[] = {
        // 10 + 2 digits of 18.
        {"one roll", MakeRolls({{1, "", "3d6"}}), false, 24, 13 + 5},
        // 9 is one digit, 10 two.
        {"largest total 9", MakeRolls({{1, "", "1d8+1"}}), false, 17, 18},
        {"largest total 10", MakeRolls({{1, "", "1d9+1"}}), false, 24, 18},
        // 10 + 2 x 14 + 3 x 2 x 7 = 80; the sum adds " (=)" and the 2 digits of 54.
        {"three results and their sum", MakeRolls({{3, "", "3d6"}}), true, 80 + 28 + 14, 18},
        // A largest total of 0 or less counts one digit.
        {"largest total negative", MakeRolls({{2, "", "1d6-10"}}), false, 10 + 14 + 2 * 7, 18},
        {"largest total 0", MakeRolls({{1, "", "0d6"}}), true, 10 + 28 + 7 + 7, 18},
        {"custom dice", MakeRolls({{1, "", "4dF"}}), false, 17, 18},
        // 10 + 499 x 14 + 500 x 2 x 7 = 13996 wraps into 24 lines of 600.
        {"many results wrap", MakeRolls({{500, "", "3d6"}}), false, 600, 24 * 13 + 5},
        // Text: one line per result, 5/4 of one result's width.
        {"a text roll", MakeRolls({{3, "", "[[1d1]] coins"}}), false, 10 + 49 * 5 / 4, 3 * 13 + 5},
        // Several rolls: each line starts with "label: "; the widest line counts.
        {"two rolls", MakeRolls({{1, "Hit", "1d20"}, {2, "", "[[1d1]] coins"}}), false,
         std::max(7 * 5 + 10 + 14, 7 * 15 + 10 + 49 * 5 / 4), 3 * 13 + 5},
        // A roll that is never rolled needs no lines of its own.
        {"idle roll", MakeRolls({{0, "", "[[1d1]] coins"}, {-3, "", "3d6"}}), false, 7 * 15 + 10 + 49 * 5 / 4, 13 + 5},
        {"no rolls", QuickRollSet(), false, -1, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const QuickRollResults::Extent size = QuickRollResults::EstimateSize(c.rolls, c.sumRolls, Measure);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST_F(QuickRollResultsTest, HugeRollsGiveABoundedEstimate)
{
    // The largest totals and counts the fields can hold: no overflow, a
    // window no taller than X allows, no wider than the wrap width.
    QuickRollSet rolls = MakeRolls({{INT32_MAX, "", "2147483647d2147483647+2147483647 drop low -2147483648"}});
    const QuickRollResults::Extent size = QuickRollResults::EstimateSize(rolls, true, Measure);
    EXPECT_EQ(size.width, 600);
    EXPECT_EQ(size.height, 32767);

    EXPECT_EQ(QuickRollResults::DigitCount(INT64_MAX), 19);
    EXPECT_EQ(QuickRollResults::DigitCount(INT64_MIN), 1);
}

TEST_F(QuickRollResultsTest, AClickBeyondItsBoundsStopsBeforeRolling)
{
    const std::string longText = "[[1d1]]" + std::string(600000, 'x');
    struct Case
    {
        const char* what;
        QuickRollSet rolls;
        const char* message; // how the message starts
    };
    const Case cases[] = {
        {"a huge dice count", MakeRolls({{1, "", "2000000000d6"}}), "Rolling stopped: this command would roll"},
        {"many dice in all", MakeRolls({{500, "", "1000000d6"}, {2, "", "2d6"}}),
         "Rolling stopped: this command would roll"},
        {"a huge count of a roll without dice", MakeRolls({{INT32_MAX, "", "0d6+1"}}),
         "Rolling stopped: the results of this click"},
        {"long texts", MakeRolls({{2, "", longText.c_str()}}), "Rolling stopped: the results of this click"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        try
        {
            QuickRollResults::Roll(c.rolls, true);
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        // The next click has a budget of its own.
        EXPECT_EQ(QuickRollResults::Roll(MakeRolls({{2, "", "3d1"}}), true), "3, 3 (=6)");
    }

    // Measuring such a roll for the display does not fail, nor roll it: the
    // 11 digits of its largest total, 12,000,000,000.
    const QuickRollSet unaffordable = MakeRolls({{1, "", "[[2000000000d6]]"}});
    EXPECT_EQ(QuickRollResults::EstimateSize(unaffordable, false, Measure).width, 10 + 11 * 7 * 5 / 4);
}

TEST_F(QuickRollResultsTest, ALongClickReportsProgressAndCanBeCancelled)
{
    const QuickRollSet rolls = MakeRolls({{500, "", "10000d6"}});
    std::vector<double> reports;
    const wxString out = QuickRollResults::Roll(rolls, false, [&reports](double done) {
        reports.push_back(done);
        return true;
    });
    EXPECT_EQ(out.Freq(','), 499u);
    ASSERT_GE(reports.size(), 3u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GT(reports.front(), 0.0);
    EXPECT_LE(reports.back(), 1.0);

    int calls = 0;
    EXPECT_THROW(QuickRollResults::Roll(rolls, false, [&calls](double) { return ++calls < 2; }), Cancelled);
    EXPECT_EQ(calls, 2);
}
