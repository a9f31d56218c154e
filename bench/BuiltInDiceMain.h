#pragma once

// The main of a benchmark program whose rolls name the built-in custom dice
// ("4dF", "1dShadowrun"): the toolkit's base library and the registry with
// its defaults, as the program has them after a start without a file.

#include "core/dice/RegistrySession.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

inline int RunBenchmarksWithBuiltInDice(int argc, char** argv)
{
    wxInitializer wx;
    RegistrySession session(RegistrySession::Dice::BuiltIn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
