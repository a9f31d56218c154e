// The distribution command's window-free work for ordinary dice with a drop
// clause and for custom dice: computing the exact distribution
// (Compute/...), and that plus the text of every line of its table as the
// command-line mode prints it (ComputeAndTable/..., the figure compared with
// dicelab by distribution_vs_dicelab.sh).

#include "BuiltInDiceMain.h"
#include "core/dice/DiceRoll.h"
#include "core/probability/DistributionTable.h"
#include "core/probability/RollDistribution.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace
{
const char* const kRolls[] = {
    "4d6 drop low 1",   "2d20 drop low 1",    "10d10 drop low 3",     "20d6 drop low 5",
    "100d6 drop low 50", "1000d6 drop high 1", "10000d6 drop low 1",  "100d1000 drop low 50",
    "4dF",              "1000dF",             "1dShadowrun",          "10dShadowrun",
};

std::shared_ptr<const RollDistribution> Compute(benchmark::State& state)
{
    DiceRoll roll;
    if (!roll.Parse(kRolls[state.range(0)]))
    {
        state.SkipWithError("not a roll");
        return nullptr;
    }
    try
    {
        return RollDistribution::Compute(roll);
    }
    catch (const std::exception&)
    {
        state.SkipWithError("not computed");
        return nullptr;
    }
}

void Name(benchmark::State& state)
{
    state.SetLabel(kRolls[state.range(0)]);
}

void ComputeOnly(benchmark::State& state)
{
    Name(state);
    for (auto _ : state)
        if (!Compute(state))
            return;
}

void ComputeAndTable(benchmark::State& state)
{
    Name(state);
    std::string text;
    for (auto _ : state)
    {
        const auto distribution = Compute(state);
        if (!distribution)
            return;
        text.clear();
        DistributionTable(distribution).AppendTabSeparated(text, "\n");
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = static_cast<double>(text.size());
}

void Rolls(benchmark::internal::Benchmark* benchmark)
{
    benchmark->DenseRange(0, static_cast<int>(std::size(kRolls)) - 1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(ComputeOnly)->Apply(Rolls);
BENCHMARK(ComputeAndTable)->Apply(Rolls);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithBuiltInDice(argc, argv);
}
