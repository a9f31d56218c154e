// The probability window's distribution of count dice of `sides` sides plus a
// modifier, for small random rolls, against counting every outcome one by one
// (or, where there are too many, against adding one die at a time), and its
// lines against printf's where the numbers fit printf's fields.

#include "FuzzSupport.h"

#include "core/probability/ProbabilityDistribution.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Outcomes up to this many are counted one by one.
constexpr uint64_t kBruteForceOutcomes = 100'000;

// The number of ways to roll each total from count (0-based: count dice
// showing 0 each), by enumerating every outcome.
std::vector<mpz_class> CountEveryOutcome(int count, int sides)
{
    std::vector<mpz_class> ways(static_cast<size_t>(count) * (sides - 1) + 1);
    std::vector<int> dice(static_cast<size_t>(count), 0);
    for (;;)
    {
        int total = 0;
        for (int value : dice)
            total += value;
        ++ways[static_cast<size_t>(total)];
        int i = 0;
        while (i < count && ++dice[static_cast<size_t>(i)] == sides)
            dice[static_cast<size_t>(i++)] = 0;
        if (i == count)
            return ways;
    }
}

// The same by adding one die at a time.
std::vector<mpz_class> AddDiceOneByOne(int count, int sides)
{
    std::vector<mpz_class> ways{1};
    for (int die = 0; die < count; ++die)
    {
        std::vector<mpz_class> next(ways.size() + static_cast<size_t>(sides) - 1);
        for (size_t total = 0; total < ways.size(); ++total)
            for (int value = 0; value < sides; ++value)
                next[total + static_cast<size_t>(value)] += ways[total];
        ways.swap(next);
    }
    return ways;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // The first byte picks small or middling rolls: the first are counted
    // outcome by outcome, the second die by die.
    const bool small = data[0] % 2 == 0;
    const int count = 1 + data[1] % (small ? 8 : 40);
    const int sides = 1 + data[2] % (small ? 12 : 40);
    int32_t modifier = static_cast<int8_t>(data[3]);
    if (size >= 8)
    {
        uint32_t wide = 0;
        for (int i = 4; i < 8; ++i)
            wide = wide << 8 | data[i];
        modifier = static_cast<int32_t>(wide); // the whole range, extremes included
    }

    const std::unique_ptr<ProbabilityDistribution> distribution =
        ProbabilityDistribution::Compute(count, sides, modifier);
    FUZZ_CHECK(distribution, "%dd%d%+d was not computed", count, sides, modifier);

    mpz_class outcomes = 1;
    for (int i = 0; i < count; ++i)
        outcomes *= sides;
    const std::vector<mpz_class> ways =
        outcomes <= kBruteForceOutcomes ? CountEveryOutcome(count, sides) : AddDiceOneByOne(count, sides);
    FUZZ_CHECK(distribution->Outcomes() == outcomes, "%dd%d: wrong number of outcomes", count, sides);
    FUZZ_CHECK(distribution->LineCount() == ways.size(), "%dd%d: %zu lines, not %zu", count, sides,
               distribution->LineCount(), ways.size());

    const bool printable = outcomes < (mpz_class(1) << 53);
    std::string all;
    size_t longest = 0;
    for (size_t line = 0; line < ways.size(); ++line)
    {
        const int64_t total = int64_t(count) + int64_t(line) + modifier;
        FUZZ_CHECK(distribution->Total(line) == total, "%dd%d%+d: line %zu has total %lld", count, sides, modifier,
                   line, static_cast<long long>(distribution->Total(line)));
        FUZZ_CHECK(distribution->Combinations(line) == ways[line], "%dd%d: wrong count for line %zu", count, sides,
                   line);
        const std::string text = distribution->Line(line);
        if (printable && ways[line].fits_sint_p())
        {
            char expected[256];
            std::snprintf(expected, sizeof expected, "%ld - %d/%.0f (%.4g)", long(total), int(ways[line].get_si()),
                          outcomes.get_d(), ways[line].get_d() / outcomes.get_d());
            FUZZ_CHECK(text == expected, "%dd%d%+d line %zu: \"%s\", printf gives \"%s\"", count, sides, modifier,
                       line, text.c_str(), expected);
        }
        FUZZ_CHECK(text.size() <= distribution->MaxLineLength(), "%dd%d: line %zu longer than the most", count,
                   sides, line);
        longest = std::max(longest, text.size());
        all += text + "\r\n";
    }
    FUZZ_CHECK(distribution->Line(distribution->LongestLine()).size() == longest, "%dd%d%+d: not the longest line",
               count, sides, modifier);
    std::string copied;
    distribution->AppendAllLines(copied, "\r\n");
    FUZZ_CHECK(copied == all, "%dd%d%+d: the copied text differs from the lines", count, sides, modifier);
    FUZZ_CHECK(copied.size() <= distribution->AllLinesLength(2), "%dd%d%+d: copied text beyond its bound", count,
               sides, modifier);
    return 0;
}
