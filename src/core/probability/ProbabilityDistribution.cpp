#include "core/probability/ProbabilityDistribution.h"
#include "core/probability/DistributionWork.h"
#include "support/Cancelled.h"
#include "support/Saturating.h"

#include "core/probability/BigNumberMemory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>
#include <sys/mman.h>

// The recurrence's factors reach count * sides and are passed to GMP as
// unsigned long.
static_assert(sizeof(unsigned long) >= 8, "the recurrence needs 64-bit unsigned long");

namespace
{
// Below this both integers are exact doubles, and a line's ratio is the
// double quotient printf is given, so its text is printf's to the byte.
constexpr size_t kExactDoubleBits = 53;
// Digits of each integer the quick estimate of a ratio uses.
constexpr size_t kLeadingDigits = 18;
// The longest ratio text of any table that fits in memory, "1.234e-12345"
// (exponents stay below 10^5 when the table has to fit a gigabyte or so).
constexpr size_t kMaxRatioLength = 12;

// Asks for huge pages for the whole pages within [start, start + bytes): a
// buffer of megabytes written once from start to end otherwise spends more
// time in page faults than in being written.
void AdviseHugePages(void* start, size_t bytes)
{
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(kHugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

template <typename Integer>
void AppendInteger(std::string& text, Integer value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text.append(buffer, end);
}

void AppendDecimal(std::string& text, mpz_srcptr value)
{
    if (mpz_size(value) <= 1 && mpz_sgn(value) >= 0)
    {
        AppendInteger(text, static_cast<unsigned long>(mpz_get_ui(value)));
        return;
    }
    // sizeinbase is exact or one too many; the terminating zero tells which.
    const size_t start = text.size();
    const size_t digits = mpz_sizeinbase(value, 10) + (mpz_sgn(value) < 0);
    text.resize(start + digits + 1);
    mpz_get_str(&text[start], 10, value);
    text.resize(start + (text[start + digits - 1] == '\0' ? digits - 1 : digits));
}

unsigned DecimalDigits(unsigned long value)
{
    unsigned digits = 1;
    while (value >= 10)
    {
        value /= 10;
        ++digits;
    }
    return digits;
}

unsigned long PowerOfTen(unsigned exponent)
{
    unsigned long power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// "%.4g" of the four significant digits `digits` (1000 to 9999) times
// 10^(exponent - 3).
void AppendSignificant(std::string& text, unsigned digits, long exponent)
{
    char d[4];
    for (int i = 3; i >= 0; --i, digits /= 10)
        d[i] = static_cast<char>('0' + digits % 10);
    int kept = 4; // significant digits left once trailing zeros are dropped
    while (kept > 1 && d[kept - 1] == '0')
        --kept;

    if (exponent >= -4 && exponent < 4)
    {
        if (exponent >= 0)
        {
            // Digits before the point are kept even when they are zeros.
            const int whole = static_cast<int>(exponent) + 1;
            text.append(d, whole);
            if (kept > whole)
            {
                text += '.';
                text.append(d + whole, kept - whole);
            }
        }
        else
        {
            text += "0.";
            text.append(static_cast<size_t>(-exponent - 1), '0');
            text.append(d, kept);
        }
        return;
    }
    text += d[0];
    if (kept > 1)
    {
        text += '.';
        text.append(d + 1, kept - 1);
    }
    text += exponent < 0 ? "e-" : "e+";
    const unsigned long magnitude = static_cast<unsigned long>(exponent < 0 ? -exponent : exponent);
    if (magnitude < 10)
        text += '0';
    AppendInteger(text, magnitude);
}

// The most characters "%.4g" writes for a ratio whose first significant digit
// has the decimal exponent e: four digits, none of them dropped as a
// trailing zero.
size_t LongestRatioText(long exponent)
{
    if (exponent >= -4 && exponent < 4)
        return exponent < 0 ? static_cast<size_t>(5 - exponent) : exponent == 3 ? 4 : 5;
    const unsigned long magnitude = static_cast<unsigned long>(exponent < 0 ? -exponent : exponent);
    return 7 + std::max(2u, DecimalDigits(magnitude)); // "1.234e-" and the exponent
}

// log10 of a positive integer, to some 12 significant digits at any size.
double Log10(mpz_srcptr value)
{
    long exponent = 0;
    const double mantissa = mpz_get_d_2exp(&exponent, value);
    return std::log10(mantissa) + static_cast<double>(exponent) * std::log10(2.0);
}

// A ratio rounded to four significant digits: `digits` from 1000 to 9999,
// and the decimal exponent of the first of them.
struct Significant
{
    unsigned long digits;
    long exponent;
    bool operator==(const Significant& other) const
    {
        return digits == other.digits && exponent == other.exponent;
    }
};

// Rounds x > 0 to four significant digits, given q = floor(x * 10^p) from
// 1000 to 10^7 - 1 and how the rest (x * 10^p - q) compares with one half
// (restVsHalf: its sign) and with 0 (restZero). An exact half goes to the
// even neighbour, as printf rounds an exact binary value.
Significant RoundQuotient(unsigned long q, int restVsHalf, bool restZero, long p)
{
    const unsigned extra = DecimalDigits(q) - 4; // digits beyond the four kept
    const unsigned long unit = PowerOfTen(extra);
    Significant result{q / unit, static_cast<long>(extra) - p + 3};
    const unsigned long dropped = q % unit;
    const unsigned long half = unit / 2;
    const bool odd = result.digits % 2 == 1;
    const bool up = extra == 0 ? restVsHalf > 0 || (restVsHalf == 0 && odd)
                               : dropped > half || (dropped == half && (!restZero || odd));
    if (up && ++result.digits == 10000)
    {
        result.digits = 1000;
        ++result.exponent;
    }
    return result;
}

// numerator / denominator, both positive, from the whole integers.
Significant ExactSignificant(mpz_srcptr numerator, mpz_srcptr denominator)
{
    // Scale by 10^p so that the integer quotient has 4 to 7 digits: the digit
    // counts from mpz_sizeinbase may be one too high, which this choice of p
    // absorbs.
    const long p = 5 + static_cast<long>(mpz_sizeinbase(denominator, 10)) -
                   static_cast<long>(mpz_sizeinbase(numerator, 10));
    mpz_class scaled, divisor, quotient, remainder;
    mpz_ui_pow_ui(scaled.get_mpz_t(), 10, static_cast<unsigned long>(p < 0 ? -p : p));
    if (p >= 0)
    {
        mpz_mul(scaled.get_mpz_t(), scaled.get_mpz_t(), numerator);
        mpz_set(divisor.get_mpz_t(), denominator);
    }
    else
    {
        mpz_mul(divisor.get_mpz_t(), scaled.get_mpz_t(), denominator);
        mpz_set(scaled.get_mpz_t(), numerator);
    }
    mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled.get_mpz_t(), divisor.get_mpz_t());
    mpz_mul_2exp(scaled.get_mpz_t(), remainder.get_mpz_t(), 1);
    return RoundQuotient(mpz_get_ui(quotient.get_mpz_t()), mpz_cmp(scaled.get_mpz_t(), divisor.get_mpz_t()),
                         mpz_sgn(remainder.get_mpz_t()) == 0, p);
}

// A positive integer's top 64 bits, `top` with its highest bit set, and the
// power of two they stand at: value = (top + f) * 2^exponent, 0 <= f < 1,
// f = 0 when `exact`.
struct LeadingBits
{
    explicit LeadingBits(mpz_srcptr value)
    {
        const size_t limbs = mpz_size(value);
        const mp_limb_t high = mpz_getlimbn(value, static_cast<mp_size_t>(limbs - 1));
        const int shift = __builtin_clzll(high);
        const mp_limb_t low = limbs > 1 ? mpz_getlimbn(value, static_cast<mp_size_t>(limbs - 2)) : 0;
        top = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
        exponent = static_cast<long>(limbs * 64) - shift - 64;
        exact = exponent <= 0 || mpz_scan1(value, 0) >= static_cast<mp_bitcnt_t>(exponent);
    }

    uint64_t top = 0;
    long exponent = 0;
    bool exact = false;
};
static_assert(GMP_NUMB_BITS == 64, "LeadingBits reads 64-bit limbs");

// Rounds a ratio known to a few parts in 10^12 to four significant digits:
// `log10` is its decimal logarithm. False when the ratio lies too near a
// rounding boundary for the estimate to decide.
bool RoundEstimate(long double log10, Significant& result)
{
    long exponent = static_cast<long>(std::floor(log10));
    const long double scaled = std::pow(10.0L, log10 - static_cast<long double>(exponent)) * 1000;
    const long double nearest = std::floor(scaled + 0.5L);
    if (std::fabs(scaled - std::floor(scaled) - 0.5L) < 1e-7L)
        return false;
    long digits = static_cast<long>(nearest);
    if (digits >= 10000)
    {
        digits /= 10;
        ++exponent;
    }
    else if (digits < 1000)
    {
        // log10 sat a hair below a power of ten: look again one decade down.
        const long double again = scaled * 10;
        if (std::fabs(again - std::floor(again) - 0.5L) < 1e-6L)
            return false;
        digits = static_cast<long>(std::floor(again + 0.5L));
        --exponent;
        if (digits >= 10000)
        {
            digits /= 10;
            ++exponent;
        }
    }
    result = {static_cast<unsigned long>(digits), exponent};
    return true;
}

// numerator / denominator, both positive, by scaling: their top 64 bits and
// the difference of their binary exponents give the ratio to far better than
// the four digits shown, without touching the rest of either integer; only a
// ratio within about 10^-10 of a rounding boundary takes the whole integers.
Significant QuickSignificant(mpz_srcptr numerator, mpz_srcptr denominator)
{
    const LeadingBits n(numerator), d(denominator);
    if (n.exact && d.exact && n.exponent <= 0 && d.exponent <= 0)
        return ExactSignificant(numerator, denominator); // small integers: exact is as cheap
    static const long double kLog10Of2 = std::log10(2.0L);
    const long double log10 = std::log10(static_cast<long double>(n.top)) -
                              std::log10(static_cast<long double>(d.top)) +
                              static_cast<long double>(n.exponent - d.exponent) * kLog10Of2;
    Significant result{};
    if (!RoundEstimate(log10, result))
        return ExactSignificant(numerator, denominator);
    return result;
}
} // namespace

void LeadingDigits::Read(std::string_view digits, size_t totalLength)
{
    value = 0;
    for (size_t i = 0; i < kLeadingDigits; ++i)
        value = value * 10 + (i < digits.size() ? static_cast<uint64_t>(digits[i] - '0') : 0);
    length = totalLength;
}

void AppendLeadingRatio(std::string& text, const LeadingDigits& n, const LeadingDigits& d,
                        const std::function<void(mpz_class& numerator, mpz_class& denominator)>& whole)
{
    // Both are 18-digit numbers, so their ratio lies between 0.1 and 10 and
    // times 10^5 it has 4 to 7 digits; the integers' lengths give the decade.
    // The ratio of the leading digits gives two bounds of 18-digit precision;
    // when both round alike so does the ratio, since rounding never
    // decreases. Only within about 10^-13 of a rounding boundary do they
    // differ, and then the whole integers decide.
    const long p = 5 - (static_cast<long>(n.length) - static_cast<long>(d.length));
    const auto round = [p](unsigned __int128 num, unsigned __int128 den) {
        const unsigned __int128 scaled = num * 100000;
        const unsigned __int128 rest = scaled % den;
        const int restVsHalf = 2 * rest > den ? 1 : 2 * rest == den ? 0 : -1;
        return RoundQuotient(static_cast<unsigned long>(scaled / den), restVsHalf, rest == 0, p);
    };
    Significant ratio = round(n.value, d.value + !d.Exact());
    if (!(ratio == round(n.value + !n.Exact(), d.value)))
    {
        mpz_class numerator, denominator;
        whole(numerator, denominator);
        ratio = ExactSignificant(numerator.get_mpz_t(), denominator.get_mpz_t());
    }
    AppendSignificant(text, static_cast<unsigned>(ratio.digits), ratio.exponent);
}

namespace
{
// Appends "%.4g" of numerator / denominator, both positive, given with their
// leading decimal digits.
void AppendRatio(std::string& text, mpz_srcptr numerator, const LeadingDigits& n, mpz_srcptr denominator,
                 const LeadingDigits& d)
{
    AppendLeadingRatio(text, n, d, [&](mpz_class& a, mpz_class& b) {
        mpz_set(a.get_mpz_t(), numerator);
        mpz_set(b.get_mpz_t(), denominator);
    });
}
} // namespace

std::string ProbabilityRollText(Count count, int32_t sides, int32_t modifier)
{
    std::string text = std::to_string(count) + "d" + std::to_string(sides);
    if (modifier > 0)
        text += '+';
    if (modifier != 0)
        text += std::to_string(modifier);
    return text;
}

std::string FormatProbability(const mpz_class& numerator, const mpz_class& denominator)
{
    if (numerator == 0)
        return "0";
    const mpz_class magnitude = abs(numerator);
    std::string text = numerator < 0 ? "-" : "";
    const Significant ratio = QuickSignificant(magnitude.get_mpz_t(), denominator.get_mpz_t());
    AppendSignificant(text, static_cast<unsigned>(ratio.digits), ratio.exponent);
    return text;
}

uint64_t ProbabilityDistribution::EstimateBytes(int64_t count, int64_t sides)
{
    if (count <= 0 || sides <= 0)
        return 0;
    // The stored half of the table: its counts are at most sides^count, so
    // none has more limbs than that; each has an offset besides.
    const long double entries = std::floor(static_cast<long double>(count) * (sides - 1) / 2) + 1;
    const long double bits = static_cast<long double>(count) * std::log2(static_cast<long double>(sides)) + 1;
    const long double limbBytes = (std::floor(bits / GMP_NUMB_BITS) + 1) * sizeof(mp_limb_t);
    const long double table = entries * (limbBytes + sizeof(uint64_t));
    // The outcomes, their decimal text and the recurrence's temporaries.
    const long double working = 8 * limbBytes + bits * 0.30103L + 64;
    const long double total = table + working;
    return SaturatedCeil(total);
}

bool ProbabilityDistribution::Fits(int64_t count, int64_t sides, uint64_t limit)
{
    return EstimateBytes(count, sides) <= limit;
}

// The table's memory: written once from start to end and never moved. For a
// table of megabytes, huge pages spare most of the page faults, which on some
// machines cost more than computing the table.
class ProbabilityDistribution::LimbBuffer
{
public:
    explicit LimbBuffer(size_t capacity) : data(new mp_limb_t[std::max<size_t>(capacity, 1)]), capacity(capacity)
    {
        AdviseHugePages(data.get(), capacity * sizeof(mp_limb_t));
    }

    void Append(const mp_limb_t* from, size_t count)
    {
        if (count > capacity - size)
            throw std::length_error("probability table larger than its bound");
        std::copy(from, from + count, data.get() + size);
        size += count;
    }
    const mp_limb_t* Data() const { return data.get(); }

    size_t size = 0;

private:
    std::unique_ptr<mp_limb_t[]> data;
    size_t capacity;
};

ProbabilityDistribution::~ProbabilityDistribution() = default;

ProbabilityDistribution::ProbabilityDistribution(Count count, int32_t sides, int32_t modifier)
    : count(count), sides(sides), modifier(modifier),
      lineCount(static_cast<size_t>(count) * static_cast<size_t>(sides - 1) + 1)
{
}

std::unique_ptr<ProbabilityDistribution> ProbabilityDistribution::Compute(Count count, int32_t sides,
                                                                         int32_t modifier, const Progress& progress,
                                                                         uint64_t limit)
{
    RouteBigNumberMemory();
    if (count <= 0 || sides <= 0)
        throw std::invalid_argument("a probability table needs a positive number of dice and of sides");
    if (!Fits(count, sides, limit))
        throw DistributionTooLarge();

    std::unique_ptr<ProbabilityDistribution> distribution(new ProbabilityDistribution(count, sides, modifier));
    distribution->ComputeTable(progress);
    return distribution;
}

void ProbabilityDistribution::ComputeTable(const Progress& progress)
{
    const unsigned long n = static_cast<unsigned long>(count);
    const unsigned long s = static_cast<unsigned long>(sides);
    mpz_ui_pow_ui(outcomes.get_mpz_t(), s, n);
    outcomesText.clear();
    AppendDecimal(outcomesText, outcomes.get_mpz_t());
    outcomesFitDouble = mpz_sizeinbase(outcomes.get_mpz_t(), 2) <= kExactDoubleBits;

    // No count exceeds the number of outcomes, so none has more limbs than it.
    // Pages the table does not reach are never touched.
    const size_t half = (lineCount - 1) / 2;
    limbs = std::make_unique<LimbBuffer>((half + 1) * mpz_size(outcomes.get_mpz_t()));
    offsets.reserve(half + 2);
    offsets.push_back(0);
    const mp_limb_t one = 1; // x^0: the one way to roll the lowest total
    limbs->Append(&one, 1);
    offsets.push_back(1);

    // With P(x) = (1 + x + ... + x^(s-1))^n, (1-x)(1-x^s) P'(x) = n P(x) (1 - s x^(s-1) + (s-1) x^s).
    // Comparing the coefficients of x^(m-1) on both sides:
    //   m a[m] = (n+m-1) a[m-1] - (s(n+1)-m) a[m-s] + (n(s-1)+s-m+1) a[m-s-1].
    // Up to the middle every factor is positive and the division is exact.
    mpz_class next;
    mpz_realloc2(next.get_mpz_t(), mpz_sizeinbase(outcomes.get_mpz_t(), 2) + 2 * GMP_NUMB_BITS);
    uint64_t work = 0;
    uint64_t nextReport = kProgressWork;
    for (size_t m = 1; m <= half; ++m)
    {
        mpz_t term;
        View(term, m - 1);
        mpz_mul_ui(next.get_mpz_t(), term, n + m - 1);
        if (m >= s)
        {
            View(term, m - s);
            mpz_submul_ui(next.get_mpz_t(), term, s * (n + 1) - m);
        }
        if (m >= s + 1)
        {
            View(term, m - s - 1);
            mpz_addmul_ui(next.get_mpz_t(), term, n * (s - 1) + s - m + 1);
        }
        mpz_divexact_ui(next.get_mpz_t(), next.get_mpz_t(), m);

        const size_t size = mpz_size(next.get_mpz_t());
        limbs->Append(mpz_limbs_read(next.get_mpz_t()), size);
        offsets.push_back(limbs->size);

        work += size + 16;
        if (progress && work >= nextReport)
        {
            nextReport = work + kProgressWork;
            if (!progress(static_cast<double>(m) / static_cast<double>(half)))
                throw Cancelled();
        }
    }
}

void ProbabilityDistribution::View(mpz_t view, size_t k) const
{
    mpz_roinit_n(view, limbs->Data() + offsets[k], static_cast<mp_size_t>(offsets[k + 1] - offsets[k]));
}

int64_t ProbabilityDistribution::Total(size_t line) const
{
    return static_cast<int64_t>(count) + static_cast<int64_t>(line) + modifier;
}

mpz_class ProbabilityDistribution::Combinations(size_t line) const
{
    mpz_t view;
    View(view, Stored(line));
    return mpz_class(view);
}

void ProbabilityDistribution::AppendLine(std::string& text, size_t line) const
{
    AppendInteger(text, Total(line));
    AppendAfterTotal(text, line);
}

void ProbabilityDistribution::AppendAfterTotal(std::string& text, size_t line) const
{
    mpz_t ways;
    View(ways, Stored(line));
    text += " - ";
    const size_t waysStart = text.size();
    AppendDecimal(text, ways);
    LeadingDigits waysLeading;
    waysLeading.Read(std::string_view(text).substr(waysStart), text.size() - waysStart);
    text += '/';
    text += outcomesText;
    text += " (";
    if (outcomesFitDouble && mpz_sizeinbase(ways, 2) <= kExactDoubleBits)
    {
        // printf's "%.4g" in the C locale, whatever locale the program runs in.
        char buffer[32];
        const double ratio = mpz_get_d(ways) / mpz_get_d(outcomes.get_mpz_t());
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, ratio, std::chars_format::general, 4).ptr);
    }
    else
    {
        // Both integers' decimal texts are at hand: their leading digits
        // settle the ratio but for the rarest cases.
        LeadingDigits outcomesLeading;
        outcomesLeading.Read(outcomesText, outcomesText.size());
        AppendRatio(text, ways, waysLeading, outcomes.get_mpz_t(), outcomesLeading);
    }
    text += ')';
}

size_t ProbabilityDistribution::MaxLineLength() const
{
    // The middle count is the largest; sizeinbase is exact or one too many.
    mpz_t middle;
    View(middle, (lineCount - 1) / 2);
    const size_t total = std::max(std::to_string(Total(0)).size(), std::to_string(Total(lineCount - 1)).size());
    return total + 3 + mpz_sizeinbase(middle, 10) + 1 + outcomesText.size() + 2 + kMaxRatioLength + 1;
}

size_t ProbabilityDistribution::LongestLine() const
{
    // The exact number of digits of every stored count: they rise towards
    // the middle, so one walk up the powers of ten finds them all.
    const size_t half = (lineCount - 1) / 2;
    std::vector<uint32_t> digits(half + 1);
    // The longest ratio text each count can give: the ratio's decade is known
    // to within a hair, and rounding to four digits may carry into the next.
    std::vector<uint8_t> ratioLength(half + 1);
    const double log10Outcomes = Log10(outcomes.get_mpz_t());
    mpz_class power = 10;
    uint32_t powerDigits = 1;
    for (size_t k = 0; k <= half; ++k)
    {
        mpz_t ways;
        View(ways, k);
        while (mpz_cmp(ways, power.get_mpz_t()) >= 0)
        {
            power *= 10;
            ++powerDigits;
        }
        digits[k] = powerDigits;
        const double exponent = Log10(ways) - log10Outcomes;
        const long low = static_cast<long>(std::floor(exponent - 1e-9));
        const long high = static_cast<long>(std::floor(exponent + 1e-9)) + 1;
        size_t longest = 0;
        for (long e = low; e <= high; ++e)
            longest = std::max(longest, LongestRatioText(e));
        ratioLength[k] = static_cast<uint8_t>(longest);
    }

    // Every line's bound; then lines are made, from the largest bound down,
    // until no bound left exceeds the longest line made. The bounds are exact
    // but for trailing zeros of a ratio, so that is mostly the first line.
    const size_t fixed = std::strlen(" - ") + std::strlen("/") + outcomesText.size() + std::strlen(" ()");
    std::vector<std::pair<size_t, size_t>> bounds; // bound, line
    bounds.reserve(lineCount);
    std::string total;
    for (size_t line = 0; line < lineCount; ++line)
    {
        total.clear();
        AppendInteger(total, Total(line));
        const size_t k = Stored(line);
        bounds.emplace_back(total.size() + fixed + digits[k] + ratioLength[k], line);
    }
    std::make_heap(bounds.begin(), bounds.end());
    size_t longest = 0;
    size_t longestLength = 0;
    std::string text;
    while (!bounds.empty() && bounds.front().first > longestLength)
    {
        std::pop_heap(bounds.begin(), bounds.end());
        const size_t line = bounds.back().second;
        bounds.pop_back();
        text.clear();
        AppendLine(text, line);
        if (text.size() > longestLength)
        {
            longestLength = text.size();
            longest = line;
        }
    }
    return longest;
}

std::string ProbabilityDistribution::Line(size_t line) const
{
    std::string text;
    AppendLine(text, line);
    return text;
}

void ProbabilityDistribution::AppendAllLines(std::string& text, const char* lineEnd) const
{
    // One allocation for the whole text: the text of 10000d6 is some 680 MB.
    const size_t endLength = std::strlen(lineEnd);
    const size_t start = text.size();
    text.reserve(start + AllLinesLength(endLength));
    AdviseHugePages(&text[start], text.capacity() - start);

    // The upper half of the lines repeats the lower half's counts and ratios
    // in reverse order: each is written once and copied for its mirror line.
    const size_t half = (lineCount - 1) / 2;
    std::vector<std::pair<size_t, size_t>> written(half + 1); // start and length after the total
    for (size_t line = 0; line < lineCount; ++line)
    {
        AppendInteger(text, Total(line));
        if (line <= half)
        {
            const size_t start = text.size();
            AppendAfterTotal(text, line);
            written[line] = {start, text.size() - start};
        }
        else
        {
            const auto [start, size] = written[Stored(line)];
            text.append(text, start, size);
        }
        text.append(lineEnd, endLength);
    }
}

size_t ProbabilityDistribution::AllLinesLength(size_t lineEndLength) const
{
    // sizeinbase counts at most one digit too many; a total has at most 21
    // characters.
    size_t length = 0;
    for (size_t line = 0; line < lineCount; ++line)
    {
        mpz_t ways;
        View(ways, Stored(line));
        length += 21 + 3 + mpz_sizeinbase(ways, 10) + 1 + outcomesText.size() + 2 + kMaxRatioLength + 1 +
                  lineEndLength;
    }
    return length;
}
