#pragma once

#include "core/probability/DistributionWork.h"
#include "core/probability/DropDistribution.h"
#include "core/dice/RollDepthGuard.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <gmpxx.h>
#include <wx/string.h>

class DiceRoll;
class RollExpression;

// The exact distribution of one roll of a DiceRoll, as rolling gives it: a
// count for every total (or, for a text roll, every result) out of a common
// number of equally likely outcomes. Repeating the roll ("3 of") is not part
// of it.
//
// - Ordinary dice, with their drop clause: the sides^count outcomes.
// - Custom dice: the base value (from the built-in base die or the base
//   roll, itself any roll), the slot it selects, the modifier and any nested
//   die; several dice of one custom die, positional drops included. Where the
//   branches of a die have different numbers of outcomes, their least common
//   multiple is the die's unit.
// - Dice that nest themselves or one another are followed as deep as rolling
//   follows them (RollDepthGuard). An outcome that reaches the bound is cut
//   short there when rolled; here it is counted as "beyond" instead of under
//   a total it would not have had.
// - A text table: one result per distinct slot text (a nested die named
//   after the text, "Gold: [[1dCoins]]"; embedded rolls stay as written), and
//   "no result" for the empty text that base values selecting no slot give.
// - A constant or a fixed text: one line, certain.
struct RollDistribution
{
    struct Options
    {
        // How deep custom dice may nest, as for rolling; tests use less.
        int levels = RollDepthGuard::kMaxRollDepth;
        uint64_t workLimit = DistributionWork::kDefaultLimit;
        uint64_t memoryLimit = DistributionWork::kDefaultMemoryLimit;
        DistributionWork::Progress progress;
        DropMethod dropMethod = DropMethod::Automatic;
    };

    struct TextResult
    {
        wxString text;
        mpz_class count;
        bool noResult = false; // the empty text
    };

    // Computes the distribution of `roll`. Throws DistributionTooLarge when
    // it needs more work or memory than the options allow (claimed before
    // the work, so a refusal comes at once), Cancelled when the progress
    // callback asks to stop, std::bad_alloc when memory runs out all the
    // same; nothing is kept then. A roll that cannot give a number when
    // rolled (a text table counted as a number, as a base roll or nested in
    // an integer die) throws the std::runtime_error rolling throws, "Invalid
    // integer roll on text table".
    static std::unique_ptr<RollDistribution> Compute(const DiceRoll& roll, const Options& options);
    // With the default options.
    static std::unique_ptr<RollDistribution> Compute(const DiceRoll& roll);

    // The distribution of a typed roll (ExpressionDistribution.cpp): a plain
    // one as above; otherwise its terms are independent, so their tables
    // combine by convolution. A group that counts successes gives the
    // number of its kept dice that meet the comparison; an exploding die
    // rolls again as deep as custom dice nest (options.levels), and the
    // outcomes where it shows its maximum every time are "beyond".
    static std::unique_ptr<RollDistribution> Compute(const RollExpression& expression, const Options& options);
    static std::unique_ptr<RollDistribution> Compute(const RollExpression& expression);

    bool text = false;
    // A numeric roll: counts[i] outcomes give the total lowest + i. Counts
    // may be 0 between the ends (a Shadowrun die never totals 6), never at
    // the ends; empty when every outcome goes beyond the bound.
    int64_t lowest = 0;
    std::vector<mpz_class> counts;
    // A text roll: its results in the order of the slots, "no result" last.
    std::vector<TextResult> results;
    // All outcomes, equally likely: the denominator of every probability.
    mpz_class outcomes = 1;
    // The outcomes that reach the depth bound; in no count above.
    mpz_class beyond = 0;
};
