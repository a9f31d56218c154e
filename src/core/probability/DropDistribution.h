#pragma once

#include "core/probability/DistributionWork.h"
#include "support/Count.h"

#include <cstdint>
#include <vector>

#include <gmpxx.h>

// How the sums of the kept dice are counted. Both ways give the same exact
// counts; they differ in how their work grows, and Automatic takes the one
// that is cheaper for the roll at hand. The others are for comparing them.
enum class DropMethod
{
    Automatic,
    // Inclusion and exclusion over big powers of one die: cheap when few dice
    // are left out of many (1000d6 drop high 1, 10000d6 drop low 1).
    Powers,
    // Summing over the value of the lowest kept die and how many dice lie
    // above it: cheap when few dice are kept, or the dice have many sides
    // (100d6 drop low 50, 10d1000 drop low 3).
    OrderStatistics,
};

// The exact distribution of the sum of the dice kept when `dropped` of
// `count` dice of `sides` sides are left out, the lowest or the highest; the
// sides^count outcomes are equally likely. Neither way enumerates outcomes:
// 10000d6 drop low 1 has 6^10000 of them.
struct KeptSums
{
    // The least kept sum: every kept die showing 1.
    int64_t lowest = 0;
    // counts[i]: the outcomes whose kept dice add up to lowest + i, from
    // lowest to every kept die showing `sides`.
    std::vector<mpz_class> counts;
    // sides^count.
    mpz_class outcomes;
};

// The work, in limb operations, that counting takes the given way
// (Automatic: the cheaper way); saturates. Needs count >= 1, sides >= 1 and
// 0 <= dropped < count.
uint64_t KeptSumsWork(Count count, int32_t sides, Count dropped, DropMethod method = DropMethod::Automatic);

// Counts the kept sums (same bounds as above). Claims its work and memory
// from `work` first, and throws DistributionTooLarge or Cancelled.
KeptSums CountKeptSums(Count count, int32_t sides, Count dropped, bool dropHigh, DistributionWork& work,
                       DropMethod method = DropMethod::Automatic);
