// The exact distribution of a typed roll: RollDistribution::Compute for a
// RollExpression.
#include "core/probability/RollDistribution.h"

#include "core/dice/CustomDice.h"
#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"
#include "core/probability/PolyPower.h"
#include "support/Saturating.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace
{
using Term = RollExpression::Term;

// counts[i] of `outcomes` give lowest + i; `beyond` reach the depth bound
// and are in no count.
struct Table
{
    // The least total, the one counts[0] stands for; every shift of counts must move it too, as
    // Trim and Negate do.
    int64_t lowest = 0;
    Poly counts;
    // Outcomes start at 1 and beyond at 0, so a fresh Table with the single count 1 is the table
    // of adding nothing: convolving with it leaves the other table as it was.
    mpz_class outcomes = 1;
    mpz_class beyond = 0;

    // The outcomes that stay within the depth bound. Only these are spread over the counts, so the
    // counts add up to this and not to outcomes.
    mpz_class Finished() const { return outcomes - beyond; }
};

void Trim(Table& table)
{
    // Whatever TrimZeroEnds reports is added to lowest, so that index 0 still names the least
    // total once zero counts are cut from the ends.
    table.lowest += static_cast<int64_t>(TrimZeroEnds(table.counts));
}

mpz_class Power(const mpz_class& base, Count exponent)
{
    mpz_class result;
    // A negative exponent is taken as 0 and gives 1. Exponents of a term's dice count reach here,
    // and Successes also passes count - k.
    mpz_pow_ui(result.get_mpz_t(), base.get_mpz_t(), static_cast<unsigned long>(std::max<Count>(exponent, 0)));
    return result;
}

class Engine
{
public:
    // All work of one expression, nested rolls aside, is claimed from this single
    // DistributionWork, so the limit bounds the whole expression and not each term on its own.
    explicit Engine(const RollDistribution::Options& options)
        : options(options), work(options.workLimit, options.memoryLimit, options.progress)
    {
    }

    Table Of(const RollExpression& expression)
    {
        // The empty sum: total 0 with one outcome. Each term then widens it by convolution, a
        // negative term mirrored first.
        Table total;
        total.counts.emplace_back(1);
        for (const Term& term : expression.Terms())
        {
            Table table = OfTerm(term);
            if (term.negative)
                Negate(table);
            total = Convolve(total, table);
        }
        // Convolving keeps zero counts at the ends, so they are trimmed once at the end and not
        // after every term.
        Trim(total);
        return total;
    }

private:
    // The exact table of one plain roll, by the engines every window uses.
    Table OfRoll(const DiceRoll& roll)
    {
        RollDistribution::Options rollOptions = options;
        // The nested computation may use only the work this engine has not yet claimed, so a roll
        // late in a long expression cannot spend the whole limit a second time.
        rollOptions.workLimit = work.Limit() - work.Claimed();
        const std::unique_ptr<RollDistribution> distribution = RollDistribution::Compute(roll, rollOptions);
        Table table;
        table.lowest = distribution->lowest;
        table.counts = std::move(distribution->counts);
        table.outcomes = std::move(distribution->outcomes);
        table.beyond = std::move(distribution->beyond);
        return table;
    }

    Table OfTerm(const Term& term)
    {
        const DiceRoll& dice = term.dice;
        // A plain number is a one-line table at its value. A group of no dice is a one-line table
        // at 0.
        if (term.IsNumber() || dice.count <= 0)
        {
            Table constant;
            constant.lowest = term.IsNumber() ? dice.modifier : 0;
            constant.counts.emplace_back(1);
            return constant;
        }
        // With sides of 0 or less (a custom die), a plain roll is passed on only when nothing is
        // dropped either. A custom die with drops goes through OneDie and Kept below.
        const bool sorted = dice.sides > 0 || dice.dropCount > 0;
        if (!term.explode && term.compare == RollExpression::Compare::None && (dice.sides > 0 || !sorted))
            return OfRoll(dice);

        const Table die = OneDie(term);
        if (dice.DroppedDice() > 0)
            return Kept(term, die);
        if (term.compare != RollExpression::Compare::None)
            return Successes(term, die);
        return Sum(die, dice.count);
    }

    // One die of the group, before keeping or counting.
    Table OneDie(const Term& term)
    {
        const DiceRoll& dice = term.dice;
        Table die;
        // A custom die's own table, one die of it, comes from the roll engine.
        if (dice.sides < 0)
        {
            DiceRoll one;
            one.sides = -1;
            one.count = 1;
            one.customDie = dice.customDie;
            return OfRoll(one);
        }
        const uint64_t sides = static_cast<uint64_t>(dice.sides);
        const int levels = term.explode ? std::max(options.levels, 0) : 1;
        // With no level to roll, or a die that can only show its maximum, every outcome reaches
        // the bound. The table has no counts, and outcomes and beyond are both 1.
        if (term.explode && (sides == 1 || levels == 0))
        {
            die.beyond = 1; // a one-sided die shows its maximum every time
            return die;
        }
        // Rolled j times before it stops on r (1 to sides - 1): the value is
        // sides * j + r, with sides^(levels - 1 - j) outcomes each, out of
        // sides^levels; the one outcome of the maximum every time is beyond.
        const uint64_t entries = SaturatedTimes<uint64_t>(sides, static_cast<uint64_t>(levels));
        // For example, d6 exploding with 2 levels: 36 outcomes, 11 counts. Values 1 to 5 have 6
        // each, value 6 has none, and values 7 to 11 have 1 each. That is 35 outcomes, with the
        // one roll of 6 then 6 beyond.
        const mpz_class outcomes = Power(mpz_class(static_cast<unsigned long>(sides)), levels);
        // Memory is claimed before work, and both are claimed before anything is allocated, so a
        // refused die costs nothing.
        work.ClaimMemory(SaturatedTimes<uint64_t>(entries, LimbsOf(outcomes) * 8 + 32));
        work.Claim(SaturatedTimes<uint64_t>(entries, LimbsOf(outcomes)));
        die.lowest = 1;
        die.outcomes = term.explode ? outcomes : mpz_class(static_cast<unsigned long>(sides));
        die.beyond = term.explode ? 1 : 0;
        // Without explode, levels is 1 and last is sides, so this fills sides counts of 1 each,
        // values 1 to sides.
        die.counts.resize(term.explode ? entries - 1 : sides);
        for (int j = 0; j < levels; ++j)
        {
            const mpz_class weight = Power(mpz_class(static_cast<unsigned long>(sides)), levels - 1 - j);
            const uint64_t last = term.explode ? sides - 1 : sides;
            for (uint64_t r = 1; r <= last; ++r)
                die.counts[j * sides + r - 1] = weight;
        }
        return die;
    }

    // How many outcomes of one die meet the group's comparison, and how many
    // finish without meeting it.
    static void SuccessWeights(const Term& term, const Table& die, mpz_class& meet, mpz_class& miss)
    {
        meet = 0;
        miss = 0;
        for (size_t i = 0; i < die.counts.size(); ++i)
            (term.Meets(die.lowest + static_cast<int64_t>(i)) ? meet : miss) += die.counts[i];
    }

    // Every die kept and counted: a binomial of the dice that meet.
    Table Successes(const Term& term, const Table& die)
    {
        const Count count = term.dice.count;
        mpz_class meet, miss;
        SuccessWeights(term, die, meet, miss);
        Table table;
        table.outcomes = Power(die.outcomes, count);
        // A roll of the group finishes only when every die finishes, so finished^count outcomes
        // are counted and the rest are beyond.
        table.beyond = table.outcomes - Power(die.Finished(), count);
        const uint64_t limbs = LimbsOf(table.outcomes);
        work.ClaimMemory(SaturatedTimes<uint64_t>(static_cast<uint64_t>(count) + 1, limbs * 8 + 32));
        work.Claim(SaturatedTimes<uint64_t>(static_cast<uint64_t>(count) + 1, limbs * 4));
        table.counts.resize(static_cast<size_t>(count) + 1);
        mpz_class binomial;
        for (Count k = 0; k <= count; ++k)
        {
            mpz_bin_uiui(binomial.get_mpz_t(), static_cast<unsigned long>(count), static_cast<unsigned long>(k));
            // k dice meet and count - k miss, chosen C(count, k) ways. Where meet or miss is 0,
            // the ends are zero and Trim removes them.
            table.counts[k] = binomial * Power(meet, k) * Power(miss, count - k);
            work.Advance(limbs * 4);
        }
        Trim(table);
        return table;
    }

    // Every die kept and added.
    Table Sum(const Table& die, Count count)
    {
        Table table;
        table.outcomes = Power(die.outcomes, count);
        table.beyond = table.outcomes - Power(die.Finished(), count);
        // Every outcome of the die reaches the bound, so every outcome of the group does too: the
        // table is all beyond.
        if (die.counts.empty())
            return table;
        table.counts = PolyPower(die.counts, count, work);
        // Each die contributes at least die.lowest, so count dice start at count times that.
        table.lowest = die.lowest * count;
        Trim(table);
        return table;
    }

    // Some dice left out after sorting. Walks the die's values from the end
    // whose dice are kept: after each value, how many dice have been placed
    // (j) and what the kept ones among them give (s). A value's c dice are
    // chosen among the dice not yet placed, and the first ones up to the
    // number kept count.
    Table Kept(const Term& term, const Table& die)
    {
        const Count count = term.dice.count;
        const Count keep = count - term.dice.DroppedDice();
        const bool highFirst = !term.dice.dropHigh;
        const bool counting = term.compare != RollExpression::Compare::None;

        Table table;
        table.outcomes = Power(die.outcomes, count);
        table.beyond = table.outcomes - Power(die.Finished(), count);
        if (die.counts.empty())
            return table;
        if (keep <= 0)
        {
            // Nothing is kept, so every finished outcome gives the one total 0.
            table.counts.emplace_back(Power(die.Finished(), count));
            return table;
        }
        const int64_t span = static_cast<int64_t>(die.counts.size()) - 1;
        // What one kept die gives: its value less the least value, or 1 for a success.
        auto gain = [&](size_t i) -> int64_t {
            return counting ? (term.Meets(die.lowest + static_cast<int64_t>(i)) ? 1 : 0) : static_cast<int64_t>(i);
        };
        // For example, 3d6 drop low 1 keeps 2: span is 5 and sums is 11, kept gains 0 to 10, and
        // the final lowest is 2.
        const uint64_t sums = static_cast<uint64_t>(counting ? keep : keep * span) + 1;
        const uint64_t rows = static_cast<uint64_t>(count) + 1;
        const uint64_t limbs = LimbsOf(table.outcomes);
        size_t values = 0;
        for (const mpz_class& c : die.counts)
            values += c != 0;
        work.ClaimMemory(SaturatedTimes<uint64_t>(SaturatedTimes<uint64_t>(rows, sums), 2 * (limbs * 8 + 32)));
        work.Claim(SaturatedTimes<uint64_t>(SaturatedTimes<uint64_t>(values, rows * rows / 2 + 1),
                                           SaturatedTimes<uint64_t>(sums, limbs * 2)));

        // dp[j][s]: the ways the values walked so far fill j of the dice with kept gain s. Taking
        // c = 0 dice of a value leaves a row unchanged, so rows are never cleared.
        std::vector<Poly> dp(rows, Poly(sums));
        // -1 marks a row that no outcome has reached yet, and such rows are skipped.
        std::vector<int64_t> reach(rows, -1); // the highest s held for each j
        dp[0][0] = 1;
        reach[0] = 0;
        std::vector<mpz_class> powers(rows), choose(rows);
        mpz_class product;
        for (size_t step = 0; step < die.counts.size(); ++step)
        {
            const size_t i = highFirst ? die.counts.size() - 1 - step : step;
            const mpz_class& weight = die.counts[i];
            if (weight == 0)
                continue;
            const int64_t g = gain(i);
            // powers[c] is the value's weight to the c-th power: the outcomes in which c chosen
            // dice all show it.
            powers[0] = 1;
            for (size_t c = 1; c < rows; ++c)
                powers[c] = powers[c - 1] * weight;
            // Downwards in j: a row is read before this value adds to it.
            for (Count j = count - 1; j >= 0; --j)
            {
                if (reach[j] < 0)
                    continue;
                for (Count c = 1; j + c <= count; ++c)
                {
                    mpz_bin_uiui(choose[c].get_mpz_t(), static_cast<unsigned long>(count - j),
                                 static_cast<unsigned long>(c));
                    choose[c] *= powers[c];
                    // Only the dice that still fit within the first keep placed are kept. Once j
                    // reaches keep, a value adds no gain.
                    const int64_t shift = g * std::max<Count>(0, std::min(c, keep - j));
                    for (int64_t s = 0; s <= reach[j]; ++s)
                    {
                        if (dp[j][s] == 0)
                            continue;
                        mpz_mul(product.get_mpz_t(), dp[j][s].get_mpz_t(), choose[c].get_mpz_t());
                        dp[j + c][s + shift] += product;
                    }
                    reach[j + c] = std::max(reach[j + c], reach[j] + shift);
                    work.Advance(static_cast<uint64_t>(reach[j] + 1) * limbs);
                }
            }
        }
        table.lowest = counting ? 0 : die.lowest * keep;
        // dp[count] holds the outcomes with every die placed. Dice that reach the bound are in no
        // die count, so they are left out here as well.
        table.counts = std::move(dp[count]);
        Trim(table);
        return table;
    }

    static void Negate(Table& table)
    {
        std::reverse(table.counts.begin(), table.counts.end());
        // The new least total is minus the old highest. For example, counts at 1 to 6 become -6 to
        // -1.
        table.lowest = table.counts.empty() ? 0 : -(table.lowest + static_cast<int64_t>(table.counts.size()) - 1);
    }

    Table Convolve(const Table& a, const Table& b)
    {
        Table result;
        result.outcomes = a.outcomes * b.outcomes;
        // A sum finishes only when both parts do. Any outcome with a part beyond the bound is
        // beyond.
        result.beyond = result.outcomes - a.Finished() * b.Finished();
        // A side with no counts is all beyond, so the result is all beyond, with no counts and
        // lowest 0.
        if (a.counts.empty() || b.counts.empty())
            return result;
        const uint64_t limbs = LimbsOf(result.outcomes);
        const uint64_t size = a.counts.size() + b.counts.size() - 1;
        work.ClaimMemory(SaturatedTimes<uint64_t>(size, limbs * 8 + 32));
        // Work is claimed for every product of a count pair. The loop below skips zero counts of
        // a, so it may advance less than it claimed.
        work.Claim(SaturatedTimes<uint64_t>(SaturatedTimes<uint64_t>(a.counts.size(), b.counts.size()), limbs));
        result.lowest = a.lowest + b.lowest;
        result.counts.resize(size);
        for (size_t i = 0; i < a.counts.size(); ++i)
        {
            if (a.counts[i] == 0)
                continue;
            for (size_t j = 0; j < b.counts.size(); ++j)
                mpz_addmul(result.counts[i + j].get_mpz_t(), a.counts[i].get_mpz_t(), b.counts[j].get_mpz_t());
            work.Advance(b.counts.size() * limbs);
        }
        return result;
    }

    // Only a reference is held, so the Options must outlive the Engine.
    const RollDistribution::Options& options;
    DistributionWork work;
};
} // namespace

std::unique_ptr<RollDistribution> RollDistribution::Compute(const RollExpression& expression)
{
    return Compute(expression, Options());
}

std::unique_ptr<RollDistribution> RollDistribution::Compute(const RollExpression& expression,
                                                           const Options& options)
{
    // A plain expression goes to the dice roll's own Compute. Only expressions with more than one
    // term, or with explode, comparisons or dropped custom dice, use the Engine.
    if (expression.IsPlain())
        return Compute(expression.Plain(), options);
    Engine engine(options);
    Table table = engine.Of(expression);
    auto distribution = std::make_unique<RollDistribution>();
    distribution->lowest = table.lowest;
    distribution->counts = std::move(table.counts);
    distribution->outcomes = std::move(table.outcomes);
    distribution->beyond = std::move(table.beyond);
    return distribution;
}
