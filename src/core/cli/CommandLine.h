#pragma once

#include "core/probability/DistributionFormats.h"

#include <ostream>
#include <string>
#include <vector>

// The program's options, for scripts and terminals; none of them needs a
// display:
//   tessaro --distribution ROLL [--format tsv|csv|json]
//   tessaro --roll ROLL [--seed N]
//   tessaro --help
//   tessaro --version
// Options start with "--" (also as "--format=csv"); the words that follow
// --distribution or --roll up to the next option are the roll's text, joined
// with spaces; after "--" every argument is a word. Without any of these
// options the desktop program starts (CommandLineFiles).
//
// Exit statuses: 0 done; 1 a roll that cannot be computed or rolled, or
// output that could not be written; 2 a command line not understood (an
// unknown option, a missing or wrong value, a text that is no roll), with
// one line on standard error.
struct CommandLine
{
    enum class Mode
    {
        Desktop, // no option of ours: the window program
        Help,
        Version,
        Distribution,
        Roll,
        Refused, // `error` says why
    };
    Mode mode = Mode::Desktop;
    std::string rollText; // UTF-8 as the arguments came
    DistributionFormat format = DistributionFormat::TabSeparated;
    bool seeded = false;
    unsigned seed = 0;
    std::string error; // one line, without "tessaro: " and the line end
};

// Reads the arguments (argv[1] to argv[argc - 1]).
CommandLine ReadCommandLine(int argc, char** argv);

// Whether the arguments ask for one of the modes above rather than the
// window program. The toolkit's own options (--display and the like) are the
// window program's.
bool IsCommandLineMode(int argc, char** argv);

// The desktop program's arguments that name nothing, in order: each that is
// neither an option (the toolkit's, with its value, or any other starting
// with "-", which the window program names and leaves out) nor an existing
// file or folder. After "--" every argument is a file. The window program
// is not started with any: a file manager passes files that exist, and a
// roll typed without --roll ("tessaro 1d20") would open an empty window.
std::vector<std::string> UnknownDesktopArguments(int argc, char** argv);

// The one line (without "tessaro: ") that refuses them: it names the first,
// or, when together they read as a roll, suggests --roll with them. Reads
// the custom dice of the working directory (never writing them); needs the
// toolkit's base library.
std::string RefuseDesktopArguments(const std::vector<std::string>& unknown);

// Runs a mode other than Desktop and returns its exit status. The roll
// commands set up the custom dice registry from "CustomDice.xml" in the
// working directory (never writing it) and take it down again; they need the
// toolkit's base library.
int RunCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

// What --help prints.
std::string UsageText();
