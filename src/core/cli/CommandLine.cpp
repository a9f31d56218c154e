/*
 * Decides from main's arguments whether the program runs as a terminal command or as the desktop
 * program, and carries out the terminal commands. IsCommandLineMode looks for any "--" option that
 * is not the toolkit's. ReadCommandLine turns the arguments into a CommandLine whose mode picks
 * what RunCommandLine does; a Refused value carries its error line instead. For the desktop,
 * UnknownDesktopArguments collects arguments that are neither options nor existing paths, and
 * RefuseDesktopArguments words the refusal. The roll modes load custom dice through WithRegistry
 * before handing the text to PrintDistribution or PrintRoll.
 */
#include "core/cli/CommandLine.h"

#include "core/cli/DistributionCommand.h"
#include "core/cli/RollCommand.h"
#include "core/customdicefile/CustomDiceFile.h"
#include "core/dice/CustomDiceManager.h"
#include "core/dice/RegistrySession.h"
#include "support/Version.h"

#include "core/dice/RollExpression.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace
{
// GTK's own options, which the toolkit takes out of the arguments before the
// window program sees them.
const char* const kToolkitOptions[] = {"--display",     "--screen",   "--class",        "--name",
                                       "--gtk-module",  "--sync",     "--g-fatal-warnings",
                                       "--gtk-debug",   "--gtk-no-debug", "--gdk-debug", "--gdk-no-debug"};

// Matches whole names only, so a caller must strip any "=value" first, as IsCommandLineMode does
// through OptionName.
bool IsToolkitOption(const std::string& name)
{
    for (const char* option : kToolkitOptions)
        if (name == option)
            return true;
    return false;
}

// The toolkit's options that take the next argument as their value, when
// not given as "--display=:1".
bool TakesToolkitValue(const std::string& argument)
{
    // All but these two flags take the next argument as their value; a joined "--display=:1"
    // equals no name here, so no following argument is skipped for it.
    return IsToolkitOption(argument) && argument != "--sync" && argument != "--g-fatal-warnings";
}

bool PathExists(const char* path)
{
    struct stat status;
    // stat succeeds for files and folders alike; any failure, such as a missing entry, counts as
    // not existing.
    return ::stat(path, &status) == 0;
}

bool IsOption(const char* argument)
{
    // Needs at least one character after "--", so "--" alone and "-x" are not options; the &&
    // stops before index 2 whenever an earlier byte is the terminator.
    return argument[0] == '-' && argument[1] == '-' && argument[2] != '\0';
}

// The option's name, without any "=value".
std::string OptionName(const char* argument)
{
    const char* equals = std::strchr(argument, '=');
    // Splits at the first '=': "--format=csv" gives "--format", and "--seed" comes back unchanged.
    return equals ? std::string(argument, equals) : std::string(argument);
}

bool ReadSeed(const std::string& text, unsigned& seed)
{
    // Ten digits at most keeps strtoull from overflowing, and the digit check refuses the signs
    // and spaces strtoull would accept; "4294967296" passes here but fails the 32-bit test below.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value > 0xffffffffULL)
        return false;
    seed = static_cast<unsigned>(value);
    return true;
}

CommandLine Refuse(const std::string& error)
{
    // Starts from defaults so only mode and error differ from an empty command line.
    CommandLine refused;
    refused.mode = CommandLine::Mode::Refused;
    refused.error = error;
    return refused;
}

// Runs one roll command with the registry of the working directory.
template <typename Command>
int WithRegistry(Command command)
{
    // The session is a local, so the registry it holds lasts only until the command returns; a
    // file that cannot be loaded leaves the built-in dice, and nothing here saves the file.
    RegistrySession session;
    CustomDiceManager& registry = session.Registry();
    if (!CustomDiceFile().Load(registry, "CustomDice.xml"))
        registry.CreateDefaults();
    return command();
}

// Arguments are UTF-8 here; other bytes are taken one character each.
wxString RollArgumentText(const std::string& text)
{
    // FromUTF8 yields an empty string for bytes that are not valid UTF-8; the check on the input's
    // emptiness keeps an empty argument from taking the fallback.
    wxString converted = wxString::FromUTF8(text.c_str());
    if (converted.empty() && !text.empty())
        converted = wxString::From8BitData(text.c_str());
    return converted;
}
} // namespace

bool IsCommandLineMode(int argc, char** argv)
{
    // Scans in order, so "--" before any of our options means the desktop, while "tessaro
    // --display=:1 --roll 1d6" is a command because of --roll.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (IsOption(argv[i]) && !IsToolkitOption(OptionName(argv[i])))
            return true;
    }
    return false;
}

std::vector<std::string> UnknownDesktopArguments(int argc, char** argv)
{
    std::vector<std::string> unknown;
    // Cleared by the first "--"; every argument after it is checked as a path, even one starting
    // with "-".
    bool options = true;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (options && std::strcmp(argument, "--") == 0)
        {
            options = false;
            continue;
        }
        // Anything starting with "-" and longer than one character is left to the window program;
        // a lone "-" falls through and is checked as a path. "--display :1" also skips ":1".
        if (options && argument[0] == '-' && argument[1] != '\0')
        {
            if (TakesToolkitValue(argument))
                ++i;
            continue;
        }
        // Paths are checked against the working directory, as given.
        if (!PathExists(argument))
            unknown.push_back(argument);
    }
    return unknown;
}

std::string RefuseDesktopArguments(const std::vector<std::string>& unknown)
{
    std::string words;
    for (const std::string& word : unknown)
        words += (words.empty() ? "" : " ") + word;
    // Only whether the words parse matters; the count and expression are discarded. The registry
    // is loaded so custom die names read as rolls too.
    const bool isRoll = WithRegistry([&] {
        Count rolls = 0;
        RollExpression roll;
        std::string error;
        return ReadCommandRoll(RollArgumentText(words), rolls, roll, error);
    });
    if (isRoll)
        return "\"" + OneLine(words) + "\" is no file; to roll it, use: tessaro --roll \"" + OneLine(words) + "\"";
    // Names only the first unknown argument, even when several were given.
    return "\"" + OneLine(unknown.front()) +
           "\" is neither an option nor an existing file (tessaro --help lists the options)";
}

CommandLine ReadCommandLine(int argc, char** argv)
{
    CommandLine line;
    // Help and version are only noted here and decided after the loop, but an unknown option or
    // bad value met first still refuses at once.
    bool help = false, version = false, formatGiven = false, seedGiven = false, wordsOnly = false;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (!wordsOnly && std::strcmp(argument, "--") == 0)
        {
            wordsOnly = true;
            continue;
        }
        // Words are collected wherever they stand, before or after --roll; in desktop mode they
        // are dropped.
        if (wordsOnly || !IsOption(argument))
        {
            words.push_back(argument);
            continue;
        }
        const std::string name = OptionName(argument);
        const char* equals = std::strchr(argument, '=');
        // The option's value: after "=", or the next argument.
        const auto value = [&](std::string& into) {
            if (equals)
            {
                into = equals + 1;
                return true;
            }
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        if (name == "--help" || name == "--version")
        {
            if (equals)
                return Refuse(name + " takes no value");
            (name == "--help" ? help : version) = true;
        }
        else if (name == "--distribution" || name == "--roll")
        {
            const CommandLine::Mode mode =
                name == "--roll" ? CommandLine::Mode::Roll : CommandLine::Mode::Distribution;
            // Repeating the same mode is accepted and its words join: "--roll 1d6 --roll 2d6"
            // rolls "1d6 2d6".
            if (line.mode != CommandLine::Mode::Desktop && line.mode != mode)
                return Refuse("--distribution and --roll cannot be given together");
            line.mode = mode;
            // "--roll=1d6" puts its value among the words at the position it had.
            if (equals)
                words.push_back(equals + 1);
        }
        else if (name == "--format")
        {
            std::string format;
            if (!value(format))
                return Refuse("--format needs a value: tsv, csv or json");
            if (!ReadDistributionFormat(format, line.format))
                return Refuse("unknown format \"" + format + "\" (tsv, csv or json)");
            formatGiven = true;
        }
        else if (name == "--seed")
        {
            std::string seed;
            if (!value(seed))
                return Refuse("--seed needs a number from 0 to 4294967295");
            if (!ReadSeed(seed, line.seed))
                return Refuse("--seed needs a number from 0 to 4294967295, not \"" + seed + "\"");
            line.seeded = seedGiven = true;
        }
        else
        {
            return Refuse("unknown option \"" + name + "\" (tessaro --help lists the options)");
        }
    }

    // Help and version win over everything after the loop, so "tessaro --roll --help" prints the
    // usage without needing a roll.
    if (help || version)
    {
        line.mode = help ? CommandLine::Mode::Help : CommandLine::Mode::Version;
        return line;
    }
    // Checked before the desktop return, so "--seed 5" without --roll is refused rather than
    // starting the window program.
    if (formatGiven && line.mode != CommandLine::Mode::Distribution)
        return Refuse("--format goes with --distribution");
    if (seedGiven && line.mode != CommandLine::Mode::Roll)
        return Refuse("--seed goes with --roll");
    if (line.mode == CommandLine::Mode::Desktop)
        return line;
    // Reached only by the two roll modes; Help, Version and Desktop have already returned.
    if (words.empty())
        return Refuse(std::string(line.mode == CommandLine::Mode::Roll ? "--roll" : "--distribution") +
                      " needs a roll, such as \"4d6 drop low 1\"");
    for (const std::string& word : words)
        line.rollText += (line.rollText.empty() ? "" : " ") + word;
    return line;
}

int RunCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    // Help and Version fall through to the write check below; the roll modes return their
    // command's own status.
    switch (line.mode)
    {
    case CommandLine::Mode::Help:
        out << UsageText();
        break;
    case CommandLine::Mode::Version:
        out << "tessaro " << TESSARO_VERSION << "\n";
        break;
    case CommandLine::Mode::Distribution:
        return WithRegistry([&] { return PrintDistribution(RollArgumentText(line.rollText), out, err, line.format); });
    case CommandLine::Mode::Roll:
        // A given seed makes srand start from the same state on each run; without one, the current
        // time in seconds is used, so two runs within one second start alike.
        std::srand(line.seeded ? line.seed : static_cast<unsigned>(std::time(nullptr)));
        return WithRegistry([&] { return PrintRoll(RollArgumentText(line.rollText), out, err); });
    case CommandLine::Mode::Refused:
        err << "tessaro: " << line.error << "\n";
        return 2;
    case CommandLine::Mode::Desktop:
        // A Desktop value is not meant to reach here; it is treated like a refused command line,
        // with status 2.
        err << "tessaro: no command-line mode was asked for\n";
        return 2;
    }
    // The flush forces buffered help or version text out so that a failed write shows in the
    // stream state.
    out.flush();
    if (!out)
    {
        err << "tessaro: the output could not be written.\n";
        return 1;
    }
    return 0;
}

std::string UsageText()
{
    return "Usage: tessaro [FILE.qr...]\n"
           "       tessaro --distribution ROLL [--format tsv|csv|json]\n"
           "       tessaro --roll ROLL [--seed N]\n"
           "       tessaro --help | --version\n"
           "\n"
           "Without options the desktop program starts and opens each QuickRoll file\n"
           "named in a window of its own; an argument that is neither an option nor an\n"
           "existing file is refused before any window opens (a roll given so suggests\n"
           "--roll). The desktop program needs a display: without one it says\n"
           "\"no display\" in one line and ends. The options need no display:\n"
           "\n"
           "  --distribution ROLL  print how likely every total of one roll of ROLL is,\n"
           "                       exactly: total, count of outcomes, probability, at\n"
           "                       least, at most (\"3 of 4d6\" gives the figures of one\n"
           "                       roll of 4d6)\n"
           "  --format FORMAT      how --distribution writes its table: tsv (tab-separated,\n"
           "                       the default), csv, or json (counts as strings of digits)\n"
           "  --roll ROLL          roll ROLL, such as \"3 of 4d6 drop low 1\": one line per\n"
           "                       roll as the main window lists them, then the sum\n"
           "  --seed N             start --roll's random numbers from N (0 to 4294967295):\n"
           "                       the same seed gives the same results\n"
           "  --help               print this text\n"
           "  --version            print the program's name and version\n"
           "  --                   end of options: what follows are files, or the roll's words\n"
           "\n"
           "A ROLL may be given as several words; they are joined with spaces. Custom dice\n"
           "come from \"CustomDice.xml\" in the current directory, which is never written.\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  the roll cannot be computed or rolled (too large, out of memory, a text\n"
           "     table asked for a number), the output could not be written, or the\n"
           "     desktop program has no display\n"
           "  2  the command line was not understood: an unknown option, a missing or\n"
           "     wrong value, a text that is no roll, a number beyond what a roll holds,\n"
           "     or an argument that is neither an option nor an existing file\n";
}
