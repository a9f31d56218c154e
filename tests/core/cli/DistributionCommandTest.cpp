// The command-line mode: "tessaro --distribution ROLL" prints the table of
// one roll's distribution, with no display; the built program is run as a
// user runs it, in a working directory of its own.

#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"
#include "core/cli/DistributionCommand.h"
#include "core/probability/DistributionTable.h"

#include "CoreTestSupport.h"

#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{
struct ProgramRun
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the program in the current directory with no display at all.
ProgramRun RunProgram(const std::vector<std::string>& arguments)
{
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(TESSARO_PROGRAM);
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    command += " >run.out 2>run.err";
    ProgramRun run;
    const int result = std::system(command.c_str());
    if (result != -1 && WIFEXITED(result))
        run.status = WEXITSTATUS(result);
    run.out = ReadFile("run.out");
    run.err = ReadFile("run.err");
    std::remove("run.out");
    std::remove("run.err");
    return run;
}

std::string TableText(const char* roll)
{
    RollExpression parsed;
    EXPECT_TRUE(parsed.Parse(roll));
    std::unique_ptr<RollDistribution> distribution;
    EXPECT_EQ(RollDistribution::Compute(parsed, distribution), RollDistribution::Status::Ok);
    std::string text;
    DistributionTable(std::move(distribution)).AppendTabSeparated(text, "\n");
    return text;
}

const char kAbilityScores[] = "total\tcount\tprobability\tat least\tat most\n"
                              "3\t1\t0.0007716\t1\t0.0007716\n"
                              "4\t4\t0.003086\t0.9992\t0.003858\n"
                              "5\t10\t0.007716\t0.9961\t0.01157\n"
                              "6\t21\t0.0162\t0.9884\t0.02778\n"
                              "7\t38\t0.02932\t0.9722\t0.0571\n"
                              "8\t62\t0.04784\t0.9429\t0.1049\n"
                              "9\t91\t0.07022\t0.8951\t0.1752\n"
                              "10\t122\t0.09414\t0.8248\t0.2693\n"
                              "11\t148\t0.1142\t0.7307\t0.3835\n"
                              "12\t167\t0.1289\t0.6165\t0.5123\n"
                              "13\t172\t0.1327\t0.4877\t0.6451\n"
                              "14\t160\t0.1235\t0.3549\t0.7685\n"
                              "15\t131\t0.1011\t0.2315\t0.8696\n"
                              "16\t94\t0.07253\t0.1304\t0.9421\n"
                              "17\t54\t0.04167\t0.05787\t0.9838\n"
                              "18\t21\t0.0162\t0.0162\t1\n";
} // namespace

class DistributionCommandTest : public FileTest
{
};

TEST_F(DistributionCommandTest, PrintsTheTableOrSaysWhatIsWrong)
{
    Registry().CreateDefaults();
    AddTextTableAsNumber(Registry());

    struct Case
    {
        const char* text;
        int status;
        const char* err;
    };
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
        EXPECT_EQ(out.str(), c.status == 0 ? TableText(c.text) : "") << c.text;
    }
}

TEST(DistributionProgramTest, PrintsTheTableWithoutADisplayAndWritesNothing)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    const ProgramRun run = RunProgram({"--distribution", "4d6 drop low 1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kAbilityScores);
    EXPECT_EQ(run.err, "");
    // Written as separate words, the roll is the same.
    EXPECT_EQ(RunProgram({"--distribution", "4d6", "drop", "low", "1"}).out, kAbilityScores);
    // The built-in dice, without a file of custom dice; none is written.
    const ProgramRun fudge = RunProgram({"--distribution", "1dF"});
    EXPECT_EQ(fudge.status, 0);
    EXPECT_EQ(fudge.out, "total\tcount\tprobability\tat least\tat most\n"
                         "-1\t1\t0.3333\t1\t0.3333\n"
                         "0\t1\t0.3333\t0.6667\t0.6667\n"
                         "1\t1\t0.3333\t0.3333\t1\n");
    EXPECT_EQ(dir.Entries(), std::set<std::string>());
}

TEST(DistributionProgramTest, BadRollTextIsOneLineAndStatusTwo)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--distribution", "4x6"}, std::vector<std::string>{"--distribution"}})
    {
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

// The custom dice of the working directory's file are known, and the file is
// left exactly as it was: the desktop program writes it, this mode never.
TEST_F(DistributionCommandTest, ReadsTheCustomDiceFileAndLeavesItAlone)
{
    Registry().CreateDefaults();
    RefPtr<CustomDice> coin = NewDie("Coin");
    coin->AddSlot(1, 0, RefPtr<CustomDice>());
    coin->AddSlot(1, 10, RefPtr<CustomDice>());
    Registry().Add(coin);
    ASSERT_TRUE(Registry().Save("CustomDice.xml"));
    const std::string saved = ReadFile("CustomDice.xml");
    chmod("CustomDice.xml", 0444);
    struct stat before = {};
    ASSERT_EQ(stat("CustomDice.xml", &before), 0);

    const ProgramRun run = RunProgram({"--distribution", "2dCoin"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "total\tcount\tprobability\tat least\tat most\n"
                       "0\t1\t0.25\t1\t0.25\n"
                       "10\t2\t0.5\t0.75\t0.75\n"
                       "20\t1\t0.25\t0.25\t1\n");
    EXPECT_EQ(run.err, "");
    struct stat after = {};
    ASSERT_EQ(stat("CustomDice.xml", &after), 0);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(ReadFile("CustomDice.xml"), saved);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"CustomDice.xml"});

    // A file that is no custom dice list: the built-in dice, and the file
    // stays where it is, not kept aside as the desktop program's exit does.
    chmod("CustomDice.xml", 0644);
    WriteFile("CustomDice.xml", "not xml");
    const ProgramRun builtIn = RunProgram({"--distribution", "1dShadowrun"});
    EXPECT_EQ(builtIn.status, 0);
    EXPECT_NE(builtIn.out.find("\nbeyond\t1\t1.579e-50\t\t\n"), std::string::npos);
    EXPECT_EQ(ReadFile("CustomDice.xml"), "not xml");
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"CustomDice.xml"});
}
