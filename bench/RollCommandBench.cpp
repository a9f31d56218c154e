// The Roll command's core work, beside the bare rolling loop it is built on:
// the difference is what making the result lines costs.

#include "BuiltInDiceMain.h"
#include "core/dice/DiceRoll.h"
#include "core/mainwindow/RollResults.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace
{
DiceRoll MakeRoll(const char* text)
{
    DiceRoll roll;
    roll.Parse(text);
    return roll;
}

// Rolls = range(0), the roll text from the benchmark's argument list.
void BareRolling(benchmark::State& state, const char* text)
{
    const DiceRoll roll = MakeRoll(text);
    const Count rolls = state.range(0);
    std::vector<int64_t> dice(static_cast<size_t>(rolls) * (roll.count + 1));
    std::srand(1);
    for (auto _ : state)
    {
        for (Count j = 0; j < rolls; ++j)
        {
            int64_t* cursor = dice.data() + j * (roll.count + 1);
            benchmark::DoNotOptimize(roll.RollSplit(cursor, cursor));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rolls * roll.count);
}

void RollCommand(benchmark::State& state, const char* text)
{
    const DiceRoll roll = MakeRoll(text);
    const Count rolls = state.range(0);
    std::srand(1);
    size_t characters = 0;
    for (auto _ : state)
    {
        RollResults::Output out;
        RollResults::Roll(roll, rolls, false, false, out);
        characters = 0;
        for (const std::string& line : out.lines)
            characters += line.size();
        benchmark::DoNotOptimize(out.sum);
    }
    state.SetItemsProcessed(state.iterations() * rolls * roll.count);
    state.counters["chars"] = static_cast<double>(characters);
}

// A fixed text with range(0) embedded rolls, expanded once per iteration:
// the work must grow with the length of the text, not its square.
void ExpandText(benchmark::State& state)
{
    wxString text;
    for (long i = 0; i < state.range(0); ++i)
        text += "a [[1d6]] ";
    std::srand(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(CustomDiceManager::Get().ExpandText(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK_CAPTURE(BareRolling, 100d6, "100d6")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RollCommand, 100d6, "100d6")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareRolling, 1000d6, "1000d6")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RollCommand, 1000d6, "1000d6")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareRolling, 1000dF, "1000dF")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RollCommand, 1000dF, "1000dF")->Arg(1000)->Unit(benchmark::kMillisecond);
// The largest command the main window asks for.
BENCHMARK_CAPTURE(RollCommand, 10000d6, "10000d6")->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandText)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithBuiltInDice(argc, argv);
}
