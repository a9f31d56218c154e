#include "core/cli/CommandLine.h"
#include "core/probability/BigNumberMemory.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>
#include <unistd.h>
#include <wx/init.h>

namespace
{
// Where the window program lives beside this one: in the same directory in
// a build, in the private directory the install rules give it otherwise.
const char* const kWindowProgramPlaces[] = {"tessaro-window", "../libexec/tessaro/tessaro-window"};

std::string OwnDirectory()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    const std::string own(path, static_cast<size_t>(length));
    return own.substr(0, own.rfind('/') + 1);
}
} // namespace

// The program a user or a script starts. Its command-line modes need only
// the toolkit's base library, and this executable links nothing more: a
// script's "tessaro --distribution 1000d6" does not pay for loading the
// eighty-odd libraries of the windows, which took longer than the table.
// Without a mode of its own it hands over to the window program, with the
// same arguments.
int main(int argc, char** argv)
{
    RouteBigNumberMemory();
    if (IsCommandLineMode(argc, argv))
    {
        const CommandLine commandLine = ReadCommandLine(argc, argv);
        wxInitializer initializer(argc, argv);
        if (!initializer.IsOk())
        {
            std::fputs("tessaro: the toolkit's base library could not be initialised.\n", stderr);
            return 1;
        }
        return RunCommandLine(commandLine, std::cout, std::cerr);
    }
    // Refused before any window opens, as the other usage errors are.
    const std::vector<std::string> unknown = UnknownDesktopArguments(argc, argv);
    if (!unknown.empty())
    {
        wxInitializer initializer(argc, argv);
        std::fprintf(stderr, "tessaro: %s\n", RefuseDesktopArguments(unknown).c_str());
        return 2;
    }
    const std::string directory = OwnDirectory();
    std::string tried;
    for (const char* place : kWindowProgramPlaces)
    {
        const std::string program = directory + place;
        if (access(program.c_str(), X_OK) == 0)
        {
            execv(program.c_str(), argv);
            std::fprintf(stderr, "tessaro: the window program %s could not be started: %s\n", program.c_str(),
                         std::strerror(errno));
            return 1;
        }
        tried += (tried.empty() ? "" : " or ") + program;
    }
    std::fprintf(stderr, "tessaro: the window program is missing (%s)\n", tried.c_str());
    return 1;
}
