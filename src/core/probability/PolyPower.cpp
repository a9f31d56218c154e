#include "core/probability/PolyPower.h"

#include "support/Saturating.h"

uint64_t LimbsOf(const mpz_class& value)
{
    return mpz_size(value.get_mpz_t()) + 1;
}

uint64_t TableBytes(uint64_t entries, uint64_t limbs)
{
    return SaturatedTimes<uint64_t>(entries, SaturatedPlus<uint64_t>(limbs * sizeof(mp_limb_t), 48));
}

size_t TrimZeroEnds(Poly& counts)
{
    size_t first = 0;
    while (first < counts.size() && counts[first] == 0)
        ++first;
    size_t end = counts.size();
    while (end > first && counts[end - 1] == 0)
        --end;
    counts.erase(counts.begin() + static_cast<std::ptrdiff_t>(end), counts.end());
    counts.erase(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(first));
    return first;
}

// Coefficients of a^e for a polynomial a with a[0] != 0: from a q' = e a' q,
//   q[0] = a[0]^e,  a[0] (i+1) q[i+1] = sum_(j>=1) a[j] ((e+1) j - (i+1)) q[i+1-j],
// each coefficient from as many earlier ones as a has terms, with one exact
// division: for dice of few faces far cheaper than multiplying out.
Poly PolyPower(const Poly& a, Count e, DistributionWork& work)
{
    if (e == 0)
        return Poly{1};
    if (e == 1)
        return a;
    const size_t degree = a.size() - 1;
    std::vector<size_t> terms; // the j >= 1 with a[j] != 0
    for (size_t j = 1; j <= degree; ++j)
        if (a[j] != 0)
            terms.push_back(j);
    const uint64_t size = SaturatedPlus<uint64_t>(SaturatedTimes<uint64_t>(degree, static_cast<uint64_t>(e)), 1);
    mpz_class largest;
    for (const mpz_class& value : a)
        if (value > largest)
            largest = value;
    const uint64_t termLimbs = LimbsOf(largest);
    uint64_t limbs = 0; // of the sum of a, raised to e: a bound of every result
    {
        mpz_class sum;
        for (const mpz_class& value : a)
            sum += value;
        limbs = SaturatedTimes<uint64_t>(mpz_sizeinbase(sum.get_mpz_t(), 2), static_cast<uint64_t>(e)) / 64 + 2;
    }
    work.ClaimMemory(TableBytes(size, limbs));
    work.Claim(SaturatedTimes<uint64_t>(SaturatedTimes<uint64_t>(size, terms.size() + 1),
                                       SaturatedTimes<uint64_t>(limbs, termLimbs + 1)));

    Poly q(size);
    mpz_pow_ui(q[0].get_mpz_t(), a[0].get_mpz_t(), static_cast<unsigned long>(e));
    mpz_class sum, scaled, divisor;
    for (uint64_t i = 0; i + 1 < size; ++i)
    {
        sum = 0;
        for (size_t j : terms)
        {
            if (j > i + 1)
                break;
            const long factor = static_cast<long>((static_cast<int64_t>(e) + 1) * static_cast<int64_t>(j)) -
                                static_cast<long>(i + 1);
            if (factor == 0)
                continue;
            mpz_mul_si(scaled.get_mpz_t(), a[j].get_mpz_t(), factor);
            mpz_addmul(sum.get_mpz_t(), scaled.get_mpz_t(), q[i + 1 - j].get_mpz_t());
        }
        mpz_mul_ui(divisor.get_mpz_t(), a[0].get_mpz_t(), static_cast<unsigned long>(i + 1));
        mpz_divexact(q[i + 1].get_mpz_t(), sum.get_mpz_t(), divisor.get_mpz_t());
        work.Advance(terms.size() * (mpz_size(q[i + 1].get_mpz_t()) + 1) * termLimbs);
    }
    return q;
}
