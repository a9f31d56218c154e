#pragma once

#include "core/probability/DistributionWork.h"
#include "support/Count.h"

#include <cstdint>
#include <vector>

#include <gmpxx.h>

// The coefficients of a^e for a polynomial a (coefficients from degree 0 up)
// whose constant coefficient is not 0: the counts of the sums of e dice that
// each give i with a[i] outcomes. Claims its work and memory from `work`.
std::vector<mpz_class> PolyPower(const std::vector<mpz_class>& a, Count e, DistributionWork& work);
