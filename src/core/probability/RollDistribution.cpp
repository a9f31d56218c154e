#include "core/probability/RollDistribution.h"

#include "core/probability/PolyPower.h"
#include "core/probability/BigNumberMemory.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/CustomDice.h"
#include "support/Saturating.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <new>
#include <set>
#include <unordered_map>
#include <stdexcept>
#include <utility>
#include <wx/hashmap.h>

namespace
{
// A numeric distribution while it is being built: counts[i] outcomes of
// `outcomes` give lowest + i, `beyond` reach the depth bound.
struct Numeric
{
    int64_t lowest = 0;
    Poly counts;
    mpz_class outcomes = 1;
    mpz_class beyond = 0;
};

// Totals are 64-bit numbers, as rolling gives them: a roll whose totals
// would not fit is refused rather than listed with totals that wrapped round.
const char kTotalsOutOfRange[] = "The totals of this roll go beyond the range of 64-bit numbers.";

int64_t Sum(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw std::runtime_error(kTotalsOutOfRange);
    return sum;
}

int64_t Product(int64_t a, int64_t b)
{
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        throw std::runtime_error(kTotalsOutOfRange);
    return product;
}

// The highest total of a distribution that has any; refused when it does not fit.
int64_t Highest(int64_t lowest, size_t counts)
{
    return Sum(lowest, static_cast<int64_t>(counts) - 1);
}

// Moves every total by `shift`, refusing totals that leave the range.
void Shift(Numeric& numeric, int64_t shift)
{
    numeric.lowest = Sum(numeric.lowest, shift);
    if (!numeric.counts.empty())
        Highest(numeric.lowest, numeric.counts.size());
}

Numeric Constant(int64_t value)
{
    Numeric constant;
    constant.lowest = value;
    constant.counts.emplace_back(1);
    return constant;
}

Numeric AllBeyond()
{
    Numeric cut;
    cut.beyond = 1;
    return cut;
}

// Zeros off both ends, so that the first and last counts are not 0.
void Trim(Numeric& numeric)
{
    numeric.lowest += static_cast<int64_t>(TrimZeroEnds(numeric.counts));
}

const int kUnbounded = INT_MAX;

// How much of the depth bound a die can use: 1 for a die that rolls no other
// custom die, one more than the deepest die it rolls otherwise, kUnbounded
// for a die that can roll itself again (directly or through others). Past
// that many levels the bound makes no difference to the die. The walk keeps
// its own stack: a file may chain hundreds of thousands of dice, each rolling
// the next, far deeper than the call stack goes.
class DieHeights
{
public:
    int Of(const CustomDice& die)
    {
        const auto known = heights.find(&die);
        if (known != heights.end())
            return known->second;
        std::vector<Frame> stack;
        Enter(die, stack);
        while (!stack.empty())
        {
            Frame& frame = stack.back();
            const CustomDice* next = NextRolled(frame);
            if (next)
            {
                const auto found = heights.find(next);
                if (found != heights.end())
                    frame.deepest = std::max(frame.deepest, found->second);
                else if (visiting.count(next))
                    frame.deepest = kUnbounded; // a cycle
                else
                    Enter(*next, stack);
                continue;
            }
            const int height = frame.deepest == kUnbounded ? kUnbounded : frame.deepest + 1;
            const CustomDice* done = frame.die;
            visiting.erase(done);
            heights.emplace(done, height);
            stack.pop_back();
            if (!stack.empty())
                stack.back().deepest = std::max(stack.back().deepest, height);
        }
        return heights.at(&die);
    }

private:
    // One die being walked: the next of its slots to look at (the base roll
    // after the last slot) and the deepest height among those seen.
    struct Frame
    {
        const CustomDice* die;
        size_t next = 0;
        int deepest = 0;
    };

    void Enter(const CustomDice& die, std::vector<Frame>& stack)
    {
        visiting.insert(&die);
        stack.push_back(Frame{&die});
    }

    // The next die the frame's die rolls, or null once all are seen.
    static const CustomDice* NextRolled(Frame& frame)
    {
        const std::vector<CustomDiceSlot>& slots = frame.die->slots;
        while (frame.next < slots.size())
        {
            const CustomDiceSlot& slot = slots[frame.next++];
            if (slot.hasNested && slot.nested)
                return slot.nested;
        }
        if (frame.next == slots.size())
        {
            ++frame.next;
            const DiceRoll* base = frame.die->GetBaseRoll();
            if (base && base->sides < 0 && base->customDie)
                return base->customDie.Get();
        }
        return nullptr;
    }

    std::map<const CustomDice*, int> heights;
    std::set<const CustomDice*> visiting;
};

} // namespace


namespace
{
// One branch of a die: with `weight` of the die's base outcomes the result is
// `shift` plus a roll of `numeric`.
struct Branch
{
    mpz_class weight;
    const Numeric* numeric;
    int64_t shift;
};

// The die made of its branches and the base outcomes `cut` short at the
// depth bound, out of `total` base outcomes. With M the least common multiple
// of the branches' outcomes, every base outcome stands for M outcomes of the
// die.
Numeric Mix(const std::vector<Branch>& branches, const mpz_class& cut, const mpz_class& total,
            DistributionWork& work)
{
    Numeric mixed;
    mpz_class unit = 1;
    int64_t low = INT64_MAX, high = INT64_MIN;
    uint64_t entries = 0;
    for (const Branch& branch : branches)
    {
        mpz_lcm(unit.get_mpz_t(), unit.get_mpz_t(), branch.numeric->outcomes.get_mpz_t());
        if (branch.numeric->counts.empty())
            continue;
        const int64_t lowest = Sum(branch.numeric->lowest, branch.shift);
        low = std::min(low, lowest);
        high = std::max(high, Highest(lowest, branch.numeric->counts.size()));
        entries = SaturatedPlus<uint64_t>(entries, branch.numeric->counts.size());
    }
    mixed.outcomes = total * unit;
    mixed.beyond = cut * unit;
    std::vector<mpz_class> factors; // of each branch's counts
    for (const Branch& branch : branches)
    {
        factors.emplace_back();
        mpz_divexact(factors.back().get_mpz_t(), unit.get_mpz_t(), branch.numeric->outcomes.get_mpz_t());
        factors.back() *= branch.weight;
        mixed.beyond += factors.back() * branch.numeric->beyond;
    }
    if (low > high)
        return mixed;

    const uint64_t limbs = LimbsOf(mixed.outcomes);
    // The difference of two 64-bit totals always fits in 64 unsigned bits.
    const uint64_t span = SaturatedPlus<uint64_t>(static_cast<uint64_t>(high) - static_cast<uint64_t>(low), 1);
    work.ClaimMemory(TableBytes(span, limbs));
    work.Claim(SaturatedPlus<uint64_t>(SaturatedTimes<uint64_t>(entries, 2 * limbs), span));
    mixed.lowest = low;
    mixed.counts.resize(span);
    for (size_t b = 0; b < branches.size(); ++b)
    {
        const Branch& branch = branches[b];
        const mpz_class& factor = factors[b];
        const size_t offset = static_cast<size_t>(branch.numeric->lowest + branch.shift - low);
        const Poly& counts = branch.numeric->counts;
        for (size_t i = 0; i < counts.size(); ++i)
            mpz_addmul(mixed.counts[offset + i].get_mpz_t(), factor.get_mpz_t(), counts[i].get_mpz_t());
        work.Advance(counts.size() * limbs);
    }
    Trim(mixed);
    return mixed;
}

// The base values of a die: from its base roll, its built-in base die, or 0.
struct BaseValues
{
    // The distribution of the base roll, or of the constant 0.
    Numeric numeric;
    // Otherwise, the built-in base die: 1 to `uniform`, equally likely.
    uint32_t uniform = 0;
};

class Engine
{
public:
    Engine(const RollDistribution::Options& options)
        : work(options.workLimit, options.memoryLimit, options.progress), dropMethod(options.dropMethod)
    {
    }

    // The total of one roll of `roll` with `levels` of depth left.
    Numeric OfRoll(const DiceRoll& roll, int levels)
    {
        if (roll.RollsNoDice())
            return Constant(roll.modifier);
        const Count dropped = roll.DroppedDice();
        if (roll.sides > 0)
        {
            if (dropped == roll.count)
                return Constant(roll.modifier);
            KeptSums sums = CountKeptSums(roll.count, roll.sides, dropped, roll.dropHigh, work, dropMethod);
            Numeric numeric;
            numeric.lowest = sums.lowest + roll.modifier;
            numeric.counts = std::move(sums.counts);
            numeric.outcomes = std::move(sums.outcomes);
            return numeric;
        }
        const CustomDice& die = *roll.customDie;
        if (die.textTable)
            throw std::runtime_error("Invalid integer roll on text table");
        // Custom dice keep their rolling order, so a drop leaves out the first
        // or last dice rolled: those still roll (and may reach the bound).
        Numeric numeric = Power(*OfDie(die, levels), roll.count - dropped, dropped);
        Shift(numeric, roll.modifier);
        return numeric;
    }

    // One roll of an integer die with `levels` of depth left.
    std::shared_ptr<const Numeric> OfDie(const CustomDice& die, int levels)
    {
        if (levels <= 0)
            return std::make_shared<const Numeric>(AllBeyond());
        const int height = heights.Of(die);
        const std::pair<const CustomDice*, int> key(&die, std::min(levels, height));
        const auto found = dice.find(key);
        if (found != dice.end())
            return found->second;

        BaseValues base = BaseOf(die, levels);
        Numeric numeric;
        if (die.slots.empty())
        {
            numeric = base.uniform > 0 ? Uniform(base.uniform) : std::move(base.numeric);
            Shift(numeric, die.modifier);
        }
        else
        {
            std::vector<mpz_class> weights;
            mpz_class none;
            SlotWeights(die, base, weights, none);
            std::vector<std::shared_ptr<const Numeric>> held; // the branches' dice while mixing
            const Numeric fixed = Constant(0);
            std::vector<Branch> branches;
            for (size_t i = 0; i < die.slots.size(); ++i)
            {
                const CustomDiceSlot& slot = die.slots[i];
                if (weights[i] == 0)
                    continue;
                const int64_t shift = int64_t(die.modifier) + slot.value;
                if (slot.hasNested && slot.nested)
                {
                    if (slot.nested->textTable)
                        throw std::runtime_error("Invalid integer roll on text table");
                    held.push_back(OfDie(*slot.nested, levels - 1));
                    branches.push_back({weights[i], held.back().get(), shift});
                }
                else
                {
                    branches.push_back({weights[i], &fixed, shift});
                }
            }
            if (none != 0)
                branches.push_back({none, &fixed, die.modifier});
            const mpz_class total = base.uniform > 0 ? mpz_class(base.uniform) : base.numeric.outcomes;
            numeric = Mix(branches, base.numeric.beyond, total, work);
        }
        auto stored = std::make_shared<const Numeric>(std::move(numeric));
        dice.emplace(key, stored);
        return stored;
    }

    // One text roll of a text table with `levels` of depth left.
    RollDistribution OfTable(const CustomDice& die, int levels)
    {
        RollDistribution table;
        table.text = true;
        if (levels <= 0)
        {
            table.beyond = 1;
            return table;
        }
        BaseValues base = BaseOf(die, levels);
        std::vector<mpz_class> weights;
        mpz_class none;
        SlotWeights(die, base, weights, none);
        // Each slot's text is looked up once among the results so far, by
        // its hash: a table of 200,000 slots takes a blink, where comparing
        // every text with every result took minutes.
        std::unordered_map<wxString, size_t, wxStringHash, wxStringEqual> resultOf;
        for (size_t i = 0; i < die.slots.size(); ++i)
        {
            if (weights[i] == 0)
                continue;
            const CustomDiceSlot& slot = die.slots[i];
            wxString name = slot.text;
            if (slot.hasNested && slot.nested)
                name += NestedName(*slot.nested);
            // The text is hashed, compared and copied: a few units per character.
            const uint64_t units = SaturatedPlus<uint64_t>(SaturatedTimes<uint64_t>(name.length(), 4),
                                                           LimbsOf(weights[i]) + 8);
            work.Claim(units);
            work.Advance(units);
            if (name.empty())
            {
                none += weights[i];
                continue;
            }
            const auto [found, added] = resultOf.emplace(name, table.results.size());
            if (added)
                table.results.push_back({name, weights[i], false});
            else
                table.results[found->second].count += weights[i];
        }
        if (none != 0)
            table.results.push_back({wxString(), none, true});
        table.outcomes = base.uniform > 0 ? mpz_class(base.uniform) : base.numeric.outcomes;
        table.beyond = base.numeric.beyond;
        return table;
    }

    // The sum of `kept` dice of one die, with `dropped` more dice of it
    // rolled but left out of the sum.
    Numeric Power(const Numeric& die, Count kept, Count dropped)
    {
        Numeric result;
        const unsigned long count = static_cast<unsigned long>(kept) + static_cast<unsigned long>(dropped);
        mpz_pow_ui(result.outcomes.get_mpz_t(), die.outcomes.get_mpz_t(), count);
        const mpz_class finished = die.outcomes - die.beyond;
        mpz_class allFinished;
        mpz_pow_ui(allFinished.get_mpz_t(), finished.get_mpz_t(), count);
        result.beyond = result.outcomes - allFinished;
        if (die.counts.empty() || finished == 0)
            return result;

        // Both ends must fit before any work is done.
        result.lowest = Product(die.lowest, kept);
        Product(Highest(die.lowest, die.counts.size()), kept);
        result.counts = PolyPower(die.counts, kept, work);
        if (dropped > 0)
        {
            // Every finished roll of the dice left out goes with each of these.
            mpz_class factor;
            mpz_pow_ui(factor.get_mpz_t(), finished.get_mpz_t(), static_cast<unsigned long>(dropped));
            for (mpz_class& value : result.counts)
                value *= factor;
        }
        return result;
    }

private:
    static wxString NestedName(const CustomDice& nested)
    {
        if (nested.textTable)
            return "[[" + nested.GetLongName() + "]]";
        return "[[1d" + nested.GetName() + "]]";
    }

    BaseValues BaseOf(const CustomDice& die, int levels)
    {
        BaseValues base;
        if (const DiceRoll* roll = die.GetBaseRoll())
        {
            base.numeric = OfRoll(*roll, levels - 1);
            Trim(base.numeric);
        }
        else if (die.baseProb > 0)
        {
            base.uniform = die.baseProb;
            base.numeric.outcomes = die.baseProb;
        }
        else
        {
            base.numeric = Constant(0);
        }
        return base;
    }

    Numeric Uniform(uint32_t faces)
    {
        work.ClaimMemory(TableBytes(faces, 1));
        work.Claim(faces);
        Numeric uniform;
        uniform.lowest = 1;
        uniform.counts.assign(faces, mpz_class(1));
        uniform.outcomes = faces;
        return uniform;
    }

    // How many base outcomes select each slot, and how many select none
    // (base values below 1 or past the last slot). The slots cover base
    // values 1 to c1, c1 + 1 to c1 + c2, and so on.
    static void SlotWeights(const CustomDice& die, const BaseValues& base, std::vector<mpz_class>& weights,
                            mpz_class& none)
    {
        weights.assign(die.slots.size(), mpz_class());
        none = 0;
        if (base.uniform > 0)
        {
            uint64_t start = 1; // the first base value of the slot
            uint64_t covered = 0;
            for (size_t i = 0; i < die.slots.size() && start <= base.uniform; ++i)
            {
                const uint64_t end = std::min<uint64_t>(start + die.slots[i].chance, uint64_t(base.uniform) + 1);
                weights[i] = static_cast<unsigned long>(end - start);
                covered += end - start;
                start += die.slots[i].chance;
            }
            none = static_cast<unsigned long>(base.uniform - covered);
            return;
        }
        // Base values ascend, and so do the slots' ranges: walk both at once.
        const Numeric& numeric = base.numeric;
        size_t slot = 0;
        uint64_t slotEnd = die.slots.empty() ? 0 : die.slots[0].chance; // last base value of the slot
        for (size_t i = 0; i < numeric.counts.size(); ++i)
        {
            const mpz_class& count = numeric.counts[i];
            if (count == 0)
                continue;
            const int64_t value = numeric.lowest + static_cast<int64_t>(i);
            if (value < 1)
            {
                none += count;
                continue;
            }
            while (slot < die.slots.size() && static_cast<uint64_t>(value) > slotEnd)
            {
                ++slot;
                if (slot < die.slots.size())
                    slotEnd += die.slots[slot].chance;
            }
            if (slot < die.slots.size())
                weights[slot] += count;
            else
                none += count;
        }
    }

    DistributionWork work;
    DropMethod dropMethod;
    DieHeights heights;
    std::map<std::pair<const CustomDice*, int>, std::shared_ptr<const Numeric>> dice;
};
} // namespace

std::unique_ptr<RollDistribution> RollDistribution::Compute(const DiceRoll& roll)
{
    return Compute(roll, Options());
}

std::unique_ptr<RollDistribution> RollDistribution::Compute(const DiceRoll& roll, const Options& options)
{
    RouteBigNumberMemory();
    Engine engine(options);
    auto distribution = std::make_unique<RollDistribution>();
    if (roll.IsTextRoll())
    {
        if (!roll.text.empty())
        {
            distribution->text = true;
            distribution->results.push_back({roll.text, mpz_class(1), false});
        }
        else
        {
            *distribution = engine.OfTable(*roll.customDie, options.levels);
        }
    }
    else
    {
        Numeric numeric = engine.OfRoll(roll, options.levels);
        Trim(numeric);
        distribution->lowest = numeric.lowest;
        distribution->counts = std::move(numeric.counts);
        distribution->outcomes = std::move(numeric.outcomes);
        distribution->beyond = std::move(numeric.beyond);
    }
    return distribution;
}
