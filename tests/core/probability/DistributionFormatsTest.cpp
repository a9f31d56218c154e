// The table's rows as plain dice stream them in decimal, and the formats
// every table is written in.

#include "core/dice/DiceRoll.h"
#include "core/probability/DecimalDiceRows.h"
#include "core/probability/DistributionFormats.h"
#include "core/probability/DistributionTable.h"

#include "CoreTestSupport.h"

#include <tuple>

namespace
{
// Fixture on StandardDiceTest with two helpers: one builds a table from roll text, the other
// renders any row source in one format. Together they let table rows and decimal rows be compared
// as written text.
class DistributionFormatsTest : public StandardDiceTest
{
protected:

    static DistributionTable TableOf(const wxString& text)
    {
        // The roll text goes through Parsed and RollDistribution::Compute, and the table takes the
        // result, so each call computes the distribution afresh.
        return DistributionTable(RollDistribution::Compute(Parsed(text)));
    }

    // figures defaults to empty; the JSON cases pass the table's Figures so that the roll,
    // outcomes and summary fields are filled.
    static std::string Written(DistributionRows& rows, DistributionFormat format,
                               const DistributionFigures& figures = {})
    {
        std::string text;
        // The line end is always "\n", yet the CSV case below expects "\r\n", so that format does
        // not take its line end from this argument.
        AppendDistribution(text, rows, format, "\n", figures);
        return text;
    }
};
} // namespace

// Every cell of the streamed rows is the table's, across the middle of the
// table (where the recurrence's terms cancel most) and at both ends.
TEST_F(DistributionFormatsTest, DecimalRowsAreTheTablesRows)
{
    const struct
    {
        // One plain roll per entry, turned into text with "%dd%d%+d": {4, 6, 2} gives "4d6+2", {3,
        // 6, 0} gives "3d6+0", {1000, 6, -1000} gives "1000d6-1000".
        int32_t count, sides, modifier;
    } rolls[] = {{1, 1, 0}, {5, 1, -2}, {3, 6, 0}, {4, 6, 2}, {2, 20, -3}, {7, 2, 0},
                 {30, 6, 0}, {50, 10, 5}, {200, 6, 0}, {3, 1000, 0}, {1000, 6, -1000}};
    for (const auto& r : rolls)
    {
        DiceRoll roll;
        roll.Parse(wxString::Format("%dd%d%+d", r.count, r.sides, r.modifier));
        // The table is computed from roll.Format(), the roll's own rendering of the parsed text.
        const DistributionTable table = TableOf(roll.Format());
        // Every listed roll must fit, up to 1000d6 and 200d6, or the decimal rows would not be a
        // valid thing to compare against.
        ASSERT_TRUE(DecimalDiceRows::Fits(r.count, r.sides));
        DecimalDiceRows decimal(r.count, r.sides, r.modifier);
        // The outcome count as decimal text must equal the big integer's own text; for 3d6 both
        // are "216".
        EXPECT_EQ(decimal.OutcomesText(), table.Distribution().outcomes.get_str());
        const std::unique_ptr<DistributionRows> expected = table.Rows();
        DistributionRow got, want;
        size_t lines = 0;
        while (expected->Next(want))
        {
            ASSERT_TRUE(decimal.Next(got)) << roll.Format() << " ends early at line " << lines;
            // std::tie compares all five fields at once, and ASSERT stops at the first line that
            // differs, naming the roll and the line.
            ASSERT_EQ(std::tie(got.total, got.count, got.probability, got.atLeast, got.atMost),
                      std::tie(want.total, want.count, want.probability, want.atLeast, want.atMost))
                << roll.Format() << " line " << lines;
            ++lines;
        }
        // Once the table's rows run out, the decimal stream must be exhausted too, so neither side
        // has extra rows.
        EXPECT_FALSE(decimal.Next(got)) << roll.Format();
        EXPECT_EQ(lines, table.LineCount());
    }
    // Rolls whose factors or window would not fit are left to the table.
    EXPECT_FALSE(DecimalDiceRows::Fits(0, 6));
    EXPECT_FALSE(DecimalDiceRows::Fits(2, 2000000000));
    EXPECT_FALSE(DecimalDiceRows::Fits(1000000, 3000));
}

TEST_F(DistributionFormatsTest, EachFormatOfASmallTable)
{
    // 2d2 has four outcomes: totals 2, 3 and 4 with counts 1, 2 and 1, so the probabilities are
    // 0.25, 0.5 and 0.25, and the cumulative columns follow as every case shows.
    const DistributionTable table = TableOf("2d2");
    const DistributionFigures figures = table.Figures("2d2");
    const struct
    {
        DistributionFormat format;
        const char* text;
    } cases[] = {
        {DistributionFormat::TabSeparated, "total\tcount\tprobability\tat least\tat most\n"
                                           "2\t1\t0.25\t1\t0.25\n"
                                           "3\t2\t0.5\t0.75\t0.75\n"
                                           "4\t1\t0.25\t0.25\t1\n"},
        {DistributionFormat::Csv, "total,count,probability,at least,at most\r\n"
                                  "2,1,0.25,1,0.25\r\n"
                                  "3,2,0.5,0.75,0.75\r\n"
                                  "4,1,0.25,0.25,1\r\n"},
        {DistributionFormat::Json,
         "{\n"
         "\"roll\": \"2d2\",\n"
         "\"outcomes\": \"4\",\n"
         "\"summary\": \"Mean 3, standard deviation 0.7071, minimum 2, maximum 4, most likely 3 (0.5)\",\n"
         "\"rows\": [\n"
         "  {\"total\": 2, \"count\": \"1\", \"probability\": 0.25, \"at least\": 1, \"at most\": 0.25},\n"
         "  {\"total\": 3, \"count\": \"2\", \"probability\": 0.5, \"at least\": 0.75, \"at most\": 0.75},\n"
         "  {\"total\": 4, \"count\": \"1\", \"probability\": 0.25, \"at least\": 0.25, \"at most\": 1}\n"
         "]\n"
         "}\n"},
    };
    for (const auto& c : cases)
    {
        // The table's rows and a DecimalDiceRows for 2d2 must write the same bytes in each format.
        // A new decimal stream is made for each case because Next consumes it.
        EXPECT_EQ(Written(*table.Rows(), c.format, figures), c.text);
        DecimalDiceRows decimal(2, 2, 0);
        EXPECT_EQ(Written(decimal, c.format, figures), c.text);
    }
    // The table's own text forms are these formats.
    std::string tabs, csv;
    // AppendTabSeparated takes its line end as an argument, while AppendCsv takes none and ends
    // its lines with "\r\n".
    table.AppendTabSeparated(tabs, "\n");
    table.AppendCsv(csv);
    EXPECT_EQ(tabs, cases[0].text);
    EXPECT_EQ(csv, cases[1].text);
}

// Texts are JSON strings with their quotes, backslashes and control
// characters escaped; the empty result is null; the outcomes beyond the depth
// bound are a row of their own without cumulative figures.
TEST_F(DistributionFormatsTest, JsonOfTextResultsAndTheBeyondLine)
{
    RefPtr<CustomDice> sayings = NewDie("Sayings");
    sayings->textTable = true;
    sayings->AddTextSlot(2, "Say \"hi\"\\\tfriend", RefPtr<CustomDice>());
    sayings->AddTextSlot(1, "", RefPtr<CustomDice>());
    Registry().Add(sayings);
    const DistributionTable text = TableOf("Sayings");
    EXPECT_EQ(Written(*text.Rows(), DistributionFormat::Json, text.Figures("Sayings")),
              "{\n"
              "\"roll\": \"Sayings\",\n"
              "\"outcomes\": \"3\",\n"
              "\"summary\": \"Most likely Say \\\"hi\\\"\\\\\\u0009friend (0.6667)\",\n"
              "\"rows\": [\n"
              "  {\"result\": \"Say \\\"hi\\\"\\\\\\u0009friend\", \"count\": \"2\", \"probability\": 0.6667},\n"
              "  {\"result\": null, \"count\": \"1\", \"probability\": 0.3333}\n"
              "]\n"
              "}\n");

    const DistributionTable shadowrun = TableOf("1dShadowrun");
    // 1dShadowrun reaches the depth bound, so its JSON ends with a beyond row that carries count
    // and probability but no cumulative fields.
    const std::string json = Written(*shadowrun.Rows(), DistributionFormat::Json, shadowrun.Figures("1dShadowrun"));
    const std::string beyond = "  {\"beyond\": true, \"count\": \"1\", \"probability\": 1.579e-50}\n]\n}\n";
    // Guards the substr below against output shorter than the expected tail.
    ASSERT_GE(json.size(), beyond.size());
    EXPECT_EQ(json.substr(json.size() - beyond.size()), beyond);
}

TEST(DistributionFormat, ReadsItsThreeNames)
{
    // Starts at Json so that the first read has to change the value to TabSeparated.
    DistributionFormat format = DistributionFormat::Json;
    EXPECT_TRUE(ReadDistributionFormat("tsv", format));
    EXPECT_EQ(format, DistributionFormat::TabSeparated);
    EXPECT_TRUE(ReadDistributionFormat("csv", format));
    EXPECT_EQ(format, DistributionFormat::Csv);
    EXPECT_TRUE(ReadDistributionFormat("json", format));
    EXPECT_EQ(format, DistributionFormat::Json);
    // Names match exactly and only in lower case, so upper case, empty, unknown and trailing-space
    // names all fail.
    for (const char* name : {"", "TSV", "xml", "json "})
        EXPECT_FALSE(ReadDistributionFormat(name, format)) << name;
}
