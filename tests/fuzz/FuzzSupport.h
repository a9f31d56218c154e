#pragma once

// Shared by the fuzz targets: the toolkit's base library, a scratch working
// directory of the process's own, a fresh registry for every input, and the
// check that stops the run on a broken property.

#include "core/dice/CustomDiceManager.h"
#include "core/dice/RegistrySession.h"
#include "support/CleanupTask.h"
#include "support/CommonSingletonManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

// Aborts with the message, so libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition, ...)                                                                               \
    do                                                                                                           \
    {                                                                                                            \
        if (!(condition))                                                                                        \
        {                                                                                                        \
            std::fprintf(stderr, "Check failed: %s\n", #condition);                                             \
            std::fprintf(stderr, __VA_ARGS__);                                                                   \
            std::fputc('\n', stderr);                                                                            \
            std::abort();                                                                                        \
        }                                                                                                        \
    } while (0)

inline std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// A directory of the process's own for the files the targets write; it is
// removed when the process ends. (Not the working directory: libFuzzer reads
// the corpus paths it was given relative to that after initialising.)
inline std::string& ScratchDirectory()
{
    static std::string directory;
    return directory;
}

// The path of a file in that directory.
inline wxString Scratch(const char* name)
{
    return wxString::FromUTF8((ScratchDirectory() + "/" + name).c_str());
}

// The base library, once, and the scratch directory.
inline void InitFuzzing()
{
    static wxInitializer initializer;
    if (!initializer.IsOk())
    {
        std::fputs("Failed to initialise the toolkit's base library.\n", stderr);
        std::abort();
    }
    wxLog::EnableLogging(false);
    std::string& directory = ScratchDirectory();
    if (directory.empty())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
        {
            std::fputs("Failed to make a scratch directory.\n", stderr);
            std::abort();
        }
        directory = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDirectory(), ignored);
        });
    }
}

// libFuzzer's start-up hook, the same for every target (each target is a
// program of its own and includes this header once).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitFuzzing();
    return 0;
}


