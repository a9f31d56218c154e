// The four readings of a repeat prefix ("3 of ...") side by side: the saved
// rolls list, a QuickRoll window's added roll texts, its Change roll answers
// and its file lines each treat a prefix that is not a clean number their own way.

#include "CoreTestSupport.h"

#include "core/dice/RepeatPrefix.h"
#include "core/text/NumberText.h"

namespace
{
struct Reading
{
    Count count;
    const char* rollText;
};

struct ChangeReading
{
    bool counted;
    Count times; // the roll's count afterwards, starting from 7
    const char* rollText;
};

struct Case
{
    const char* text;
    Reading saved;
    Reading added;
    ChangeReading changed;
    Reading file;
};
} // namespace

TEST(RepeatPrefix, EachPlaceReadsThePrefixItsOwnWay)
{
    const Case cases[] = {
        // text                saved              added              changed                   file
        {"3 of 4d6", {3, "4d6"}, {3, "4d6"}, {true, 3, "4d6"}, {3, "4d6"}},
        {"2d6", {1, "2d6"}, {1, "2d6"}, {false, 7, "2d6"}, {1, "2d6"}},
        // A count of 0 means once, except that Change takes it as it is.
        {"0 of 2d6", {1, "2d6"}, {1, "2d6"}, {true, 0, "2d6"}, {1, "2d6"}},
        {"-2 of 2d6", {-2, "2d6"}, {-2, "2d6"}, {true, -2, "2d6"}, {-2, "2d6"}},
        {" +4 of 1d8", {4, "1d8"}, {4, "1d8"}, {true, 4, "1d8"}, {4, "1d8"}},
        // A number followed by something else: only an added text keeps it.
        {"3 x of 2d6", {1, "3 x of 2d6"}, {3, "3 x of 2d6"}, {false, 7, "3 x of 2d6"}, {1, "3 x of 2d6"}},
        // Blanks before " of ": only a file line trims them.
        {"3  of 2d6", {1, "3  of 2d6"}, {3, "3  of 2d6"}, {false, 7, "3  of 2d6"}, {3, "2d6"}},
        {"3\r of 2d6", {1, "3\r of 2d6"}, {3, "3\r of 2d6"}, {false, 7, "3\r of 2d6"}, {3, "2d6"}},
        {"x of 2d6", {1, "x of 2d6"}, {1, "x of 2d6"}, {false, 7, "x of 2d6"}, {1, "x of 2d6"}},
        {" of 2d6", {1, " of 2d6"}, {1, " of 2d6"}, {false, 7, " of 2d6"}, {1, " of 2d6"}},
        {"3of 2d6", {1, "3of 2d6"}, {1, "3of 2d6"}, {false, 7, "3of 2d6"}, {1, "3of 2d6"}},
        // Only the first " of " counts.
        {"2 of 3 of 4d6", {2, "3 of 4d6"}, {2, "3 of 4d6"}, {true, 2, "3 of 4d6"}, {2, "3 of 4d6"}},
        // Beyond 32 bits the number is read as the C library reads it; the
        // roll set holds counts at the 32-bit bounds.
        {"99999999999 of 2d6",
         {99999999999, "2d6"},
         {99999999999, "2d6"},
         {true, 99999999999, "2d6"},
         {99999999999, "2d6"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        wxString rollText;
        EXPECT_EQ(SplitSavedRollLabel(c.text, rollText), c.saved.count);
        EXPECT_EQ(rollText, c.saved.rollText);

        EXPECT_EQ(ReadAddedRollPrefix(c.text, rollText), c.added.count);
        EXPECT_EQ(rollText, c.added.rollText);

        Count times = 7;
        EXPECT_EQ(ReadChangedRollPrefix(c.text, times, rollText), c.changed.counted);
        EXPECT_EQ(times, c.changed.times);
        EXPECT_EQ(rollText, c.changed.rollText);

        EXPECT_EQ(ReadFileRollPrefix(c.text, rollText), c.file.count);
        EXPECT_EQ(rollText, c.file.rollText);
    }
}

TEST(RepeatPrefix, TrailingSpaceIsWhatTheCLibraryCallsSpace)
{
    struct Case
    {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"Attack \t\r\n\v\f", "Attack"},
        {"  Attack", "  Attack"},
        {" \t ", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        wxString text = c.text;
        TrimTrailingSpace(text);
        EXPECT_EQ(text, c.trimmed) << c.text;
    }
}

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
        Count rolls;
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
