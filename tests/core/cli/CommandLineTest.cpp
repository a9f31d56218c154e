// How the program's options are read: which mode, with which roll, format
// and seed, or the one line that refuses them.

#include "CoreTestSupport.h"

#include "core/cli/CommandLine.h"

namespace
{
// Arguments builds the argc and argv that main would get from the given words: pointers[0] is the
// program name "tessaro", then one pointer into each owned word, then a closing null pointer.
struct Arguments
{
    // The words are moved into the member before any pointer is taken, so the pointers aim at
    // strings this object owns; a copy of an Arguments would still point into the original's
    // strings.
    explicit Arguments(std::vector<std::string> words) : words(std::move(words))
    {
        pointers.push_back(const_cast<char*>("tessaro"));
        // Loops over this->words, not the parameter, which is empty after the move.
        for (std::string& word : this->words)
            pointers.push_back(&word[0]);
        pointers.push_back(nullptr);
    }
    // Count leaves out the closing null, as argc does: for {"--roll", "1d6"} pointers holds four
    // entries and Count returns 3.
    int Count() const { return static_cast<int>(pointers.size() - 1); }
    char** Values() { return pointers.data(); }

    std::vector<std::string> words;
    std::vector<char*> pointers;
};
} // namespace

TEST(CommandLine, ModesRollsFormatsAndSeeds)
{
    using Mode = CommandLine::Mode;
    using Format = DistributionFormat;
    struct Case
    {
        std::vector<std::string> arguments;
        Mode mode;
        const char* roll;
        Format format;
        bool seeded;
        unsigned seed;
    };
    // Trailing words after the roll option are joined by single spaces. "--help" wins even after a
    // roll. "--" ends the options, so "--3d6" is roll text. The format stays TabSeparated and the
    // seed 0 unless given. 4294967295 is the largest seed taken.
    const Case cases[] = {
        {{"--help"}, Mode::Help, "", Format::TabSeparated, false, 0},
        {{"--version"}, Mode::Version, "", Format::TabSeparated, false, 0},
        {{"--roll", "1d6", "--help"}, Mode::Help, "", Format::TabSeparated, false, 0},
        {{"--distribution", "4d6 drop low 1"}, Mode::Distribution, "4d6 drop low 1", Format::TabSeparated, false, 0},
        {{"--distribution", "4d6", "drop", "low", "1", "--format", "csv"},
         Mode::Distribution, "4d6 drop low 1", Format::Csv, false, 0},
        {{"--format=json", "--distribution=3d6"}, Mode::Distribution, "3d6", Format::Json, false, 0},
        {{"--format", "tsv", "--distribution", "--", "--3d6"}, Mode::Distribution, "--3d6", Format::TabSeparated,
         false, 0},
        // A negative modifier as a word of its own is a word, not an option.
        {{"--distribution", "2d6", "-1"}, Mode::Distribution, "2d6 -1", Format::TabSeparated, false, 0},
        {{"--roll", "3 of 4d6 drop low 1", "--seed", "42"}, Mode::Roll, "3 of 4d6 drop low 1",
         Format::TabSeparated, true, 42},
        {{"--seed=4294967295", "--roll", "1d20"}, Mode::Roll, "1d20", Format::TabSeparated, true, 4294967295u},
        {{"--roll", "1d6"}, Mode::Roll, "1d6", Format::TabSeparated, false, 0},
    };
    for (const Case& c : cases)
    {
        Arguments arguments(c.arguments);
        // Every case must first be taken as command-line mode; otherwise the desktop program would
        // get these arguments and ReadCommandLine would never see them.
        ASSERT_TRUE(IsCommandLineMode(arguments.Count(), arguments.Values())) << c.arguments[0];
        const CommandLine line = ReadCommandLine(arguments.Count(), arguments.Values());
        EXPECT_EQ(line.mode, c.mode) << c.arguments[0] << " " << line.error;
        EXPECT_EQ(line.rollText, c.roll);
        EXPECT_EQ(line.format, c.format);
        EXPECT_EQ(line.seeded, c.seeded);
        EXPECT_EQ(line.seed, c.seed);
        // A read that succeeds leaves the error empty, whatever the mode.
        EXPECT_EQ(line.error, "");
    }
}

TEST(CommandLine, WhatIsRefusedAndWhy)
{
    struct Case
    {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Each refusal is one line naming its cause. A missing value, a bad value and a misplaced
    // option each get their own wording, and a seed that is out of range or not a number is quoted
    // back as it was given.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\" (tessaro --help lists the options)"},
        {{"--distribution", "3d6", "--colour=red"}, "unknown option \"--colour\" (tessaro --help lists the options)"},
        {{"--distribution"}, "--distribution needs a roll, such as \"4d6 drop low 1\""},
        {{"--roll", "--seed", "3"}, "--roll needs a roll, such as \"4d6 drop low 1\""},
        {{"--distribution", "3d6", "--format"}, "--format needs a value: tsv, csv or json"},
        {{"--distribution", "3d6", "--format", "xml"}, "unknown format \"xml\" (tsv, csv or json)"},
        {{"--roll", "1d6", "--seed"}, "--seed needs a number from 0 to 4294967295"},
        {{"--roll", "1d6", "--seed", "-1"}, "--seed needs a number from 0 to 4294967295, not \"-1\""},
        {{"--roll", "1d6", "--seed", "4294967296"}, "--seed needs a number from 0 to 4294967295, not \"4294967296\""},
        {{"--roll", "1d6", "--seed", "12x"}, "--seed needs a number from 0 to 4294967295, not \"12x\""},
        {{"--format", "csv", "--roll", "1d6"}, "--format goes with --distribution"},
        {{"--format", "csv"}, "--format goes with --distribution"},
        {{"--seed", "1", "--distribution", "1d6"}, "--seed goes with --roll"},
        {{"--roll", "1d6", "--distribution", "1d6"}, "--distribution and --roll cannot be given together"},
        {{"--version=2"}, "--version takes no value"},
    };
    for (const Case& c : cases)
    {
        Arguments arguments(c.arguments);
        ASSERT_TRUE(IsCommandLineMode(arguments.Count(), arguments.Values())) << c.arguments[0];
        const CommandLine line = ReadCommandLine(arguments.Count(), arguments.Values());
        // Whatever else was read, any error gives the Refused mode.
        EXPECT_EQ(line.mode, CommandLine::Mode::Refused) << c.arguments[0];
        EXPECT_EQ(line.error, c.error);
    }
}

// Files, the toolkit's own options and anything after "--" are the window
// program's.
TEST(CommandLine, TheDesktopProgramKeepsItsArguments)
{
    // None of these words asks for --roll, --distribution, --help or --version before "--", so
    // each set belongs to the window program.
    const std::vector<std::string> cases[] = {
        {},
        {"party.qr", "loot.qr"},
        {"--display", ":1", "party.qr"},
        {"--display=:1", "--name=tessaro", "--class", "Tessaro", "--sync"},
        {"--", "--roll", "--odd.qr"},
        {"-x", "-", "party.qr"},
    };
    for (const std::vector<std::string>& words : cases)
    {
        Arguments arguments(words);
        EXPECT_FALSE(IsCommandLineMode(arguments.Count(), arguments.Values()))
            << (words.empty() ? std::string() : words[0]);
    }
}

// The desktop program's arguments that name nothing are refused before it
// starts: files and folders that exist, options and the toolkit's options
// with their values pass.
TEST(CommandLine, ArgumentsThatNameNothingAreFound)
{
    // The test runs in a fresh directory, so "party.qr" written here is the only file, and "."
    // exists as a folder.
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    WriteFile("party.qr", "2d6\n");
    struct Case
    {
        std::vector<std::string> arguments;
        std::vector<std::string> unknown;
    };
    // "--display" takes ":1" as its value. "-x" passes as an option. After "--", "--odd.qr" and
    // "-" are plain names, and neither exists in the directory, so both are reported.
    const Case cases[] = {
        {{}, {}},
        {{"party.qr", "."}, {}},
        {{"--display", ":1", "party.qr", "--sync", "missing.qr"}, {"missing.qr"}},
        {{"--display=:1", "-x", "1d20"}, {"1d20"}},
        {{"3", "of", "4d6"}, {"3", "of", "4d6"}},
        {{"--", "--odd.qr", "-"}, {"--odd.qr", "-"}},
    };
    for (const Case& c : cases)
    {
        Arguments arguments(c.arguments);
        EXPECT_EQ(UnknownDesktopArguments(arguments.Count(), arguments.Values()), c.unknown)
            << (c.arguments.empty() ? std::string() : c.arguments[0]);
    }
}

// Each test gets a fresh registry. The refusal line depends on whether the unknown words read as a
// roll.
class DesktopArgumentsTest : public RegistryTest
{
};

TEST_F(DesktopArgumentsTest, ARollGivenWithoutAnOptionSuggestsIt)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    struct Case
    {
        std::vector<std::string> unknown;
        const char* line;
    };
    // When the unknown words, joined by spaces, read as a roll, the line suggests --roll with that
    // text. Otherwise it names only the first unknown word, even when a later one is a roll.
    const Case cases[] = {
        {{"1d20"}, "\"1d20\" is no file; to roll it, use: tessaro --roll \"1d20\""},
        {{"3", "of", "4d6kh3"}, "\"3 of 4d6kh3\" is no file; to roll it, use: tessaro --roll \"3 of 4d6kh3\""},
        {{"party.qr"}, "\"party.qr\" is neither an option nor an existing file (tessaro --help lists the options)"},
        {{"party.qr", "1d6"},
         "\"party.qr\" is neither an option nor an existing file (tessaro --help lists the options)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefuseDesktopArguments(c.unknown), c.line) << c.unknown[0];
}
