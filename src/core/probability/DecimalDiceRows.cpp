#include "core/probability/DecimalDiceRows.h"

#include "core/probability/ProbabilityDistribution.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace
{
constexpr uint32_t kBase = 1'000'000'000;
constexpr unsigned kBaseDigits = 9;
// The window of the last sides + 1 counts may take this much.
constexpr uint64_t kWindowBytes = uint64_t(256) << 20;

using Limbs = DecimalDiceRows::Limbs;

void Trim(Limbs& value)
{
    while (value.size() > 1 && value.back() == 0)
        value.pop_back();
}

Limbs FromDecimal(std::string_view digits)
{
    Limbs value;
    for (size_t end = digits.size(); end > 0;)
    {
        const size_t start = end > kBaseDigits ? end - kBaseDigits : 0;
        uint32_t limb = 0;
        std::from_chars(digits.data() + start, digits.data() + end, limb);
        value.push_back(limb);
        end = start;
    }
    if (value.empty())
        value.push_back(0);
    return value;
}

void AppendDecimal(std::string& text, const Limbs& value)
{
    char buffer[16];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.back()).ptr);
    const size_t start = text.size();
    text.resize(start + (value.size() - 1) * kBaseDigits);
    // Two digits at a time from a table of "00" to "99": the digits of a
    // large roll's counts are most of its output.
    static const struct Pairs
    {
        Pairs()
        {
            for (int i = 0; i < 100; ++i)
            {
                digits[2 * i] = static_cast<char>('0' + i / 10);
                digits[2 * i + 1] = static_cast<char>('0' + i % 10);
            }
        }
        char digits[200];
    } pairs;
    char* out = &text[start];
    for (size_t i = value.size() - 1; i-- > 0; out += kBaseDigits)
    {
        uint32_t limb = value[i];
        for (int d = kBaseDigits - 2; d >= 1; d -= 2, limb /= 100)
            std::memcpy(out + d, pairs.digits + 2 * (limb % 100), 2);
        out[0] = static_cast<char>('0' + limb);
    }
}

std::string Decimal(const Limbs& value)
{
    std::string text;
    AppendDecimal(text, value);
    return text;
}

LeadingDigits Leading(const Limbs& value)
{
    // The top three limbs hold at least 19 digits when there are three.
    Limbs top(value.end() - std::min<size_t>(value.size(), 3), value.end());
    const std::string digits = Decimal(top);
    LeadingDigits leading;
    leading.Read(digits, digits.size() + (value.size() - top.size()) * kBaseDigits);
    return leading;
}

// Appends the probability of value / outcomes.
void AppendProbability(std::string& text, const Limbs& value, const Limbs& outcomes, const LeadingDigits& whole)
{
    if (value.size() == 1 && value[0] == 0)
    {
        text += '0';
        return;
    }
    AppendLeadingRatio(text, Leading(value), whole, [&](mpz_class& numerator, mpz_class& denominator) {
        numerator.set_str(Decimal(value), 10);
        denominator.set_str(Decimal(outcomes), 10);
    });
}

// sum += value
void Add(Limbs& sum, const Limbs& value)
{
    if (sum.size() < value.size())
        sum.resize(value.size(), 0);
    uint32_t carry = 0;
    for (size_t i = 0; i < sum.size(); ++i)
    {
        uint32_t digit = sum[i] + carry + (i < value.size() ? value[i] : 0);
        carry = digit >= kBase;
        sum[i] = carry ? digit - kBase : digit;
        if (!carry && i >= value.size())
            break;
    }
    if (carry)
        sum.push_back(carry);
}

// difference = minuend - subtrahend, subtrahend <= minuend.
void Subtract(Limbs& difference, const Limbs& minuend, const Limbs& subtrahend)
{
    difference.assign(minuend.begin(), minuend.end());
    int32_t borrow = 0;
    for (size_t i = 0; i < difference.size(); ++i)
    {
        int64_t digit = static_cast<int64_t>(difference[i]) - borrow - (i < subtrahend.size() ? subtrahend[i] : 0);
        borrow = digit < 0;
        difference[i] = static_cast<uint32_t>(borrow ? digit + kBase : digit);
        if (!borrow && i >= subtrahend.size())
            break;
    }
    Trim(difference);
}
} // namespace

bool DecimalDiceRows::Fits(Count count, int32_t sides)
{
    // Beyond the probability window's table, the work of the lines would be
    // minutes: the whole-table path refuses such rolls with its message.
    if (count < 1 || sides < 1 || !ProbabilityDistribution::Fits(count, sides))
        return false;
    const int64_t largestFactor = int64_t(sides) * (int64_t(count) + 1);
    if (largestFactor >= (int64_t(1) << 31))
        return false;
    // sides^count has at most count * log10(sides) + 1 digits.
    uint64_t digits = 1;
    for (int64_t s = sides; s > 1; s = (s + 9) / 10)
        digits += static_cast<uint64_t>(count);
    const uint64_t limbBytes = (digits / kBaseDigits + 2) * sizeof(uint32_t) + 32;
    return (static_cast<uint64_t>(sides) + 1) * limbBytes <= kWindowBytes;
}

DecimalDiceRows::DecimalDiceRows(Count diceCount, int32_t diceSides, int32_t diceModifier)
    : count(diceCount), sides(diceSides), modifier(diceModifier), degree(diceCount * (diceSides - 1)),
      window(static_cast<size_t>(diceSides) + 1)
{
    mpz_class all;
    mpz_ui_pow_ui(all.get_mpz_t(), static_cast<unsigned long>(sides), static_cast<unsigned long>(count));
    outcomesText = all.get_str();
    outcomes = FromDecimal(outcomesText);
    outcomesLeading = Leading(outcomes);
    below.assign(1, 0);
}

// With P(x) = (1 + x + ... + x^(s-1))^n, (1-x)(1-x^s) P'(x) = n P(x) (1 - s x^(s-1) + (s-1) x^s),
// and comparing the coefficients of x^(m-1) on both sides:
//   m a[m] = (n+m-1) a[m-1] - (s(n+1)-m) a[m-s] + (n(s-1)+s-m+1) a[m-s-1],
// every factor positive for m up to n(s-1), the division exact.
void DecimalDiceRows::Advance()
{
    const int64_t m = next;
    const size_t slots = window.size();
    Limbs& current = window[static_cast<size_t>(m) % slots]; // a[m - s - 1] until now
    if (m == 0)
    {
        current.assign(1, 1);
        return;
    }
    const Limbs& previous = window[static_cast<size_t>(m - 1) % slots];
    static const Limbs kNone;
    const Limbs& back = m >= sides ? window[static_cast<size_t>(m - sides) % slots] : kNone;
    const Limbs& farBack = m >= sides + 1 ? current : kNone;
    const int64_t f1 = count + m - 1;
    const int64_t f2 = sides * (count + 1) - m;
    const int64_t f3 = count * (sides - 1) + sides - m + 1;

    const size_t length = std::max({previous.size(), back.size(), farBack.size()}) + 2;
    wide.assign(length, 0);
    int64_t carry = 0;
    for (size_t i = 0; i < length; ++i)
    {
        int64_t value = carry;
        if (i < previous.size())
            value += f1 * previous[i];
        if (i < farBack.size())
            value += f3 * farBack[i];
        if (i < back.size())
            value -= f2 * back[i];
        carry = value / kBase;
        value -= carry * kBase;
        if (value < 0)
        {
            value += kBase;
            --carry;
        }
        wide[i] = value;
    }
    // The sum is m a[m] >= 0 and fits `length` limbs: carry is 0 here.
    // The exact division by m, limb by limb from the top. Each step divides
    // below m * 10^9 < 2^61, so the quotient from the reciprocal ceil(2^64 / m)
    // is exact or one too large: a multiplication in place of a division,
    // which is most of the time of a line.
    scratch.assign(length, 0);
    const uint64_t divisor = static_cast<uint64_t>(m);
    if (divisor == 1)
    {
        for (size_t i = 0; i < length; ++i)
            scratch[i] = static_cast<uint32_t>(wide[i]);
    }
    else
    {
        const uint64_t reciprocal = static_cast<uint64_t>(((unsigned __int128)1 << 64) / divisor) + 1;
        uint64_t rest = 0;
        for (size_t i = length; i-- > 0;)
        {
            const uint64_t part = rest * kBase + static_cast<uint64_t>(wide[i]);
            uint64_t quotient = static_cast<uint64_t>(((unsigned __int128)part * reciprocal) >> 64);
            int64_t remainder = static_cast<int64_t>(part - quotient * divisor);
            if (remainder < 0)
            {
                --quotient;
                remainder += static_cast<int64_t>(divisor);
            }
            scratch[i] = static_cast<uint32_t>(quotient);
            rest = static_cast<uint64_t>(remainder);
        }
    }
    Trim(scratch);
    current.swap(scratch);
}

bool DecimalDiceRows::Next(DistributionRow& row)
{
    if (next > degree)
        return false;
    Advance();
    const Limbs& value = window[static_cast<size_t>(next) % window.size()];
    const LeadingDigits& whole = outcomesLeading;

    row.kind = DistributionRow::Kind::Total;
    row.total = std::to_string(count + next + modifier);
    row.count.clear();
    AppendDecimal(row.count, value);
    row.probability.clear();
    AppendProbability(row.probability, value, outcomes, whole);
    // At least this total: all outcomes but those of the lines before.
    Subtract(scratch, outcomes, below);
    row.atLeast.clear();
    AppendProbability(row.atLeast, scratch, outcomes, whole);
    Add(below, value);
    row.atMost.clear();
    AppendProbability(row.atMost, below, outcomes, whole);
    ++next;
    return true;
}
