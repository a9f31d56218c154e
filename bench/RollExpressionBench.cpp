// Typed rolls: their exact distributions, and the Roll command for one of
// them beside the same command for the plain roll it resembles.

#include "BuiltInDiceMain.h"
#include "core/dice/RollExpression.h"
#include "core/mainwindow/RollResults.h"
#include "core/probability/RollDistribution.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace
{
// Parses once, outside the timed loop, so the figures below leave out the cost of reading the
// text.
RollExpression MakeExpression(const char* text)
{
    RollExpression expression;
    expression.Parse(text);
    return expression;
}

void Distribution(benchmark::State& state, const char* text)
{
    const RollExpression expression = MakeExpression(text);
    // Each iteration computes the whole distribution afresh; a roll that cannot be computed
    // throws, is marked skipped, and the loop goes on with an empty pointer.
    for (auto _ : state)
    {
        std::unique_ptr<RollDistribution> distribution;
        try
        {
            distribution = RollDistribution::Compute(expression);
        }
        catch (const std::exception&)
        {
            state.SkipWithError("not computed");
        }
        // Keeps the compiler from dropping the computation whose result is never read.
        benchmark::DoNotOptimize(distribution);
    }
}

// 10000 rolls, the most the main window asks for.
void RollCommand(benchmark::State& state, const char* text)
{
    const RollExpression expression = MakeExpression(text);
    // Fixes the seed of the C library generator once, before timing, so runs can be compared.
    std::srand(1);
    for (auto _ : state)
    {
        RollResults::Output out;
        RollResults::Roll(expression, 10000, false, false, out);
        benchmark::DoNotOptimize(out.sum);
    }
}
} // namespace

BENCHMARK_CAPTURE(Distribution, mixed, "1d8+2d6+3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Distribution, pool, "10d10>=7")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Distribution, exploding, "3d6!")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Distribution, ability_exploding, "4d6!kh3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Distribution, halves, "100d6kh50+100d6kl50")->Unit(benchmark::kMillisecond);
// The plain roll keeps three of four d6, as the typed roll below does before adding its d4.
BENCHMARK_CAPTURE(RollCommand, plain_4d6_drop_low_1, "4d6 drop low 1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RollCommand, typed_4d6kh3_plus_1d4, "4d6kh3+1d4")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithBuiltInDice(argc, argv);
}
