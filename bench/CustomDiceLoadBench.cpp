// Reading and writing "CustomDice.xml" with many dice. Every die carries a
// base roll naming another die and some slots nest other dice, so each die
// costs a roll parse and name lookups: work per die must stay constant,
// whatever the number of dice.

#include "core/customdicefile/CustomDiceFile.h"
#include "core/dice/DiceRoll.h"
#include "core/dice/CustomDiceManager.h"
#include "core/dice/RegistrySession.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <wx/init.h>

namespace
{
// The built-in dice followed by `count` dice D0, D1, ... of six slots. Every
// odd die's base roll is "1dD<i-1>+1", every even die's "2d6", and every
// fourth die's last slot nests the die before it.
void MakeDice(CustomDiceManager& registry, int count)
{
    registry.CreateDefaults();
    RefPtr<CustomDice> previous = registry.FindByName("6");
    for (int i = 0; i < count; ++i)
    {
        RefPtr<CustomDice> die(new CustomDice(wxString::Format("Die number %d", i), 0));
        die->SetName(wxString::Format("D%d", i));
        for (long value = 1; value <= 6; ++value)
            die->AddSlot(1, value, value == 6 && i % 4 == 0 ? previous : RefPtr<CustomDice>());
        // Built directly: the setup should not depend on the speed of parsing.
        DiceRoll base;
        if (i % 2)
        {
            previous->ApplyTo(base);
            base.modifier = 1;
        }
        else
        {
            base.sides = 6;
        }
        base.count = i % 2 ? 1 : 2;
        die->SetBaseRoll(base);
        registry.Add(die);
        previous = die;
    }
}

// A private file for one size, made once through the program's own writer.
std::string FileFor(int count)
{
    char pattern[] = "/tmp/tessaro-bench-XXXXXX";
    const std::string path = std::string(mkdtemp(pattern) ? pattern : "/tmp") + "/CustomDice.xml";
    RegistrySession session;
    MakeDice(session.Registry(), count);
    if (!CustomDiceFile().Save(session.Registry(), path))
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    return path;
}

void RemoveFile(const std::string& path)
{
    std::remove(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
}

void Load(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = FileFor(count);
    std::optional<RegistrySession> session;
    for (auto _ : state)
    {
        session.emplace();
        if (!CustomDiceFile().Load(session->Registry(), path))
            state.SkipWithError("the file did not load");
        state.PauseTiming();
        session.reset(); // freeing the dice is not part of loading
        state.ResumeTiming();
    }
    RemoveFile(path);
    state.SetItemsProcessed(state.iterations() * count);
}

void Save(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = FileFor(count);
    {
        RegistrySession session;
        CustomDiceFile file;
        file.Load(session.Registry(), path);
        for (auto _ : state)
            if (!file.Save(session.Registry(), path))
                state.SkipWithError("the file was not written");
    }
    RemoveFile(path);
    state.SetItemsProcessed(state.iterations() * count);
}
} // namespace

BENCHMARK(Load)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Save)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
