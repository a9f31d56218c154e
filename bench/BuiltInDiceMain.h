#pragma once

// The main of a benchmark program whose rolls name the built-in custom dice
// ("4dF", "1dShadowrun"): the toolkit's base library and the registry with
// its defaults, as the program has them after a start without a file.

#include "core/dice/CustomDiceManager.h"
#include "support/CleanupTask.h"
#include "support/CommonSingletonManager.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

inline int RunBenchmarksWithBuiltInDice(int argc, char** argv)
{
    wxInitializer wx;
    CommonSingletonManager::Create();
    CustomDiceManager::Get().CreateDefaults();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    VantorCleanup::RunCleanup();
    return 0;
}
