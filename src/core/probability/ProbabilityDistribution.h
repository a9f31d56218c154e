#pragma once

#include "support/Count.h"
#include "support/Progress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmpxx.h>

// The roll as the probability window's title names it: count, "d" and
// sides, then the modifier with its sign when it is not 0 ("3d6", "2d6+3",
// "4d10-1"). Never a drop clause or a repetition count: neither changes the
// distribution shown.
std::string ProbabilityRollText(Count count, int32_t sides, int32_t modifier);

// numerator / denominator as "%.4g" prints it, computed exactly from the
// integers: 4 significant digits, rounded to nearest with ties to even, fixed
// notation for decimal exponents from -4 to 3 and "d.ddde-XXX" otherwise,
// trailing zeros removed. Works far below the range of a double (1/6^10000).
// The denominator must be positive; a zero numerator gives "0".
// Works from the integers' top bits, so it costs the same for integers of
// thousands of digits as for small ones.
std::string FormatProbability(const mpz_class& numerator, const mpz_class& denominator);

// A positive integer's first 18 decimal digits as a number (padded with
// zeros when it has fewer) and how many digits it has.
struct LeadingDigits
{
    // `digits` starts with the integer's first digits (at least 18 of them,
    // or all); `totalLength` is its number of digits.
    void Read(std::string_view digits, size_t totalLength);
    bool Exact() const { return length <= 18; }

    uint64_t value = 0;
    size_t length = 0;
};

// Appends what FormatProbability gives for numerator / denominator (both
// positive), from their leading digits alone but for ratios within about
// 10^-13 of a rounding boundary: then `whole` is asked for both integers.
void AppendLeadingRatio(std::string& text, const LeadingDigits& numerator, const LeadingDigits& denominator,
                        const std::function<void(mpz_class& numerator, mpz_class& denominator)>& whole);

// The exact distribution of the total of `count` dice of `sides` sides: for
// every reachable total, the number of the sides^count equally likely outcomes
// that give it. The counts are the coefficients of (1 + x + ... + x^(sides-1))^count,
// found with a linear recurrence (each from three earlier ones with
// small-integer multiplications and one exact division) and stored for the
// lower half only, since the table is symmetric.
//
// The lines are the probability window's: "%ld - %d/%.0f (%.4g)" of the total
// (with the modifier), the count, the number of outcomes and their ratio.
// Where a count or the number of outcomes outgrows its printf field the exact
// integer stands in its place (the same text wherever the field is right).
// While both integers are below 2^53 the ratio is printf's, of their exact
// doubles, to the byte; beyond, it is the exact ratio of the integers, rounded
// as FormatProbability does. Lines are built one at a time on request, so a list can show the rows in view without the whole text
// of a large roll (10000d6: 50001 lines of about 13,600 characters) ever
// being made.
class ProbabilityDistribution
{
public:
    // Told the fraction done (0 to 1) now and then while the table is being
    // computed, once per kProgressWork of work; returns false to cancel.
    using Progress = ::Progress;
    // Work (limbs handled) between two calls of the progress callback: some
    // milliseconds (10000d30 makes about 170 calls in a few seconds), so
    // Cancel answers at once while the calls cost nothing measurable.
    static constexpr uint64_t kProgressWork = uint64_t(1) << 19;

    // The most memory a table may take. 10000d6 needs about 80 MB, 2d100000
    // about 2 MB; 10000d10000 (10^8 numbers of 130,000 bits) would need
    // terabytes and is refused before anything is allocated.
    static constexpr uint64_t kMemoryLimit = uint64_t(1) << 30; // 1 GiB

    // Upper bound of the bytes the table of count dice of `sides` sides takes,
    // working space included; saturates instead of overflowing. 0 when count
    // or sides is not positive.
    static uint64_t EstimateBytes(int64_t count, int64_t sides);
    // Whether that table fits `limit` bytes.
    static bool Fits(int64_t count, int64_t sides, uint64_t limit = kMemoryLimit);

    // Computes the distribution of count dice of `sides` sides plus `modifier`.
    // Count and sides must be positive (callers have nothing to show
    // otherwise and check first); std::invalid_argument says they were not.
    // Throws DistributionTooLarge, before anything is allocated, when the
    // table would not fit `limit`; Cancelled when `progress` asks to stop;
    // std::bad_alloc when memory runs out all the same. Whatever was
    // allocated is freed again on the way out.
    static std::unique_ptr<ProbabilityDistribution> Compute(Count count, int32_t sides, int32_t modifier,
                                                            const Progress& progress = {},
                                                            uint64_t limit = kMemoryLimit);
    ~ProbabilityDistribution();
    ProbabilityDistribution(const ProbabilityDistribution&) = delete;
    ProbabilityDistribution& operator=(const ProbabilityDistribution&) = delete;

    Count GetCount() const { return count; }
    int32_t GetSides() const { return sides; }
    int32_t GetModifier() const { return modifier; }

    // One line per reachable total, count * (sides - 1) + 1 of them, lowest total first.
    size_t LineCount() const { return lineCount; }
    // The total of line i, modifier included.
    int64_t Total(size_t line) const;
    // The number of outcomes that give the total of line i.
    mpz_class Combinations(size_t line) const;
    // All outcomes, sides^count: the denominator of every line.
    const mpz_class& Outcomes() const { return outcomes; }

    // Appends line i (below LineCount()), without a line end.
    void AppendLine(std::string& text, size_t line) const;
    std::string Line(size_t line) const;
    // No line has more characters than this (at most a dozen more than the
    // longest has): enough to size a list's column without making any line.
    size_t MaxLineLength() const;
    // One of the lines with the most characters: the one a list measures to
    // size its column. Costs the text of a line or two, not of them all.
    size_t LongestLine() const;
    // Appends every line, each followed by `lineEnd` (the last one too): the
    // text the window copies. Throws std::bad_alloc when the text does not fit.
    void AppendAllLines(std::string& text, const char* lineEnd) const;
    // At most this many characters are appended by AppendAllLines with line
    // ends of lineEndLength characters (a few dozen a line more than it
    // takes): enough to refuse a text too large before making any of it.
    size_t AllLinesLength(size_t lineEndLength) const;

private:
    ProbabilityDistribution(Count count, int32_t sides, int32_t modifier);

    void ComputeTable(const Progress& progress);
    // Line i without its total: " - count/N (ratio)".
    void AppendAfterTotal(std::string& text, size_t line) const;
    // Read-only view of coefficient k (k at most half the degree).
    void View(mpz_t view, size_t k) const;
    // Index of the stored coefficient line i shows.
    size_t Stored(size_t line) const { return line <= (lineCount - 1) / 2 ? line : lineCount - 1 - line; }

    Count count;
    int32_t sides;
    int32_t modifier;
    size_t lineCount;
    mpz_class outcomes;
    std::string outcomesText;
    bool outcomesFitDouble; // below 2^53: small lines take the ratio of doubles, as printf does
    // Coefficients 0 to half the degree, one after the other, in one block
    // sized for the largest table the roll can give; coefficient k occupies
    // limbs offsets[k] up to offsets[k + 1].
    class LimbBuffer;
    std::unique_ptr<LimbBuffer> limbs;
    std::vector<uint64_t> offsets;
};
