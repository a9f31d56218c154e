#pragma once

#include "core/probability/DistributionRows.h"
#include "core/probability/ProbabilityDistribution.h"

#include <cstdint>
#include <memory>
#include <vector>

// The table of count ordinary dice of `sides` sides plus a modifier, the
// lines DistributionTable gives for it to the byte, made one after another
// in constant memory. The counts are computed in base 10^9 with the
// recurrence of ProbabilityDistribution carried over the whole range (every
// factor is positive there), so each count's digits cost a pass over it and
// no conversion from binary: printing 10000d6's 50,001 counts of some 7,800
// digits by conversion would take many seconds, this takes well under one.
// The cumulative cells come from running sums, the probabilities from the
// leading digits (AppendLeadingRatio).
class DecimalDiceRows : public DistributionRows
{
public:
    // Whether a roll of these dice can be made here: at least one die, a
    // table the probability window would take, and the recurrence's factors (up to sides * (count + 1)) below 2^31 with
    // its window of sides + 1 counts within a few hundred megabytes.
    static bool Fits(Count count, int32_t sides);

    DecimalDiceRows(Count count, int32_t sides, int32_t modifier);

    bool IsText() const override { return false; }
    bool Next(DistributionRow& row) override;

    // All outcomes, sides^count, in decimal.
    const std::string& OutcomesText() const { return outcomesText; }

    using Limbs = std::vector<uint32_t>; // base 10^9, lowest first, no leading zero limb

private:
    void Advance();

    int64_t count;
    int64_t sides;
    int64_t modifier;
    int64_t degree;    // the last coefficient: count * (sides - 1)
    int64_t next = 0;  // the coefficient the next line shows
    std::vector<Limbs> window; // coefficients m - sides - 1 to m - 1, by m modulo sides + 1
    Limbs outcomes;
    std::string outcomesText;
    LeadingDigits outcomesLeading;
    Limbs below;       // the outcomes of the lines shown so far
    Limbs scratch;
    std::vector<int64_t> wide;
};
