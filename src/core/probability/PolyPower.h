#pragma once

#include "core/probability/DistributionWork.h"
#include "support/Count.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gmpxx.h>

// Tables of counts, lowest total first, as polynomials: counts[i] is the
// coefficient of x^i.
using Poly = std::vector<mpz_class>;

// The limbs (64-bit words) a number takes, one more for a carry: the unit
// in which the distributions reckon their work and memory.
uint64_t LimbsOf(const mpz_class& value);

// The bytes of a table of `entries` numbers of `limbs` limbs each, with
// their bookkeeping; saturates instead of overflowing.
uint64_t TableBytes(uint64_t entries, uint64_t limbs);

// Cuts the zero counts off both ends of `counts`, so that the first and the
// last are not 0. Returns how many went from the front: the table's lowest
// total moves up by as many.
size_t TrimZeroEnds(Poly& counts);

// The coefficients of a^e for a polynomial a (coefficients from degree 0 up)
// whose constant coefficient is not 0: the counts of the sums of e dice that
// each give i with a[i] outcomes. Claims its work and memory from `work`.
Poly PolyPower(const Poly& a, Count e, DistributionWork& work);
