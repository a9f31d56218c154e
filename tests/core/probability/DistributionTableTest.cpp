// The lines, cells, summary and text forms of a roll's distribution.

#include "core/dice/DiceRoll.h"
#include "core/probability/DistributionTable.h"

#include "CoreTestSupport.h"

#include <sstream>

namespace
{
using Row = std::vector<std::string>;

// Splits text into rows of cells. Every line must end with lineEnd; a last line without it fails
// the test and stops the split. Cells are cut at every separator with no quote handling, so
// "a\tb\r\n" gives {{"a", "b"}}.
std::vector<Row> SplitLines(const std::string& text, char separator, const std::string& lineEnd)
{
    std::vector<Row> rows;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find(lineEnd, start);
        EXPECT_NE(end, std::string::npos) << "the last line has no line end";
        if (end == std::string::npos)
            break;
        Row row;
        std::string cell;
        for (size_t i = start; i < end; ++i)
        {
            if (text[i] == separator)
            {
                row.push_back(cell);
                cell.clear();
            }
            else
            {
                cell += text[i];
            }
        }
        // The last cell is pushed after the loop, so an empty trailing cell is kept: "0.5,," still
        // yields its two empty cells.
        row.push_back(cell);
        rows.push_back(row);
        start = end + lineEnd.size();
    }
    return rows;
}
} // namespace

// Fixture whose helpers compute a table from roll text and read one line back as its cells in
// column order.
class DistributionTableTest : public StandardDiceTest
{
protected:

    static DistributionTable TableOf(const wxString& text)
    {
        return DistributionTable(RollDistribution::Compute(Parsed(text)));
    }

    static Row RowOf(const DistributionTable& table, size_t line)
    {
        Row row;
        // Each int from 0 to ColumnCount-1 is cast to a Column, so every value in that range must
        // be a column that Cell accepts.
        for (int column = 0; column < DistributionTable::ColumnCount; ++column)
            row.push_back(table.Cell(line, static_cast<DistributionTable::Column>(column)));
        return row;
    }
};

TEST_F(DistributionTableTest, AbilityScoresLinesAndSummary)
{
    const DistributionTable table = TableOf("4d6 drop low 1");
    // 4d6 drop low 1 totals run from 3 to 18, which is 16 lines, over 6^4 = 1296 outcomes.
    ASSERT_EQ(table.LineCount(), 16u);
    // A total of 3 needs all four dice on 1, a single outcome: 1/1296 ≈ 0.0007716.
    EXPECT_EQ(RowOf(table, 0), (Row{"3", "1", "0.0007716", "1", "0.0007716"}));
    EXPECT_EQ(RowOf(table, 10), (Row{"13", "172", "0.1327", "0.4877", "0.6451"}));
    EXPECT_EQ(RowOf(table, 15), (Row{"18", "21", "0.0162", "0.0162", "1"}));
    EXPECT_EQ(table.Summary(),
              "Mean 12.2446, standard deviation 2.8468, minimum 3, maximum 18, most likely 13 (0.1327)");
    // LineOfTotal returns LineCount for totals outside 3..18, both below and above the range.
    EXPECT_EQ(table.LineOfTotal(13), 10u);
    EXPECT_EQ(table.LineOfTotal(2), table.LineCount());
    EXPECT_EQ(table.LineOfTotal(19), table.LineCount());
    // Share gives the exact probability as a double, checked against 172/1296 within 1e-15,
    // whereas Cell gives rounded text.
    EXPECT_NEAR(table.Share(10), 172.0 / 1296, 1e-15);
}

// The cumulative cells of a long table, each summed from its nearest stored
// point, agree with the copied text, which carries the sums from line to
// line; the CSV form is the same table.
TEST_F(DistributionTableTest, CellsAgreeWithTheCopiedText)
{
    const DistributionTable table = TableOf("30d6-20 drop high 2");
    // Dropping 2 of 30 dice keeps 28, whose totals span 28..168, shifted by -20: 141 lines, which
    // is 28*5+1.
    ASSERT_EQ(table.LineCount(), 28u * 5 + 1);
    std::string text;
    table.AppendTabSeparated(text, "\r\n");
    const std::vector<Row> rows = SplitLines(text, '\t', "\r\n");
    // One header row plus one row per line.
    ASSERT_EQ(rows.size(), table.LineCount() + 1);
    EXPECT_EQ(rows[0], (Row{"total", "count", "probability", "at least", "at most"}));
    for (size_t line = 0; line < table.LineCount(); ++line)
        ASSERT_EQ(rows[line + 1], RowOf(table, line)) << "line " << line;
    // The first line's "at least" and the last line's "at most" are exactly 1, the two ends of the
    // cumulative sums.
    EXPECT_EQ(rows[1][3], "1");
    EXPECT_EQ(rows.back()[4], "1");

    std::string csv;
    table.AppendCsv(csv);
    EXPECT_EQ(SplitLines(csv, ',', "\r\n"), rows);
    std::ostringstream written;
    // Written to a stream, the tab-separated lines end with "\n".
    table.WriteTabSeparated(written);
    EXPECT_EQ(SplitLines(written.str(), '\t', "\n"), rows);

    // Made piece by piece, told every line, stopped where the caller says:
    // the text ends with a whole line.
    for (const bool asCsv : {false, true})
    {
        SCOPED_TRACE(asCsv ? "CSV" : "tab-separated");
        std::string whole, part;
        std::vector<size_t> told;
        // The callback gets the text made so far and the number of lines done. It moves the text
        // out and clears it, then returns true to go on, so whole plus whatever remains in part
        // must be the full text.
        const auto drain = [&](std::string& made, size_t done) {
            told.push_back(done);
            whole += made;
            made.clear();
            return true;
        };
        EXPECT_TRUE(asCsv ? table.AppendCsv(part, drain) : table.AppendTabSeparated(part, "\r\n", drain));
        EXPECT_EQ(SplitLines(whole + part, asCsv ? ',' : '\t', "\r\n"), rows);
        // Called once per data line, not for the header, with counts from 1 up to LineCount.
        ASSERT_EQ(told.size(), table.LineCount());
        EXPECT_EQ(told.front(), 1u);
        EXPECT_EQ(told.back(), table.LineCount());

        std::string stopped;
        // Returns false once ten lines are done, so the append stops and reports false. The text
        // then holds the header and exactly the first ten lines, eleven rows in all.
        const auto stopAtTen = [](std::string&, size_t done) { return done < 10; };
        EXPECT_FALSE(asCsv ? table.AppendCsv(stopped, stopAtTen)
                           : table.AppendTabSeparated(stopped, "\r\n", stopAtTen));
        const std::vector<Row> first = SplitLines(stopped, asCsv ? ',' : '\t', "\r\n");
        EXPECT_EQ(first, std::vector<Row>(rows.begin(), rows.begin() + 11));
    }
}

// Outcomes that reach the depth bound are a line of their own, after the
// totals, in neither cumulative column; the summary says how likely they are.
TEST_F(DistributionTableTest, BeyondTheBoundIsALineOfItsOwn)
{
    const DistributionTable table = TableOf("1dShadowrun");
    // Totals are 6k+1 to 6k+5 for k from 0 to 63, five per level, so the last is 6*63+5 = 383.
    // That gives 320 total lines plus one beyond line.
    ASSERT_EQ(table.LineCount(), 5u * 64 + 1);
    EXPECT_EQ(RowOf(table, 0), (Row{"1", "10556714443828879617693714491135314434982743638016" /* 6^63 */, "0.1667",
                                    "1", "0.1667"}));
    EXPECT_FALSE(table.IsBeyondLine(table.LineCount() - 2));
    // Only the final line is the beyond line; the one before it is the highest total.
    EXPECT_TRUE(table.IsBeyondLine(table.LineCount() - 1));
    EXPECT_EQ(RowOf(table, table.LineCount() - 2), (Row{"383", "1", "1.579e-50", "1.579e-50", "1"}));
    // The beyond line shows "beyond" as its total and leaves both cumulative cells empty.
    EXPECT_EQ(RowOf(table, table.LineCount() - 1), (Row{"beyond", "1", "1.579e-50", "", ""}));
    EXPECT_EQ(table.Summary(), "Mean 4.2, standard deviation 3.2619, minimum 1, maximum 383, most likely any of "
                               "5 totals (0.1667 each); beyond the depth bound 1.579e-50");
}

TEST_F(DistributionTableTest, SummaryNamesTiesAndSigns)
{
    // Two tied totals are joined with "and"; three or more are given as "any of N totals".
    EXPECT_EQ(TableOf("1d2").Summary(),
              "Mean 1.5, standard deviation 0.5, minimum 1, maximum 2, most likely 1 and 2 (0.5 each)");
    EXPECT_EQ(TableOf("1dF-3").Summary(), "Mean -3, standard deviation 0.8165, minimum -4, maximum -2, most "
                                          "likely any of 3 totals (0.3333 each)");
    // 0d6+7 has a single outcome, so its standard deviation is 0.
    EXPECT_EQ(TableOf("0d6+7").Summary(), "Mean 7, standard deviation 0, minimum 7, maximum 7, most likely 7 (1)");

    RefPtr<CustomDice> forever = NewDie("Forever");
    // The die's only slot refers to the die itself, so no roll finishes. Every outcome is beyond,
    // giving one line with probability 1, and the summary says so instead of giving a mean and
    // spread.
    forever->AddSlot(1, 1, forever);
    Registry().Add(forever);
    const DistributionTable cut = TableOf("1dForever");
    EXPECT_EQ(cut.LineCount(), 1u);
    EXPECT_EQ(RowOf(cut, 0), (Row{"beyond", "1", "1", "", ""}));
    EXPECT_EQ(cut.Summary(), "Every roll goes beyond the depth bound");
}

// Results of a text table are texts: no cumulative columns, and the text
// forms keep each result in its one cell.
TEST_F(DistributionTableTest, TextResultsKeepTheirCells)
{
    RefPtr<CustomDice> table = NewDie("Sayings");
    table->textTable = true;
    table->AddTextSlot(2, "Say \"hi\", friend", RefPtr<CustomDice>());
    table->AddTextSlot(1, "tab\there", RefPtr<CustomDice>());
    table->AddTextSlot(1, "", RefPtr<CustomDice>());
    Registry().Add(table);

    const DistributionTable shown = TableOf("Sayings");
    // A text table's first column is headed "result" rather than "total".
    EXPECT_EQ(shown.Heading(DistributionTable::TotalColumn), "result");
    ASSERT_EQ(shown.LineCount(), 3u);
    EXPECT_EQ(RowOf(shown, 0), (Row{"Say \"hi\", friend", "2", "0.5", "", ""}));
    // The empty text is shown as "no result".
    EXPECT_EQ(RowOf(shown, 2), (Row{"no result", "1", "0.25", "", ""}));
    EXPECT_EQ(shown.Summary(), "Most likely Say \"hi\", friend (0.5)");

    std::string csv;
    shown.AppendCsv(csv);
    // CSV quotes the cell that holds a comma and doubles its quotes, and leaves the tab cell
    // unquoted; text rows end with empty cumulative cells.
    EXPECT_EQ(csv, "result,count,probability,at least,at most\r\n"
                   "\"Say \"\"hi\"\", friend\",2,0.5,,\r\n"
                   "tab\there,1,0.25,,\r\n"
                   "no result,1,0.25,,\r\n");
    std::string tabs;
    shown.AppendTabSeparated(tabs, "\n");
    // In the tab-separated form the tab inside a result becomes a space, keeping the result in one
    // cell.
    EXPECT_NE(tabs.find("\ntab here\t1\t0.25\t\t\n"), std::string::npos) << tabs;
}
