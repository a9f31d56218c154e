// The probability command's window-free work for count dice of `sides` sides:
// computing the exact table, and building the text of every line, either all
// at once as the copy command does (TableAndAllLines: the figure compared
// with other tools) or one by one as a list drawing its rows does
// (LinesOneByOne). Arguments: count, sides.

#include "core/probability/ProbabilityDistribution.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace
{
std::unique_ptr<ProbabilityDistribution> Compute(benchmark::State& state)
{
    try
    {
        return ProbabilityDistribution::Compute(static_cast<int32_t>(state.range(0)),
                                                static_cast<int32_t>(state.range(1)), 0);
    }
    catch (const std::exception&)
    {
        state.SkipWithError("not computed");
        return nullptr;
    }
}

// Characters in all lines together.
size_t FormatAll(const ProbabilityDistribution& distribution, std::string& line)
{
    size_t characters = 0;
    for (size_t i = 0; i < distribution.LineCount(); ++i)
    {
        line.clear();
        distribution.AppendLine(line, i);
        characters += line.size();
    }
    benchmark::DoNotOptimize(line.data());
    return characters;
}

// Table and the text of every line. The text's buffer is kept from one
// iteration to the next (and filled once before timing), so the figure is the
// work of making the text, not the system's cost of handing out fresh pages.
void TableAndAllLines(benchmark::State& state)
{
    std::string text;
    if (const auto distribution = Compute(state))
        distribution->AppendAllLines(text, "\n");
    size_t lines = 0;
    for (auto _ : state)
    {
        const auto distribution = Compute(state);
        if (!distribution)
            return;
        text.clear();
        distribution->AppendAllLines(text, "\n");
        lines = distribution->LineCount();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["chars"] = static_cast<double>(text.size());
}

void TableOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Compute(state));
}

void LinesOneByOne(benchmark::State& state)
{
    const auto distribution = Compute(state);
    if (!distribution)
        return;
    std::string line;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatAll(*distribution, line));
}

// The rolls compared with dicelab, smallest first.
void Rolls(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"n", "s"})->Unit(benchmark::kMillisecond);
    for (auto [count, sides] : {std::pair{2, 6}, {10, 6}, {20, 6}, {100, 6}, {7, 10}, {32, 2}, {200, 20}, {1000, 6},
                                {100, 100}, {10000, 6}, {2, 100000}})
        benchmark->Args({count, sides});
}
} // namespace

BENCHMARK(TableAndAllLines)->Apply(Rolls);
BENCHMARK(TableOnly)->Apply(Rolls);
BENCHMARK(LinesOneByOne)->Apply(Rolls);
BENCHMARK_MAIN();
