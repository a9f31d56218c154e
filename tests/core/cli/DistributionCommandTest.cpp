// The distribution command: "tessaro --distribution ROLL" prints the table of
// one roll's distribution (tests/program runs the built program).

#include "core/cli/DistributionCommand.h"
#include "core/dice/RollExpression.h"
#include "core/probability/DistributionTable.h"

#include "CoreTestSupport.h"

#include <sstream>

namespace
{
// Builds the output expected on success by parsing the roll, computing its distribution and
// formatting it as tab-separated lines ending in "\n".
std::string TableText(const char* roll)
{
    RollExpression parsed;
    EXPECT_TRUE(parsed.Parse(roll));
    std::string text;
    DistributionTable(RollDistribution::Compute(parsed)).AppendTabSeparated(text, "\n");
    return text;
}
} // namespace

// The fixture gives each test its own working directory and a fresh registry.
class DistributionCommandTest : public FileTest
{
};

TEST_F(DistributionCommandTest, PrintsTheTableOrSaysWhatIsWrong)
{
    // "Based" asks a text table for a number, which cannot be computed.
    Registry().CreateDefaults();
    AddTextTableAsNumber(Registry());

    struct Case
    {
        const char* text;
        int status;
        const char* err;
    };
    // Exit status 0 means the table was printed. Status 2 means the text is no roll. Status 1
    // means a roll could not be computed. Every error line starts with "tessaro: ".
    const Case cases[] = {
        {"4d6 drop low 1", 0, ""},
        {"xyz", 2, "tessaro: not a roll: \"xyz\": \"xyz\" at character 1 is not understood.\n"},
        {"", 2, "tessaro: not a roll: \"\": There is no roll in the text.\n"},
        {"4d6 keep 3", 2, "tessaro: not a roll: \"4d6 keep 3\": \"keep\" at character 5 is not understood.\n"},
        {"1d8+2d6+3", 0, ""},
        {"1dBased", 1, "tessaro: 1dBased: Invalid integer roll on text table\n"},
        {"10000d6 drop low 5000", 1,
         "tessaro: The distribution of 10000d6 drop low 5000 is too large to compute exactly: it would take more "
         "than a gigabyte of memory or about ten seconds of work.\n"},
    };
    for (const Case& c : cases)
    {
        std::ostringstream out, err;
        EXPECT_EQ(PrintDistribution(c.text, out, err), c.status) << c.text;
        EXPECT_EQ(err.str(), c.err);
        // Standard output holds the table only on success and is empty otherwise.
        EXPECT_EQ(out.str(), c.status == 0 ? TableText(c.text) : "") << c.text;
    }
}
