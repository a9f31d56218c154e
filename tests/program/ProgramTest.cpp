// The command line of the built program, run as a user runs it: with no
// display, in a working directory of its own, its output, error text and exit
// status read back.

#include "core/cli/CommandLine.h"
#include "core/dice/DiceRoll.h"
#include "core/mainwindow/RollResults.h"

#include "CoreTestSupport.h"

#include <cstring>
#include <fstream>
#include <tuple>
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

// The cells of tab-separated or comma-separated lines (no quoted cells).
std::vector<std::vector<std::string>> Cells(const std::string& text, char separator, const std::string& lineEnd)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t start = 0, end; (end = text.find(lineEnd, start)) != std::string::npos; start = end + lineEnd.size())
    {
        std::vector<std::string> row(1);
        for (size_t i = start; i < end; ++i)
            if (text[i] == separator)
                row.emplace_back();
            else
                row.back() += text[i];
        rows.push_back(row);
    }
    return rows;
}

// The rows of our JSON text (one row a line) as the same cells, the
// headings first: a string's quotes dropped, null as an empty cell.
std::vector<std::vector<std::string>> JsonCells(const std::string& json)
{
    std::vector<std::vector<std::string>> rows{{"total", "count", "probability", "at least", "at most"}};
    std::istringstream lines(json);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("  {", 0) != 0)
            continue;
        std::vector<std::string> row;
        for (const char* key : {"\"total\": ", "\"count\": ", "\"probability\": ", "\"at least\": ", "\"at most\": "})
        {
            const size_t at = line.find(key);
            if (at == std::string::npos)
            {
                row.emplace_back(line.find("\"beyond\": true") != std::string::npos && row.empty() ? "beyond" : "");
                continue;
            }
            const size_t start = at + std::strlen(key);
            const size_t end = line.find_first_of(",}", start);
            std::string cell = line.substr(start, end - start);
            if (!cell.empty() && cell[0] == '"')
                cell = cell.substr(1, cell.size() - 2);
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    return rows;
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

class ProgramTest : public FileTest
{
};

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
TEST_F(ProgramTest, ReadsTheCustomDiceFileAndLeavesItAlone)
{
    Registry().CreateDefaults();
    RefPtr<CustomDice> coin = NewDie("Coin");
    coin->AddSlot(1, 0, RefPtr<CustomDice>());
    coin->AddSlot(1, 10, RefPtr<CustomDice>());
    Registry().Add(coin);
    ASSERT_TRUE(DiceFile().Save(Registry(), "CustomDice.xml"));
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

// Every format carries the same numbers, whichever way the table is made:
// plain dice streamed in decimal, other rolls from the whole table.
TEST(DistributionProgramTest, EveryFormatCarriesTheSameNumbers)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    for (const char* roll : {"4d6 drop low 1", "3d6+2", "100d6", "1dF", "1dShadowrun"})
    {
        const ProgramRun tsv = RunProgram({"--distribution", roll});
        const ProgramRun csv = RunProgram({"--distribution", roll, "--format", "csv"});
        const ProgramRun json = RunProgram({"--format=json", "--distribution", roll});
        ASSERT_EQ(std::make_tuple(tsv.status, csv.status, json.status), std::make_tuple(0, 0, 0)) << roll;
        EXPECT_EQ(tsv.out, RunProgram({"--distribution", roll, "--format", "tsv"}).out);
        const auto rows = Cells(tsv.out, '\t', "\n");
        ASSERT_GT(rows.size(), 2u) << roll;
        EXPECT_EQ(Cells(csv.out, ',', "\r\n"), rows) << roll;
        EXPECT_EQ(JsonCells(json.out), rows) << roll;
        EXPECT_NE(json.out.find("\"summary\": \"Mean "), std::string::npos) << roll;
    }
    // The JSON text names the roll and counts in digits, however large.
    const ProgramRun large = RunProgram({"--distribution", "1000d6", "--format", "json"});
    EXPECT_EQ(large.out.rfind("{\n\"roll\": \"1000d6\",\n\"outcomes\": \"1", 0), 0u);
    EXPECT_NE(large.out.find("\"total\": 3500, \"count\": \"" + std::string("1")), std::string::npos);
}

// A repeat prefix asks for the figures of one roll, as the window gives
// them; never the table of another roll.
TEST(DistributionProgramTest, RepeatPrefixGivesTheFiguresOfOneRoll)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    EXPECT_EQ(RunProgram({"--distribution", "3 of 4d6 drop low 1"}).out, kAbilityScores);
    EXPECT_EQ(RunProgram({"--distribution", "3", "of", "1d4"}).out, RunProgram({"--distribution", "1d4"}).out);
    EXPECT_EQ(RunProgram({"--distribution", "0 of 2d6"}).out, RunProgram({"--distribution", "2d6"}).out);
}

TEST(CommandProgramTest, RefusalsAreOneLineWithTheirStatus)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    struct Case
    {
        std::vector<std::string> arguments;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{"--distribution", "1d6+3000000000"}, 2,
         "tessaro: 3000000000 is beyond what a roll holds (-2147483648 to 2147483647): \"1d6+3000000000\"\n"},
        {{"--distribution", "1d6 - 2147483649"}, 2,
         "tessaro: -2147483649 is beyond what a roll holds (-2147483648 to 2147483647): \"1d6 - 2147483649\"\n"},
        {{"--distribution", "99999999999d6"}, 2,
         "tessaro: 99999999999 is beyond what a roll holds (-2147483648 to 2147483647): \"99999999999d6\"\n"},
        {{"--roll", "4d6 drop low 5000000000"}, 2,
         "tessaro: 5000000000 is beyond what a roll holds (-2147483648 to 2147483647): \"4d6 drop low 5000000000\"\n"},
        {{"--roll", "5000000000 of 1d6"}, 2,
         "tessaro: 5000000000 is beyond what a roll holds (-2147483648 to 2147483647): \"5000000000 of 1d6\"\n"},
        {{"--roll", "You find [[1d6+9999999999]] gold"}, 2,
         "tessaro: 9999999999 is beyond what a roll holds (-2147483648 to 2147483647): "
         "\"You find [[1d6+9999999999]] gold\"\n"},
        // Counts that 32 bits would wrap to 3, a count that looks valid:
        // each reaches its refusal whole, and nothing is rolled.
        {{"--roll", "4294967299 of 1d6"}, 2,
         "tessaro: 4294967299 is beyond what a roll holds (-2147483648 to 2147483647): \"4294967299 of 1d6\"\n"},
        {{"--roll", "-4294967293 of 1d6"}, 2,
         "tessaro: the number of rolls cannot be negative: \"-4294967293 of 1d6\"\n"},
        {{"--roll", "-3 of 1d6"}, 2, "tessaro: the number of rolls cannot be negative: \"-3 of 1d6\"\n"},
        {{"--roll", "4x6"}, 2, "tessaro: not a roll: \"4x6\": \"x6\" at character 2 is not understood.\n"},
        {{"--distribution", "3 of xyz"}, 2,
         "tessaro: not a roll: \"3 of xyz\": \"xyz\" at character 1 is not understood.\n"},
        {{"--bogus"}, 2, "tessaro: unknown option \"--bogus\" (tessaro --help lists the options)\n"},
        {{"--roll"}, 2, "tessaro: --roll needs a roll, such as \"4d6 drop low 1\"\n"},
        {{"--distribution", "3d6", "--format", "xml"}, 2, "tessaro: unknown format \"xml\" (tsv, csv or json)\n"},
        {{"--roll", "1d6", "--seed", "x"}, 2, "tessaro: --seed needs a number from 0 to 4294967295, not \"x\"\n"},
        {{"--distribution", "10000d6 drop low 5000", "--format", "json"}, 1,
         "tessaro: The distribution of 10000d6 drop low 5000 is too large to compute exactly: it would take more "
         "than a gigabyte of memory or about ten seconds of work.\n"},
        {{"--roll", "1000000 of 1000d6"}, 1,
         "tessaro: 1000d6: Rolling stopped: this command would roll more than 500,000,000 dice, the most one "
         "command may roll. Roll fewer dice, or give custom dice smaller base rolls.\n"},
    };
    for (const Case& c : cases)
    {
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[0] << " " << c.arguments.back();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(dir.Entries(), std::set<std::string>());
}

TEST(CommandProgramTest, HelpAndVersionWithoutADisplay)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    const ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out, UsageText());
    std::ifstream manual(TESSARO_MANUAL_PAGE);
    const std::string manualText((std::istreambuf_iterator<char>(manual)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(manualText.empty());
    for (const char* option : {"distribution", "format", "roll", "seed", "help", "version"})
    {
        EXPECT_NE(help.out.find(std::string("--") + option), std::string::npos) << option;
        EXPECT_NE(manualText.find(std::string("\\-\\-") + option), std::string::npos) << option;
    }
    for (const char* status : {"  0  ", "  1  ", "  2  "})
        EXPECT_NE(help.out.find(status), std::string::npos);
    // What the desktop program refuses at start is told in both.
    for (const char* said : {"no display", "neither an option nor an existing file"})
    {
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
        EXPECT_NE(manualText.find(said), std::string::npos) << said;
    }

    const ProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tessaro 2.0d7\n");
    EXPECT_EQ(version.err, "");
}

// Started without an option, the program is the desktop program: what names
// no file is refused before any window, and without a display it says so in
// one line.
TEST(CommandProgramTest, DesktopStartRefusalsWithoutADisplay)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    WriteFile("party.qr", "2d6\n");
    const char* const noDisplay = "tessaro: no display: the windows need one (DISPLAY is not set, or cannot be "
                                  "opened); use --roll or --distribution without one\n";
    struct Case
    {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"1d20"}, 2, "tessaro: \"1d20\" is no file; to roll it, use: tessaro --roll \"1d20\"\n"},
        {{"party.qr", "loot.qr"}, 2,
         "tessaro: \"loot.qr\" is neither an option nor an existing file (tessaro --help lists the options)\n"},
        {{}, 1, noDisplay},
        {{"party.qr"}, 1, noDisplay},
    };
    for (const Case& c : cases)
    {
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"party.qr"});
}

// The Roll command's lines, last rolled first, and their sum; a seed makes
// them the same every time.
TEST_F(ProgramTest, RollPrintsTheWindowsLinesAndSum)
{
    Registry().CreateDefaults();
    DiceRoll roll;
    ASSERT_TRUE(roll.Parse("4d6 drop low 1"));
    std::srand(42);
    RollResults::Output expected;
    RollResults::Roll(roll, 3, false, false, expected);
    std::string text;
    for (const std::string& line : expected.lines)
        text += line + "\n";
    text += "Sum: " + std::to_string(expected.sum) + "\n";

    for (int run = 0; run < 2; ++run)
    {
        const ProgramRun rolled = RunProgram({"--roll", "3 of 4d6 drop low 1", "--seed", "42"});
        EXPECT_EQ(rolled.status, 0);
        EXPECT_EQ(rolled.out, text);
        EXPECT_EQ(rolled.err, "");
    }
    // Once without a count; a text roll has its text and a sum of 0.
    const ProgramRun once = RunProgram({"--roll", "1d1+4"});
    EXPECT_EQ(once.out, "5 ( 1 )+4\nSum: 5\n");
    const ProgramRun words = RunProgram({"--seed=1", "--roll", "2", "of", "Lucky [[1d1]]"});
    EXPECT_EQ(words.out, "Lucky 1\nLucky 1\nSum: 0\n");
    EXPECT_EQ(dir.Entries(), std::set<std::string>());
}
