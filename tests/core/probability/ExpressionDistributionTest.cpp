/*
 * Checks RollExpression distributions against an independent brute-force count. Faces lists each
 * value one die can end on, with its weight, by recursing over every sequence of faces up to the
 * depth. Enumerate tries every combination of faces for each group, sorts and drops dice, applies
 * any comparison, then folds the groups together while tracking outcomes and beyond. The tests
 * compare these exact counts with RollDistribution::Compute, or their shares when the outcome
 * totals differ. They also cross-check against the plain DiceRoll engine and cover the depth bound
 * and the refusal of huge rolls.
 */
#include "CoreTestSupport.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"
#include "core/probability/RollDistribution.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmpxx.h>

namespace
{
// The faces one die of a group can end on, each with its weight out of the
// die's outcomes; `beyond` is the weight of the outcomes that reach the
// depth bound. Worked out by rolling every sequence of faces, independently
// of the engine.
struct DieFaces
{
    // Each pair is a final value, the sum of faces up to the first non-maximal one, and the number
    // of the die's outcomes that end there.
    std::vector<std::pair<int64_t, mpz_class>> faces;
    mpz_class outcomes;
    mpz_class beyond;
};

DieFaces Faces(const RollExpression::Term& term, int levels)
{
    DieFaces die;
    // Negative sides mark the fudge die: faces -1, 0 and 1 with weight 1 each, never exploding and
    // never beyond.
    if (term.dice.sides < 0) // the fudge die
    {
        for (int64_t face = -1; face <= 1; ++face)
            die.faces.push_back({face, 1});
        die.outcomes = 3;
        return die;
    }
    const int64_t sides = term.dice.sides;
    // A non-exploding die rolls once, while an exploding one allows up to `levels` rolls, so
    // outcomes is sides^depth.
    const int depth = term.explode ? levels : 1;
    mpz_pow_ui(die.outcomes.get_mpz_t(), mpz_class(sides).get_mpz_t(), depth);
    // Each sequence of `rolled` faces stands for sides^(depth - rolled) outcomes.
    std::function<void(int, int64_t)> roll = [&](int rolled, int64_t sum) {
        for (int64_t face = 1; face <= sides; ++face)
        {
            mpz_class weight;
            // Example: 1d3! at depth 3 has 27 outcomes. A 1 on the first roll stands for 3^2 = 9
            // of them, and a 1 after one 3 stands for 3.
            mpz_pow_ui(weight.get_mpz_t(), mpz_class(sides).get_mpz_t(), depth - rolled - 1);
            if (term.explode && face == sides)
            {
                // A maximum on the last allowed roll adds its weight to beyond instead of giving a
                // face.
                if (rolled + 1 == depth)
                    die.beyond += weight;
                else
                    roll(rolled + 1, sum + face);
            }
            else
            {
                die.faces.push_back({sum + face, weight});
            }
        }
    };
    roll(0, 0);
    return die;
}

// Every outcome of every die of every group, one at a time.
struct BruteForce
{
    std::map<int64_t, mpz_class> counts;
    mpz_class outcomes = 1;
    mpz_class beyond = 0;
};

BruteForce Enumerate(const RollExpression& expression, int levels)
{
    BruteForce result;
    // Starts with one way to total 0, so the first group's counts pass through the fold unchanged.
    result.counts[0] = 1;
    for (const RollExpression::Term& term : expression.Terms())
    {
        std::map<int64_t, mpz_class> termCounts;
        mpz_class termOutcomes = 1, termFinished = 1;
        if (term.IsNumber())
        {
            // A constant term has one way to give its modifier, and factor 1 for outcomes and
            // finished.
            termCounts[term.dice.modifier] = 1;
        }
        else
        {
            const DieFaces die = Faces(term, levels);
            const int32_t count = term.dice.count;
            mpz_pow_ui(termOutcomes.get_mpz_t(), die.outcomes.get_mpz_t(), count);
            // Outcomes in which no die of the group reached the bound: (outcomes - beyond)^count.
            mpz_pow_ui(termFinished.get_mpz_t(), mpz_class(die.outcomes - die.beyond).get_mpz_t(), count);
            // pick is an odometer of face indices, one digit per die. Empty faces, as for 1d1!
            // where every roll explodes, skip the loop and leave termCounts empty.
            std::vector<size_t> pick(count, 0);
            for (bool more = !die.faces.empty(); more;)
            {
                std::vector<int64_t> values;
                mpz_class weight = 1;
                for (size_t p : pick)
                {
                    values.push_back(die.faces[p].first);
                    weight *= die.faces[p].second;
                }
                std::sort(values.begin(), values.end());
                const int32_t dropped = term.dice.DroppedDice();
                // After sorting, dropHigh keeps the lowest count-dropped values and otherwise the
                // highest; for 4d6kh3 one die is dropped and indices 1..3 are kept.
                const int32_t begin = term.dice.dropHigh ? 0 : dropped;
                const int32_t end = term.dice.dropHigh ? count - dropped : count;
                int64_t value = 0;
                for (int32_t i = begin; i < end; ++i)
                    value += term.compare == RollExpression::Compare::None ? values[i] : term.Meets(values[i]);
                termCounts[value] += weight;
                size_t k = 0;
                // Advances the odometer, carrying while a digit wraps. more turns false only when
                // the last digit wraps, after every combination has been visited once.
                while (k < pick.size() && ++pick[k] == die.faces.size())
                    pick[k++] = 0;
                more = k < pick.size();
            }
        }
        std::map<int64_t, mpz_class> combined;
        for (const auto& [a, ca] : result.counts)
            for (const auto& [b, cb] : termCounts)
                combined[a + (term.negative ? -b : b)] += ca * cb;
        // Finished outcomes multiply across groups, and beyond is every outcome that is not
        // finished, so one die at the bound makes the whole roll beyond.
        const mpz_class finished = (result.outcomes - result.beyond) * termFinished;
        result.outcomes *= termOutcomes;
        result.beyond = result.outcomes - finished;
        result.counts = std::move(combined);
    }
    return result;
}

// Turns the dense counts that start at lowest into a map and leaves out zero counts, so it can be
// compared with the brute-force maps.
std::map<int64_t, mpz_class> CountsOf(const RollDistribution& distribution)
{
    std::map<int64_t, mpz_class> counts;
    for (size_t i = 0; i < distribution.counts.size(); ++i)
        if (distribution.counts[i] != 0)
            counts[distribution.lowest + static_cast<int64_t>(i)] = distribution.counts[i];
    return counts;
}

class ExpressionDistributionTest : public StandardDiceTest
{
protected:

    // levels defaults to 3, which keeps the exploding brute force small.
    static std::unique_ptr<RollDistribution> Compute(const wxString& text, int levels = 3)
    {
        RollExpression expression;
        EXPECT_TRUE(expression.Parse(text)) << text;
        RollDistribution::Options options;
        options.levels = levels;
        return RollDistribution::Compute(expression, options);
    }
};
} // namespace

TEST_F(ExpressionDistributionTest, MatchesEveryOutcomeCountedOneByOne)
{
    const char* texts[] = {
        "1d4+2d3-1",  "3d4kh2+1d3", "4d3kl2-1d2",   "3d4dh1-1d2", "4d4>=3",  "3d4kh2>=3",   "3d4kl2<3",
        "4d3=2",      "5d2>1",      "2d3!",     "3d3!kh2",    "2d3!>=4", "2d2!+1d3!dl1", "3dFkh2",
        "3dF>=1",     "-2d3+1d6",   "1d1!+1d4", "3d4dl5+1d2",   "4d6kh3+1d4",
    };
    const int levels = 3;
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        RollExpression expression;
        ASSERT_TRUE(expression.Parse(text));
        // Each text must not be plain, so the expression engine is the one under test.
        ASSERT_FALSE(expression.IsPlain());
        const std::unique_ptr<RollDistribution> distribution = Compute(text, levels);
        ASSERT_TRUE(distribution);
        const BruteForce expected = Enumerate(expression, levels);
        // The same shares of all outcomes; where dice are counted one by one
        // (nothing dropped to a constant) the very same counts.
        std::map<int64_t, mpz_class> counts = expected.counts;
        // Zero counts are removed to match CountsOf, which omits them.
        for (auto it = counts.begin(); it != counts.end();)
            it = it->second == 0 ? counts.erase(it) : std::next(it);
        std::map<int64_t, mpz_class> computed = CountsOf(*distribution);
        // With the same outcome total the counts must match exactly. Otherwise the shares must
        // match: counts and beyond are cross-multiplied by the other side's outcomes, so no
        // division is needed.
        if (distribution->outcomes == expected.outcomes)
        {
            EXPECT_EQ(computed, counts);
            EXPECT_EQ(distribution->beyond, expected.beyond);
            continue;
        }
        EXPECT_EQ(distribution->beyond * expected.outcomes, expected.beyond * distribution->outcomes);
        for (auto& [total, count] : computed)
            count *= expected.outcomes;
        for (auto& [total, count] : counts)
            count *= distribution->outcomes;
        EXPECT_EQ(computed, counts);
    }
}

// Where the plain engines already answer, the sum of terms agrees with them.
TEST_F(ExpressionDistributionTest, AgreesWithThePlainEngines)
{
    struct Case
    {
        const char* expression;
        const char* plain;
    };
    // Each pair is one roll written two ways. 1d1 adds a constant 1, so 4d6kh3+1d1-1 is 4d6 drop
    // low 1, and every d10 meets >=1, so 6d10>=1 always gives 6, like 6d1.
    const Case cases[] = {
        {"2d6+1d6", "3d6"},
        {"4d6kh3+1d1-1", "4d6 drop low 1"},
        {"10d6kh1+1d1", "10d6+1 drop low 9"},
        {"2dShadowrun+1dShadowrun", "3dShadowrun"},
        {"1d20+1d20-1d1+1", "2d20"},
        {"6d10>=1", "6d1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        const std::unique_ptr<RollDistribution> summed = Compute(c.expression, 64);
        DiceRoll plain;
        ASSERT_TRUE(plain.Parse(c.plain));
        const std::unique_ptr<RollDistribution> direct = RollDistribution::Compute(plain);
        ASSERT_TRUE(summed);
        // The same shares: counts scale with the outcomes.
        const std::map<int64_t, mpz_class> a = CountsOf(*summed), b = CountsOf(*direct);
        ASSERT_EQ(a.size(), b.size());
        for (const auto& [total, count] : a)
        {
            ASSERT_TRUE(b.count(total)) << total;
            // Shares are compared by cross-multiplying, since the two engines may count different
            // numbers of outcomes.
            EXPECT_EQ(count * direct->outcomes, b.at(total) * summed->outcomes) << total;
        }
        EXPECT_EQ(summed->beyond * direct->outcomes, direct->beyond * summed->outcomes);
    }
}

// Exploding dice go as deep as custom dice nest: only the maximum every
// time is beyond, and a one-sided die never stops.
TEST_F(ExpressionDistributionTest, ExplodingDiceStopAtTheDepthBound)
{
    const std::unique_ptr<RollDistribution> d6 = Compute("1d6!", 64);
    ASSERT_TRUE(d6);
    // Only a six on all 64 rolls is beyond, one outcome of 6^64. The highest finished total is 63
    // sixes and then a 5: 383.
    EXPECT_EQ(d6->beyond, 1);
    mpz_class outcomes;
    mpz_pow_ui(outcomes.get_mpz_t(), mpz_class(6).get_mpz_t(), 64);
    EXPECT_EQ(d6->outcomes, outcomes);
    EXPECT_EQ(d6->lowest, 1);
    EXPECT_EQ(d6->lowest + static_cast<int64_t>(d6->counts.size()) - 1, 6 * 63 + 5);

    const std::unique_ptr<RollDistribution> d1 = Compute("2d1!+3");
    ASSERT_TRUE(d1);
    // A one-sided die's only face is its maximum, so it explodes on every roll. No total ever
    // finishes, every outcome is beyond, and the +3 never appears.
    EXPECT_TRUE(d1->counts.empty());
    EXPECT_EQ(d1->beyond, d1->outcomes);
}

TEST_F(ExpressionDistributionTest, HugeRollsAreRefusedNotComputed)
{
    RollExpression expression;
    ASSERT_TRUE(expression.Parse("1000000d1000000!+1d6"));
    // The roll must be refused with DistributionTooLarge instead of being computed.
    EXPECT_THROW(RollDistribution::Compute(expression), DistributionTooLarge);
}
