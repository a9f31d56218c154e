#include "core/mainwindow/SavedRolls.h"

#include <gtest/gtest.h>

// The list's lines are the entries; the widest line (by which the list sizes
// its column) follows additions and removals.
TEST(SavedRollsTest, LinesAndTheWidestFollowTheEntries)
{
    SavedRolls rolls;
    rolls.Set({"1 of 2d6", "10 of 100d100+100", "3 of 1d4"});
    EXPECT_EQ(rolls.GetLineCount(), 3u);
    EXPECT_EQ(rolls.GetLine(1), "10 of 100d100+100");
    EXPECT_EQ(rolls.GetLine(3), "");
    EXPECT_EQ(rolls.GetWidestLine(), 1u);

    struct Step
    {
        const char* add; // nullptr: remove `index`
        size_t index;
        bool done;
        size_t widest;
        size_t count;
    };
    const Step steps[] = {
        {"1 of 4d6", 3, true, 1, 4},
        {nullptr, 0, true, 0, 3},  // the widest moves up with the rest
        {nullptr, 0, true, 0, 2},  // the widest goes: the next is found
        {nullptr, 5, false, 0, 2}, // nothing there
        {"2 of 1000d1000+1000", 2, true, 2, 3},
        {nullptr, 1, true, 1, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.add ? step.add : "remove");
        if (step.add)
            EXPECT_EQ(rolls.Add(step.add), step.index);
        else
            EXPECT_EQ(rolls.Remove(step.index), step.done);
        EXPECT_EQ(rolls.GetWidestLine(), step.widest);
        EXPECT_EQ(rolls.GetLineCount(), step.count);
    }
    EXPECT_EQ(rolls.Entries(), (std::vector<wxString>{"3 of 1d4", "2 of 1000d1000+1000"}));
}
