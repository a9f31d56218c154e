#include "core/probability/DropDistribution.h"

#include "core/probability/PolyPower.h"
#include "core/probability/ProbabilityDistribution.h"
#include "support/Saturating.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

// Throughout, the dice that count are the highest m = count - dropped: the
// lowest ones are left out. Leaving out the highest is the same count on
// dice turned upside down (face v read as sides + 1 - v), which turns every
// kept sum S into m * (sides + 1) - S: the counts in reverse order.
//
// Polynomials in x count outcomes by the kept sum: the coefficient of x^S is
// the number of outcomes whose kept dice add up to S. Vectors hold them from
// x^m (every kept die showing 1) up to x^(m * sides); a vector's index i is
// the sum m + i. R_L stands for the run 1 + x + ... + x^(L-1).

namespace
{

// Limbs of the largest count, sides^count, with one to spare.
long double Limbs(Count count, int32_t sides)
{
    return std::floor(count * std::log2(static_cast<long double>(sides)) / 64) + 2;
}

// What one operation on numbers of `limbs` limbs costs: the limbs, and as
// much again as a few limbs for the call itself, which is what dominates
// with small numbers.
long double Operation(long double limbs)
{
    return limbs + 8;
}

// Bytes of a vector of `entries` counts of `limbs` limbs each.
long double VectorBytes(long double entries, long double limbs)
{
    return entries * (limbs * sizeof(mp_limb_t) + sizeof(mpz_class) + 16);
}

// The plain sum of every die: (x + ... + x^sides)^count, the probability
// command's own table.
long double PlainWork(Count count, int32_t sides)
{
    return 4 * Operation(Limbs(count, sides)) * count * static_cast<long double>(sides);
}

long double PowersWork(Count count, int32_t sides, Count dropped)
{
    const long double m = count - dropped, k = dropped, s = sides;
    // The scalars of the small factors have about k * log2(count * sides) bits.
    const long double scalarLimbs = std::floor(k * std::log2(static_cast<long double>(count) * s + 1) / 64) + 1;
    const long double limbs = Limbs(count, sides);
    const long double powers = 4 * m * s * (s + 1) / 2 * Operation(limbs);
    const long double products = m * (k * (s * s * s - s) / 3 + s * (s - 1) / 2) * Operation(limbs * (1 + scalarLimbs));
    return powers + products;
}

long double OrderStatisticsWork(Count count, int32_t sides, Count dropped)
{
    const long double m = count - dropped, s = sides;
    const long double limbs = Limbs(count, sides) + std::floor(m / 64) + 1;
    const long double divisions = m * m * (s - 1) * Operation(limbs);
    // A term multiplies a count by a binomial of up to m bits, half that on
    // average; products run some four times faster per limb than sums.
    const long double terms = s * m * (m + 1) / 2 * Operation(limbs * (m / 128 + 1) / 4);
    return divisions + terms;
}

DropMethod Chosen(Count count, int32_t sides, Count dropped, DropMethod method)
{
    if (method != DropMethod::Automatic)
        return method;
    return PowersWork(count, sides, dropped) <= OrderStatisticsWork(count, sides, dropped)
               ? DropMethod::Powers
               : DropMethod::OrderStatistics;
}

uint64_t KeptSumsBytes(Count count, int32_t sides, Count dropped, DropMethod method)
{
    const long double entries = static_cast<long double>(count - dropped) * (sides - 1) + 1;
    const long double limbs = Limbs(count, sides);
    if (method == DropMethod::OrderStatistics)
        return SaturatedCeil(VectorBytes(entries, limbs + (count - dropped) / 64.0L + 1));
    // The sums, one power of a die and the probability table it comes from.
    return SaturatedCeil(3 * VectorBytes(entries, limbs));
}

// R_L^m, coefficients 0 to m(L - 1): the probability command's table of m
// dice of L sides.
Poly RunPower(Count m, int32_t width, DistributionWork& work)
{
    // The table reports once per kProgressWork limbs of its work.
    const auto progress = [&work](double) {
        work.Advance(ProbabilityDistribution::kProgressWork);
        return true;
    };
    const std::unique_ptr<ProbabilityDistribution> table =
        ProbabilityDistribution::Compute(m, width, 0, progress, UINT64_MAX);
    Poly power(table->LineCount());
    for (size_t i = 0; i < power.size(); ++i)
        power[i] = table->Combinations(i);
    return power;
}

// v = v * R_width in place, with the terms beyond v's last index dropped.
// From the top down, each new coefficient is the sum of a window of old
// ones, kept as a running sum.
void MultiplyByRun(Poly& v, size_t width)
{
    mpz_class window;
    const size_t size = v.size();
    for (size_t j = size - std::min(width, size); j < size; ++j)
        window += v[j];
    for (size_t i = size; i-- > 0;)
    {
        mpz_swap(v[i].get_mpz_t(), window.get_mpz_t()); // v[i] takes the new value, window the old
        mpz_sub(window.get_mpz_t(), v[i].get_mpz_t(), window.get_mpz_t());
        if (i >= width)
            window += v[i - width];
    }
}

// v = v * x in place, growing by one term.
void MultiplyByX(Poly& v)
{
    v.emplace_back();
    std::rotate(v.rbegin(), v.rbegin() + 1, v.rend());
}

// Powers: with t the value of the lowest kept die, e of the dice showing
// t, d below it (all left out) and the rest above it (all kept), grouping
// the outcomes by t and d and counting "at least k - d + 1 dice show t" as
// "all dice at least t" less "at most k - d show t" gives
//   sum over t of x^(t m) [ sum_d C(n,d) (t-1)^d R_L^(n-d) - sum_j C(n,j) t^j (x R_(L-1))^(n-j) ]
// with L = sides - t + 1. Both sums have a big power of one run as a factor,
// R_L^m and (x R_(L-1))^m; taking the first sum of t with the second of
// t - 1, whose run is the same R_L, leaves one big power per L times a
// polynomial of degree at most k L:
//   sum over L of x^(t m) R_L^m [ sum_d c_d R_L^(k-d) - sum_d c_d (x R_L)^(k-d) ],  c_d = C(n,d) (t-1)^d,
// the second sum missing for L = sides. Terms of x above m * sides all
// cancel and are never made.
Poly KeepHighestByPowers(Count n, int32_t sides, Count m, DistributionWork& work)
{
    const Count k = n - m;
    const size_t top = static_cast<size_t>(m) * (sides - 1);
    Poly sums(top + 1);
    const mpz_class zero;
    for (int32_t width = 1; width <= sides; ++width)
    {
        const int32_t t = sides - width + 1;
        std::vector<mpz_class> scalars(static_cast<size_t>(k) + 1); // c_d
        mpz_class choose = 1;
        mpz_class power = 1;
        for (Count d = 0; d <= k; ++d)
        {
            if (d > 0)
            {
                choose *= n - d + 1;
                mpz_divexact_ui(choose.get_mpz_t(), choose.get_mpz_t(), static_cast<unsigned long>(d));
                power *= t - 1;
            }
            scalars[d] = choose * power;
        }

        // The small factor, each sum by Horner's rule.
        const size_t smallDegree = static_cast<size_t>(k) * static_cast<size_t>(width);
        Poly factor(smallDegree + 1);
        Poly runs{scalars[0]};
        for (Count d = 1; d <= k; ++d)
        {
            runs.resize(runs.size() + width - 1);
            MultiplyByRun(runs, static_cast<size_t>(width));
            runs[0] += scalars[d];
        }
        for (size_t i = 0; i < runs.size(); ++i)
            factor[i] += runs[i];
        if (width < sides)
        {
            Poly shifted{scalars[0]};
            for (Count d = 1; d <= k; ++d)
            {
                shifted.resize(shifted.size() + width - 1);
                MultiplyByRun(shifted, static_cast<size_t>(width));
                MultiplyByX(shifted);
                shifted[0] += scalars[d];
            }
            for (size_t i = 0; i < shifted.size(); ++i)
                factor[i] -= shifted[i];
        }
        while (factor.size() > 1 && factor.back() == 0)
            factor.pop_back();

        // The big power times the small factor, straight into the sums.
        const Poly big = RunPower(m, width, work);
        const size_t offset = static_cast<size_t>(t - 1) * static_cast<size_t>(m);
        const size_t cap = big.size() - 1; // offset + cap is the top
        for (size_t i = 0; i <= cap; ++i)
        {
            mpz_class& target = sums[offset + i];
            for (size_t j = 0; j < factor.size() && j <= i; ++j)
                if (factor[j] != zero)
                    mpz_addmul(target.get_mpz_t(), factor[j].get_mpz_t(), big[i - j].get_mpz_t());
            work.Advance(factor.size() * (mpz_size(big[i].get_mpz_t()) + 1));
        }
    }
    return sums;
}

// Order statistics: with t the value of the lowest kept die and a < m the
// number of dice above it, the kept sum is t (m - a) plus the a dice above t:
//   sum over t and a of c(t,a) x^(t m + a) R_(sides-t)^a,
//   c(t,a) = C(n,a) sum_(d=0..k) C(n-a,d) (t-1)^d
// (d dice below t, the remaining n - a - d >= 1 show t). Writing
// R_L^a = (1 - x^L)^a / (1 - x)^a and collecting by a,
//   sum over a of E_a / (1 - x)^a,  E_a = sum_t c(t,a) x^(t m + a) (1 - x^(sides-t))^a,
// where each E_a has only sides * (a + 1) terms, and Horner's rule in
// 1 / (1 - x) turns the divisions into running sums over the table:
// m^2 * sides additions and sides * m^2 / 2 products, whatever the number
// of outcomes. Dividing by 1 - x only moves counts upwards, so stopping at
// the top sum is exact.
Poly KeepHighestByOrderStatistics(Count n, int32_t sides, Count m, DistributionWork& work)
{
    const Count k = n - m;
    const size_t top = static_cast<size_t>(m) * (sides - 1);
    Poly q(top + 1);

    // For a = m - 1 down to 0, N = n - a rises from k + 1 to n, and
    //   S(N) = sum_(d=0..k) C(N,d) x^d  (x = t - 1)
    // follows S(N+1) = (1 + x) S(N) - C(N,k) x^(k+1), from S(k+1) = t^(k+1) - (t-1)^(k+1).
    std::vector<mpz_class> partial(static_cast<size_t>(sides) + 1), highest(static_cast<size_t>(sides) + 1);
    for (int32_t t = 1; t <= sides; ++t)
    {
        mpz_ui_pow_ui(highest[t].get_mpz_t(), static_cast<unsigned long>(t - 1), static_cast<unsigned long>(k) + 1);
        mpz_ui_pow_ui(partial[t].get_mpz_t(), static_cast<unsigned long>(t), static_cast<unsigned long>(k) + 1);
        partial[t] -= highest[t];
    }
    mpz_class chooseNK = k + 1; // C(N, k) for N = k + 1
    mpz_class chooseNA;         // C(n, a)
    mpz_bin_uiui(chooseNA.get_mpz_t(), static_cast<unsigned long>(n), static_cast<unsigned long>(m) - 1);

    Poly row;    // C(a, i) for i = 0..a
    mpz_class c; // c(t, a)
    for (Count a = m - 1; a >= 0; --a)
    {
        if (a < m - 1)
        {
            // Divide by 1 - x: running sums from the lowest term E_(a+1) has.
            for (size_t i = static_cast<size_t>(a) + 2; i <= top; ++i)
                q[i] += q[i - 1];
            work.Advance(top * (mpz_size(q[top].get_mpz_t()) + 1));
        }

        row.assign(static_cast<size_t>(a) + 1, mpz_class());
        row[0] = 1;
        for (Count i = 0; i < a; ++i)
        {
            row[i + 1] = row[i] * (a - i);
            mpz_divexact_ui(row[i + 1].get_mpz_t(), row[i + 1].get_mpz_t(), static_cast<unsigned long>(i) + 1);
        }
        for (int32_t t = 1; t <= sides; ++t)
        {
            const size_t width = static_cast<size_t>(sides - t);
            if (width == 0 && a > 0)
                continue; // (1 - x^0)^a is 0
            c = chooseNA * partial[t];
            const size_t base = static_cast<size_t>(t - 1) * static_cast<size_t>(m) + static_cast<size_t>(a);
            for (Count i = 0; i <= a; ++i)
            {
                const size_t index = base + static_cast<size_t>(i) * width;
                if (index > top)
                    break;
                if (i % 2 == 0)
                    mpz_addmul(q[index].get_mpz_t(), c.get_mpz_t(), row[i].get_mpz_t());
                else
                    mpz_submul(q[index].get_mpz_t(), c.get_mpz_t(), row[i].get_mpz_t());
            }
            work.Advance(static_cast<uint64_t>(a + 1) * (mpz_size(c.get_mpz_t()) + 1));
        }

        if (a > 0)
        {
            const Count nNow = n - a; // N for this a; the next a has N + 1
            for (int32_t t = 1; t <= sides; ++t)
            {
                partial[t] *= t;
                mpz_submul(partial[t].get_mpz_t(), chooseNK.get_mpz_t(), highest[t].get_mpz_t());
            }
            chooseNK *= nNow + 1;
            mpz_divexact_ui(chooseNK.get_mpz_t(), chooseNK.get_mpz_t(), static_cast<unsigned long>(nNow + 1 - k));
            chooseNA *= a;
            mpz_divexact_ui(chooseNA.get_mpz_t(), chooseNA.get_mpz_t(), static_cast<unsigned long>(n - a + 1));
        }
    }
    return q;
}
} // namespace

uint64_t KeptSumsWork(Count count, int32_t sides, Count dropped, DropMethod method)
{
    if (dropped == 0 && method == DropMethod::Automatic)
        return SaturatedCeil(PlainWork(count, sides));
    switch (Chosen(count, sides, dropped, method))
    {
    case DropMethod::Powers:
        return SaturatedCeil(PowersWork(count, sides, dropped));
    default:
        return SaturatedCeil(OrderStatisticsWork(count, sides, dropped));
    }
}

KeptSums CountKeptSums(Count count, int32_t sides, Count dropped, bool dropHigh, DistributionWork& work,
                       DropMethod method)
{
    const Count kept = count - dropped;
    const DropMethod chosen = Chosen(count, sides, dropped, method);
    work.Claim(KeptSumsWork(count, sides, dropped, method));
    work.ClaimMemory(KeptSumsBytes(count, sides, dropped, chosen));

    KeptSums result;
    result.lowest = kept;
    mpz_ui_pow_ui(result.outcomes.get_mpz_t(), static_cast<unsigned long>(sides), static_cast<unsigned long>(count));
    if (dropped == 0 && method == DropMethod::Automatic)
        result.counts = RunPower(count, sides, work);
    else if (chosen == DropMethod::Powers)
        result.counts = KeepHighestByPowers(count, sides, kept, work);
    else
        result.counts = KeepHighestByOrderStatistics(count, sides, kept, work);
    if (dropHigh)
        std::reverse(result.counts.begin(), result.counts.end());
    return result;
}
