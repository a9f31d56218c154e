/*
 * Checks that StoredLines hands each stored UTF-8 line back as a wxString, with an empty one for
 * an index past the end. It also reports the index of the widest line and empties itself when its
 * lines are taken.
 */
#include "CoreTestSupport.h"

#include "core/text/StoredLines.h"

TEST(StoredLines, HandsOutItsLinesAndKnowsTheWidest)
{
    struct Case
    {
        std::vector<std::string> lines;
        size_t widest;
    };
    // Ties go to the earlier line, so {"a","bb","cc"} gives 1; an empty or single-line set gives
    // 0.
    const Case cases[] = {
        {{}, 0},
        {{"12 ( 2x6 )"}, 0},
        {{"3 ( 3 )", "17 ( 5 6x2 )", "9 ( 9 )"}, 1},
        {{"a", "bb", "cc"}, 1}, // the first of equals
        {{"", "", "x"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines.size());
        StoredLines lines;
        lines.Set(c.lines);
        EXPECT_EQ(lines.GetLineCount(), c.lines.size());
        EXPECT_EQ(lines.GetWidestLine(), c.widest);
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lines.GetLine(i), wxString::FromUTF8(c.lines[i].c_str()));
        EXPECT_EQ(lines.GetLine(c.lines.size()), ""); // beyond the last
    }
}

TEST(StoredLines, TextsStayWholeAndTakingEmpties)
{
    StoredLines lines;
    const std::string heads = "K\xC3\xB6pfe \xE2\x9A\x80"; // "Köpfe ⚀"
    lines.Set({"short", heads, "longest of all"});
    EXPECT_EQ(lines.GetLine(1), wxString::FromUTF8(heads.c_str()));
    // Seven characters from eleven bytes: the stored text is decoded from UTF-8, not kept byte by
    // byte.
    EXPECT_EQ(lines.GetLine(1).length(), 7u);
    EXPECT_EQ(lines.GetWidestLine(), 2u);

    const std::vector<std::string> taken = lines.Take();
    EXPECT_EQ(taken, (std::vector<std::string>{"short", heads, "longest of all"}));
    EXPECT_EQ(lines.GetLineCount(), 0u);
    EXPECT_EQ(lines.GetWidestLine(), 0u);
}
