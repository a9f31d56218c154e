#include "core/probability/ProbabilityDistribution.h"
#include "core/probability/DistributionWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Table = std::vector<mpz_class>;

std::unique_ptr<ProbabilityDistribution> Computed(int32_t count, int32_t sides, int32_t modifier = 0)
{
    std::unique_ptr<ProbabilityDistribution> distribution = ProbabilityDistribution::Compute(count, sides, modifier);
    EXPECT_TRUE(distribution) << count << "d" << sides;
    return distribution;
}

// Every outcome visited once, the dice as an odometer: counts for the sums
// count to count * sides.
Table Enumerated(int count, int sides)
{
    Table table(static_cast<size_t>(count) * (sides - 1) + 1);
    std::vector<int> dice(count, 0);
    for (;;)
    {
        int sum = 0;
        for (int value : dice)
            sum += value;
        ++table[sum];
        int die = 0;
        while (die < count && ++dice[die] == sides)
            dice[die++] = 0;
        if (die == count)
            return table;
    }
}

// One die at a time: each new table entry is the sum of the `sides` entries
// of the previous table that can reach it (kept as a running sum).
Table Convolved(int count, int sides)
{
    Table table{1};
    for (int die = 0; die < count; ++die)
    {
        Table next(table.size() + sides - 1);
        mpz_class window;
        for (size_t k = 0; k < next.size(); ++k)
        {
            if (k < table.size())
                window += table[k];
            if (k >= static_cast<size_t>(sides) && k - sides < table.size())
                window -= table[k - sides];
            next[k] = window;
        }
        table.swap(next);
    }
    return table;
}

std::string Decimal(const mpz_class& value)
{
    return value.get_str();
}

// The line as the printf format makes it; where the count outgrows "%d" its
// exact decimal stands in its place. Only for counts and outcomes below 2^53,
// where the format's doubles are exact.
std::string PrintfLine(long total, const mpz_class& ways, const mpz_class& outcomes)
{
    const double ratio = ways.get_d() / outcomes.get_d();
    char buffer[128];
    if (ways <= INT32_MAX)
    {
        std::snprintf(buffer, sizeof buffer, "%ld - %d/%.0f (%.4g)", total, static_cast<int>(ways.get_si()),
                      outcomes.get_d(), ratio);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "/%.0f (%.4g)", outcomes.get_d(), ratio);
    return std::to_string(total) + " - " + Decimal(ways) + buffer;
}

std::string PrintfRatio(const mpz_class& numerator, const mpz_class& denominator)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", numerator.get_d() / denominator.get_d());
    return buffer;
}

// "%.4g" of a positive numerator / denominator of any size: the four digits
// and the exponent come from exact rational arithmetic, and printf writes them
// from a long double, whose range (down to 10^-4900) covers these tests.
std::string ExactRatioText(const mpz_class& numerator, const mpz_class& denominator)
{
    mpq_class scaled(numerator, denominator);
    scaled.canonicalize();
    long exponent = 0;
    while (scaled >= 10)
    {
        scaled /= 10;
        ++exponent;
    }
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, 20);
    while (scaled * power < 1)
    {
        scaled *= power;
        exponent -= 20;
    }
    while (scaled < 1)
    {
        scaled *= 10;
        --exponent;
    }
    const mpq_class digits = scaled * 1000;
    mpz_class kept = digits.get_num() / digits.get_den();
    const int rest = cmp(digits - kept, mpq_class(1, 2));
    if (rest > 0 || (rest == 0 && kept % 2 == 1))
        ++kept;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4Lg", kept.get_si() * std::pow(10.0L, exponent - 3));
    return buffer;
}

bool BelowDoublePrecision(const mpz_class& value)
{
    return mpz_sizeinbase(value.get_mpz_t(), 2) <= 53;
}

// Whether numerator / denominator (at most 1) lies exactly halfway between two
// numbers of 4 significant digits.
bool IsDecimalTie(const mpz_class& numerator, const mpz_class& denominator)
{
    for (mpz_class scaled = numerator; scaled != 0; scaled *= 10)
    {
        const mpz_class digits = scaled / denominator;
        if (digits >= 1000)
            return digits < 10000 && 2 * (scaled % denominator) == denominator;
    }
    return false;
}

// Checks the whole table, and every line's text wherever printf's doubles are
// exact. Up to N = 4.5e11 the double quotient cannot fall on the other side of
// a rounding boundary than the true ratio does, so there the exact ratio text
// must match printf's too; except where the true ratio is exactly halfway and
// the double quotient, not being exact, has already left the halfway point.
void ExpectDistribution(const ProbabilityDistribution& distribution, const Table& expected)
{
    const mpz_class& outcomes = distribution.Outcomes();
    ASSERT_EQ(distribution.LineCount(), expected.size());
    mpz_class total;
    for (const mpz_class& ways : expected)
        total += ways;
    ASSERT_EQ(outcomes, total);
    const bool printfExact = BelowDoublePrecision(outcomes);
    const bool ratioExact = outcomes < mpz_class("450000000000");
    for (size_t line = 0; line < expected.size(); ++line)
    {
        ASSERT_EQ(distribution.Combinations(line), expected[line]) << "line " << line;
        EXPECT_EQ(distribution.Total(line),
                  int64_t(distribution.GetCount()) + int64_t(line) + distribution.GetModifier());
        if (printfExact && BelowDoublePrecision(expected[line]))
        {
            ASSERT_EQ(distribution.Line(line), PrintfLine(distribution.Total(line), expected[line], outcomes));
        }
        else
        {
            ASSERT_EQ(distribution.Line(line), std::to_string(distribution.Total(line)) + " - " +
                                                   Decimal(expected[line]) + "/" + Decimal(outcomes) + " (" +
                                                   ExactRatioText(expected[line], outcomes) + ")");
        }
        const double quotient = expected[line].get_d() / outcomes.get_d();
        if (ratioExact && (!IsDecimalTie(expected[line], outcomes) ||
                           mpq_class(quotient) == mpq_class(expected[line]) / outcomes))
        {
            ASSERT_EQ(FormatProbability(expected[line], outcomes), PrintfRatio(expected[line], outcomes))
                << expected[line].get_str() << "/" << outcomes.get_str();
        }
    }
}
} // namespace

TEST(ProbabilityRollText, CountSidesAndSignedModifier)
{
    struct Case
    {
        long count, sides, modifier;
        const char* text;
    };
    const Case cases[] = {
        {3, 6, 0, "3d6"},
        {2, 6, 3, "2d6+3"},
        {4, 10, -1, "4d10-1"},
        {10000, 2147483647, -10000, "10000d2147483647-10000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProbabilityRollText(c.count, c.sides, c.modifier), c.text);
}

TEST(FormatProbability, PrintsFourSignificantDigitsLikePercentG)
{
    struct Case
    {
        const char* numerator;
        const char* denominator;
        const char* text;
    };
    const Case cases[] = {
        {"1", "1", "1"},
        {"0", "7", "0"},
        {"1", "3", "0.3333"},
        {"2", "3", "0.6667"},
        {"1", "64", "0.01562"},                  // exact half: to the even digit
        {"3", "64", "0.04688"},                  // exact half: up to the even digit
        {"1", "64000", "1.562e-05"},             // printf's double of it lies above the half
        {"99995", "1000000000", "0.0001"},       // rounds up into the next decade
        {"99994", "1000000000", "9.999e-05"},    // exponent -5 is written in e-form
        {"1", "100000", "1e-05"},
        {"5", "200000", "2.5e-05"},
        {"123456789", "100000000000000000000", "1.235e-12"},
        {"12345", "1", "1.234e+04"},             // exact half, even digit kept
        {"1000", "1", "1000"},
        {"-1", "8", "-0.125"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatProbability(mpz_class(c.numerator), mpz_class(c.denominator)), c.text)
            << c.numerator << "/" << c.denominator;

    // Beyond any double: 1/6^10000, and a ratio a hair below 1.
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 6, 10000);
    EXPECT_EQ(FormatProbability(1, power), "3.073e-7782");
    mpz_ui_pow_ui(power.get_mpz_t(), 10, 800);
    EXPECT_EQ(FormatProbability(power - 1, power), "1");
    // Halves and their nearest neighbours in integers of 800 digits, where the
    // leading digits alone cannot tell which way to round.
    const mpz_class sixtyFourth = 15625 * power;
    const mpz_class whole = 1000000 * power;
    EXPECT_EQ(FormatProbability(sixtyFourth, whole), "0.01562");
    EXPECT_EQ(FormatProbability(sixtyFourth + 1, whole), "0.01563");
    EXPECT_EQ(FormatProbability(3 * sixtyFourth, whole), "0.04688");
    EXPECT_EQ(FormatProbability(3 * sixtyFourth - 1, whole), "0.04687");
    EXPECT_EQ(FormatProbability(99995 * power, 1000000000 * power), "0.0001");
    EXPECT_EQ(FormatProbability(99995 * power - 1, 1000000000 * power), "9.999e-05");
}

TEST(ProbabilityDistribution, MatchesEveryOutcomeOfSmallRolls)
{
    // Every roll with at most 200,000 outcomes, and beyond that a few that
    // reach counts of over a million.
    const int32_t modifiers[] = {0, -2, 7, -10000};
    int rolls = 0;
    for (int sides = 1; sides <= 60; ++sides)
        for (int count = 1; count <= 17; ++count)
        {
            double outcomes = 1;
            for (int i = 0; i < count; ++i)
                outcomes *= sides;
            if (outcomes > 200000)
                continue;
            SCOPED_TRACE(std::to_string(count) + "d" + std::to_string(sides));
            const auto distribution = Computed(count, sides, modifiers[rolls++ % 4]);
            ASSERT_TRUE(distribution);
            ExpectDistribution(*distribution, Enumerated(count, sides));
        }
    for (auto [count, sides] : {std::pair{8, 6}, {5, 20}, {22, 2}})
    {
        SCOPED_TRACE(std::to_string(count) + "d" + std::to_string(sides));
        const auto distribution = Computed(count, sides);
        ASSERT_TRUE(distribution);
        ExpectDistribution(*distribution, Enumerated(count, sides));
    }
}

TEST(ProbabilityDistribution, MatchesDieByDieConvolution)
{
    // Rolls the recurrence meets in every regime: many dice of few sides, few
    // dice of many sides, outcomes just below 2^53 (where the lines still
    // read as printf prints them) and far past 2^64.
    const std::pair<int32_t, int32_t> rolls[] = {
        {20, 6}, {52, 2}, {15, 10}, {10, 36}, {6, 400}, {4, 7000}, {3, 200000},
        {32, 2}, {200, 20}, {100, 100}, {1000, 6},
    };
    for (auto [count, sides] : rolls)
    {
        SCOPED_TRACE(std::to_string(count) + "d" + std::to_string(sides));
        const auto distribution = Computed(count, sides, -count);
        ASSERT_TRUE(distribution);
        ExpectDistribution(*distribution, Convolved(count, sides));
    }
}

TEST(ProbabilityDistribution, ClosedForms)
{
    mpz_class expected;

    // The middle of 100d2 is C(100, 50).
    auto distribution = Computed(100, 2);
    ASSERT_TRUE(distribution);
    mpz_bin_uiui(expected.get_mpz_t(), 100, 50);
    EXPECT_EQ(distribution->Combinations(50), expected);

    // Two dice of s sides: the counts climb 1, 2, ..., s and fall again.
    distribution = Computed(2, 100000);
    ASSERT_TRUE(distribution);
    ASSERT_EQ(distribution->LineCount(), 199999u);
    for (size_t line = 0; line < distribution->LineCount(); ++line)
        ASSERT_EQ(distribution->Combinations(line), std::min(line, 199998 - line) + 1) << line;

    // Every outcome is counted once: the counts add up to s^n.
    for (auto [count, sides] : {std::pair{10000, 6}, {10000, 1}, {1000, 100}, {300, 1000}})
    {
        distribution = Computed(count, sides);
        ASSERT_TRUE(distribution);
        mpz_class sum;
        for (size_t line = 0; line < distribution->LineCount(); ++line)
            sum += distribution->Combinations(line);
        mpz_ui_pow_ui(expected.get_mpz_t(), sides, count);
        EXPECT_EQ(sum, expected) << count << "d" << sides;
        EXPECT_EQ(distribution->Outcomes(), expected);
    }
}

TEST(ProbabilityLines, SmallRollsReadAsPrinted)
{
    struct Case
    {
        int32_t count, sides, modifier;
        std::vector<std::pair<size_t, const char*>> lines; // line index, text
        size_t lineCount;
    };
    const Case cases[] = {
        {2, 6, 0,
         {{0, "2 - 1/36 (0.02778)"}, {1, "3 - 2/36 (0.05556)"}, {2, "4 - 3/36 (0.08333)"},
          {3, "5 - 4/36 (0.1111)"}, {4, "6 - 5/36 (0.1389)"}, {5, "7 - 6/36 (0.1667)"},
          {6, "8 - 5/36 (0.1389)"}, {7, "9 - 4/36 (0.1111)"}, {8, "10 - 3/36 (0.08333)"},
          {9, "11 - 2/36 (0.05556)"}, {10, "12 - 1/36 (0.02778)"}},
         11},
        {2, 6, -2, {{0, "0 - 1/36 (0.02778)"}, {5, "5 - 6/36 (0.1667)"}, {10, "10 - 1/36 (0.02778)"}}, 11},
        {1, 1, 0, {{0, "1 - 1/1 (1)"}}, 1},
        {1, 6, 3,
         {{0, "4 - 1/6 (0.1667)"}, {1, "5 - 1/6 (0.1667)"}, {2, "6 - 1/6 (0.1667)"}, {3, "7 - 1/6 (0.1667)"},
          {4, "8 - 1/6 (0.1667)"}, {5, "9 - 1/6 (0.1667)"}},
         6},
        {3, 6, 0, {{0, "3 - 1/216 (0.00463)"}, {1, "4 - 3/216 (0.01389)"}, {2, "5 - 6/216 (0.02778)"}}, 16},
        {4, 6, 0, {{0, "4 - 1/1296 (0.0007716)"}, {20, "24 - 1/1296 (0.0007716)"}}, 21},
        {10000, 1, -10000, {{0, "0 - 1/1 (1)"}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ProbabilityRollText(c.count, c.sides, c.modifier));
        const auto distribution = Computed(c.count, c.sides, c.modifier);
        ASSERT_TRUE(distribution);
        EXPECT_EQ(distribution->LineCount(), c.lineCount);
        for (const auto& [line, text] : c.lines)
            EXPECT_EQ(distribution->Line(line), text);
    }
}

TEST(ProbabilityLines, ExactIntegersWhereThePrintfFieldsOverflow)
{
    // 30d6: N = 6^30 is past 2^53 and the middle count past 2^31.
    auto distribution = Computed(30, 6);
    ASSERT_TRUE(distribution);
    EXPECT_EQ(distribution->Line(0), "30 - 1/221073919720733357899776 (4.523e-24)");
    EXPECT_EQ(distribution->Line(75), "105 - 9378595792117360310832/221073919720733357899776 (0.04242)");
    EXPECT_EQ(distribution->Line(150), "180 - 1/221073919720733357899776 (4.523e-24)");

    // 1000d6: N has 779 digits and the extreme ratios lie far below the
    // smallest double. Ratios from an exact decimal division done elsewhere.
    distribution = Computed(1000, 6, 0);
    ASSERT_TRUE(distribution);
    ASSERT_EQ(distribution->LineCount(), 5001u);
    mpz_class outcomes;
    mpz_ui_pow_ui(outcomes.get_mpz_t(), 6, 1000);
    const std::string n = Decimal(outcomes);
    ASSERT_EQ(n.size(), 779u);
    const Table oracle = Convolved(1000, 6);
    const std::string middle = Decimal(oracle[2500]);
    ASSERT_EQ(middle.size(), 777u);
    EXPECT_EQ(middle.substr(0, 30), "104628060382555675043855649794");
    EXPECT_EQ(distribution->Line(0), "1000 - 1/" + n + " (7.059e-779)");
    EXPECT_EQ(distribution->Line(2500), "3500 - " + middle + "/" + n + " (0.007386)");
    EXPECT_EQ(distribution->Line(5000), "6000 - 1/" + n + " (7.059e-779)");
}

TEST(ProbabilityLines, AllLinesEachEndedForTheClipboardAndTheirLongest)
{
    struct Case
    {
        int32_t count, sides, modifier;
    };
    // Totals of every width and sign, counts from one digit to hundreds, and
    // ratios from "1" through fixed notation to exponents of three digits.
    const Case cases[] = {{2, 6, 1}, {1000, 6, 1}, {3, 6, -20}, {1, 1, 0}, {30, 6, -100}, {2, 100000, 0}, {7, 10, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ProbabilityRollText(c.count, c.sides, c.modifier));
        const auto distribution = Computed(c.count, c.sides, c.modifier);
        ASSERT_TRUE(distribution);
        std::string expected;
        size_t longest = 0;
        for (size_t line = 0; line < distribution->LineCount(); ++line)
        {
            const std::string text = distribution->Line(line);
            expected += text + "\r\n";
            longest = std::max(longest, text.size());
        }
        std::string text;
        distribution->AppendAllLines(text, "\r\n");
        EXPECT_EQ(text, expected);
        EXPECT_GE(distribution->AllLinesLength(2), text.size());
        EXPECT_LE(distribution->AllLinesLength(2), text.size() + 40 * distribution->LineCount());

        // The line a list sizes its column by is a longest one, and the bound
        // of every line's length holds, and is close.
        EXPECT_EQ(distribution->Line(distribution->LongestLine()).size(), longest);
        EXPECT_GE(distribution->MaxLineLength(), longest);
        EXPECT_LE(distribution->MaxLineLength(), longest + 12);
    }
}

TEST(ProbabilityDistribution, NothingForCountOrSidesNotPositive)
{
    for (auto [count, sides] : {std::pair{0, 6}, {-1, 6}, {3, 0}, {3, -1}})
    {
        EXPECT_THROW(ProbabilityDistribution::Compute(count, sides, 0), std::invalid_argument);
    }
}

TEST(ProbabilityDistribution, RefusesTablesBeyondTheMemoryLimitBeforeAllocating)
{
    EXPECT_TRUE(ProbabilityDistribution::Fits(10000, 6));
    EXPECT_TRUE(ProbabilityDistribution::Fits(2, 100000));
    EXPECT_TRUE(ProbabilityDistribution::Fits(10000, 1));
    EXPECT_FALSE(ProbabilityDistribution::Fits(10000, 10000));
    EXPECT_FALSE(ProbabilityDistribution::Fits(1, 2147483647));
    EXPECT_EQ(ProbabilityDistribution::EstimateBytes(2147483647, 2147483647), UINT64_MAX);
    // 10000d6: tens of megabytes, not a gigabyte.
    EXPECT_GT(ProbabilityDistribution::EstimateBytes(10000, 6), uint64_t(40) << 20);
    EXPECT_LT(ProbabilityDistribution::EstimateBytes(10000, 6), uint64_t(200) << 20);

    // 10^8 numbers of 130,000 bits would take over a terabyte: refused at once,
    // and the progress callback is never asked.
    bool asked = false;
    EXPECT_THROW(ProbabilityDistribution::Compute(10000, 10000, 0, [&](double) { return asked = true; }),
                 DistributionTooLarge);
    EXPECT_FALSE(asked);

    // A caller's own, lower limit holds the same way.
    EXPECT_THROW(ProbabilityDistribution::Compute(1000, 6, 0, {}, 100000), DistributionTooLarge);
    EXPECT_TRUE(ProbabilityDistribution::Compute(1000, 6, 0, {}, ProbabilityDistribution::EstimateBytes(1000, 6)));
}

TEST(ProbabilityDistribution, ProgressIsReportedNowAndThenAndCancels)
{
    for (auto [count, sides] : {std::pair{10000, 6}, {2, 4000000}})
    {
        SCOPED_TRACE(std::to_string(count) + "d" + std::to_string(sides));
        std::vector<double> fractions;
        EXPECT_TRUE(ProbabilityDistribution::Compute(count, sides, 0, [&](double fraction) {
            fractions.push_back(fraction);
            return true;
        }));
        // Reported more than once, rising within (0, 1], and not for every
        // coefficient (4 million of them for 2d4000000).
        ASSERT_GE(fractions.size(), 2u);
        EXPECT_LE(fractions.size(), 1000u);
        for (size_t i = 0; i < fractions.size(); ++i)
        {
            EXPECT_GT(fractions[i], i == 0 ? 0.0 : fractions[i - 1]);
            EXPECT_LE(fractions[i], 1.0);
        }

        // Cancelled at the second report: no distribution comes back.
        int reports = 0;
        EXPECT_THROW(ProbabilityDistribution::Compute(count, sides, 0, [&](double) { return ++reports < 2; }),
                     Cancelled);
        EXPECT_EQ(reports, 2);
    }
}
