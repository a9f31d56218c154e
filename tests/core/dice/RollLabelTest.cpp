#include "CoreTestSupport.h"

#include "core/dice/RollLabel.h"

TEST(RollLabel, FormatsRepeatCountAndRoll)
{
    EXPECT_EQ(FormatRollLabel(3, "4d6+1 drop low 1"), "3 of 4d6+1 drop low 1");
    EXPECT_EQ(FormatRollLabel(0, "0"), "0 of 0");
}

TEST(RollLabel, SavedEntryGivesRepeatCountAndRollText)
{
    struct Case
    {
        const char* entry;
        long rolls;
        const char* rollText;
    };
    const Case cases[] = {
        {"3 of 4d6+1 drop low 1", 3, "4d6+1 drop low 1"},
        {"2d8", 1, "2d8"},               // no repeat count
        {"0 of 2d8", 1, "2d8"},          // a count of 0 means once
        {"x of 2d8", 1, "x of 2d8"},     // not a number: the text stays whole
        {"3 x of 2d8", 1, "3 x of 2d8"}, // the whole prefix must be the number
        {"12 of 2 of 4", 12, "2 of 4"},  // only the first " of " counts
        {"5 of Fudge", 5, "Fudge"},
        {"3of 2d8", 1, "3of 2d8"},
    };
    for (const Case& c : cases)
    {
        wxString rollText;
        EXPECT_EQ(SplitSavedRollLabel(c.entry, rollText), c.rolls) << c.entry;
        EXPECT_EQ(rollText, c.rollText) << c.entry;
    }
}
