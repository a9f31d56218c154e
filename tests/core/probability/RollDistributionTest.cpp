// The exact distribution of whole rolls, checked against brute force: every
// outcome of the dice visited once (an odometer over the dice, and over the
// base values and nested dice of custom dice, following the depth bound the
// same way), with exact fractions. Large rolls, which no enumeration reaches,
// are checked by properties.

#include "core/dice/DiceRoll.h"
#include "core/probability/DropDistribution.h"
#include "core/probability/ProbabilityDistribution.h"
#include "core/probability/RollDistribution.h"

#include "CoreTestSupport.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace
{
using Probabilities = std::map<int64_t, mpq_class>;

struct Enumerated
{
    Probabilities totals;
    mpq_class beyond;
};

Enumerated Certain(int64_t value)
{
    return {{{value, mpq_class(1)}}, mpq_class(0)};
}

bool IsKept(const DiceRoll& roll, int position)
{
    if (roll.dropCount <= 0)
        return true;
    return roll.dropHigh ? position < roll.count - roll.dropCount : position >= roll.dropCount;
}

// Ordinary dice: every one of the sides^count outcomes, sorted and left out
// as rolling leaves them out. Counts of outcomes by total.
std::map<int64_t, mpz_class> EveryOrdinaryOutcome(const DiceRoll& roll)
{
    std::map<int64_t, mpz_class> counts;
    std::vector<int> dice(static_cast<size_t>(roll.count), 1);
    for (;;)
    {
        std::vector<int> sorted = dice;
        std::sort(sorted.begin(), sorted.end());
        int64_t total = roll.modifier;
        for (int i = 0; i < roll.count; ++i)
            if (IsKept(roll, i))
                total += sorted[i];
        ++counts[total];
        size_t die = 0;
        while (die < dice.size() && ++dice[die] > roll.sides)
            dice[die++] = 1;
        if (die == dice.size())
            return counts;
    }
}

Enumerated EnumerateRoll(const DiceRoll& roll, int levels);

Enumerated EnumerateDie(const CustomDice& die, int levels)
{
    if (levels <= 0)
        return {{}, mpq_class(1)};
    Enumerated base;
    if (die.GetBaseRoll())
        base = EnumerateRoll(*die.GetBaseRoll(), levels - 1);
    else if (die.baseProb > 0)
        for (int64_t v = 1; v <= die.baseProb; ++v)
            base.totals[v] = mpq_class(1, die.baseProb);
    else
        base = Certain(0);

    Enumerated out;
    out.beyond = base.beyond;
    for (const auto& [value, chance] : base.totals)
    {
        if (die.slots.empty())
        {
            out.totals[die.modifier + value] += chance;
            continue;
        }
        const CustomDiceSlot* selected = nullptr;
        int64_t first = 1;
        for (const CustomDiceSlot& slot : die.slots)
        {
            if (value >= first && value < first + slot.chance)
            {
                selected = &slot;
                break;
            }
            first += slot.chance;
        }
        if (!selected)
        {
            out.totals[die.modifier] += chance;
            continue;
        }
        const int64_t fixed = int64_t(die.modifier) + selected->value;
        if (!selected->hasNested || !selected->nested)
        {
            out.totals[fixed] += chance;
            continue;
        }
        const Enumerated nested = EnumerateDie(*selected->nested, levels - 1);
        out.beyond += chance * nested.beyond;
        for (const auto& [total, nestedChance] : nested.totals)
            out.totals[fixed + total] += chance * nestedChance;
    }
    return out;
}

Enumerated EnumerateRoll(const DiceRoll& roll, int levels)
{
    if (roll.count <= 0 || roll.sides == 0 || (roll.sides < 0 && !roll.customDie))
        return Certain(roll.modifier);
    Enumerated out;
    if (roll.sides > 0)
    {
        mpz_class outcomes;
        mpz_ui_pow_ui(outcomes.get_mpz_t(), roll.sides, roll.count);
        for (const auto& [total, count] : EveryOrdinaryOutcome(roll))
        {
            out.totals[total] = mpq_class(count, outcomes);
            out.totals[total].canonicalize();
        }
        return out;
    }
    // One die's results, the bound as one more "result"; then every
    // sequence of them.
    const Enumerated one = EnumerateDie(*roll.customDie, levels);
    std::vector<std::pair<std::optional<int64_t>, mpq_class>> faces;
    for (const auto& [total, chance] : one.totals)
        faces.emplace_back(total, chance);
    if (one.beyond != 0)
        faces.emplace_back(std::nullopt, one.beyond);
    std::vector<size_t> dice(static_cast<size_t>(roll.count), 0);
    for (;;)
    {
        mpq_class chance = 1;
        int64_t total = roll.modifier;
        bool cut = false;
        for (int i = 0; i < roll.count; ++i)
        {
            const auto& face = faces[dice[i]];
            chance *= face.second;
            if (!face.first)
                cut = true;
            else if (IsKept(roll, i))
                total += *face.first;
        }
        if (cut)
            out.beyond += chance;
        else
            out.totals[total] += chance;
        size_t die = 0;
        while (die < dice.size() && ++dice[die] == faces.size())
            dice[die++] = 0;
        if (die == dice.size())
            return out;
    }
}

std::unique_ptr<RollDistribution> Computed(const DiceRoll& roll, int levels = RollDepthGuard::kMaxRollDepth,
                                           DropMethod method = DropMethod::Automatic)
{
    RollDistribution::Options options;
    options.levels = levels;
    options.dropMethod = method;
    return RollDistribution::Compute(roll, options);
}

Enumerated AsFractions(const RollDistribution& distribution)
{
    Enumerated out;
    for (size_t i = 0; i < distribution.counts.size(); ++i)
        if (distribution.counts[i] != 0)
            out.totals[distribution.lowest + static_cast<int64_t>(i)] =
                mpq_class(distribution.counts[i], distribution.outcomes);
    out.beyond = mpq_class(distribution.beyond, distribution.outcomes);
    out.beyond.canonicalize();
    for (auto& entry : out.totals)
        entry.second.canonicalize();
    return out;
}

void ExpectSame(const Enumerated& computed, const Enumerated& expected)
{
    EXPECT_EQ(computed.beyond, expected.beyond);
    ASSERT_EQ(computed.totals.size(), expected.totals.size());
    for (const auto& [total, chance] : expected.totals)
    {
        const auto found = computed.totals.find(total);
        ASSERT_NE(found, computed.totals.end()) << "total " << total;
        EXPECT_EQ(found->second, chance) << "total " << total;
    }
}

// Counts add up to the outcomes, and the ends are not 0.
void ExpectWellFormed(const RollDistribution& distribution)
{
    mpz_class sum = distribution.beyond;
    for (const mpz_class& count : distribution.counts)
    {
        EXPECT_GE(count, 0);
        sum += count;
    }
    EXPECT_EQ(sum, distribution.outcomes);
    if (!distribution.counts.empty())
    {
        EXPECT_NE(distribution.counts.front(), 0);
        EXPECT_NE(distribution.counts.back(), 0);
    }
}

DiceRoll Ordinary(int32_t count, int32_t sides, int32_t dropped, bool high, int32_t modifier = 0)
{
    DiceRoll roll;
    roll.count = count;
    roll.sides = sides;
    roll.dropCount = dropped;
    roll.dropHigh = high;
    roll.modifier = modifier;
    return roll;
}

const DropMethod kMethods[] = {DropMethod::Automatic, DropMethod::Powers, DropMethod::OrderStatistics};
} // namespace

TEST(DropDistributionTest, FourD6DropLowOneCountsEveryOutcome)
{
    for (DropMethod method : kMethods)
    {
        const auto distribution = Computed(Ordinary(4, 6, 1, false), 64, method);
        ASSERT_TRUE(distribution);
        EXPECT_EQ(distribution->outcomes, 1296);
        EXPECT_EQ(distribution->lowest, 3);
        const std::vector<int> expected = {1, 4, 10, 21, 38, 62, 91, 122, 148, 167, 172, 160, 131, 94, 54, 21};
        ASSERT_EQ(distribution->counts.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(distribution->counts[i], expected[i]) << "total " << i + 3;
        EXPECT_EQ(distribution->beyond, 0);
    }
}

// Every way of counting against every outcome, for drops low and high,
// small and large, with modifiers, and the edges: one side, one die kept.
TEST(DropDistributionTest, MatchesEveryOutcome)
{
    struct Case
    {
        int32_t count, sides, dropped;
        bool high;
        int32_t modifier;
    };
    const Case cases[] = {
        {2, 20, 1, false, 0}, {2, 20, 1, true, 0}, {3, 6, 2, true, 0},  {5, 4, 2, false, -3}, {6, 3, 3, false, 0},
        {6, 3, 3, true, 2},   {4, 6, 1, false, 1}, {3, 1, 1, false, 0}, {5, 5, 4, true, 0},   {1, 6, 0, false, 0},
        {4, 7, 0, true, 0},   {7, 2, 5, false, 0}, {3, 9, 1, true, 0},
    };
    for (const Case& c : cases)
    {
        const DiceRoll roll = Ordinary(c.count, c.sides, c.dropped, c.high, c.modifier);
        const Enumerated expected = EnumerateRoll(roll, 1);
        for (DropMethod method : kMethods)
        {
            SCOPED_TRACE(std::string(roll.Format().utf8_str()) + " way " + std::to_string(int(method)));
            const auto distribution = Computed(roll, 64, method);
            ASSERT_TRUE(distribution);
            mpz_class outcomes;
            mpz_ui_pow_ui(outcomes.get_mpz_t(), c.sides, c.count);
            EXPECT_EQ(distribution->outcomes, outcomes);
            ExpectWellFormed(*distribution);
            ExpectSame(AsFractions(*distribution), expected);
        }
    }
}

// Dropping no dice: both ways give the probability command's own table.
TEST(DropDistributionTest, DroppingNothingIsTheProbabilityTable)
{
    const std::pair<int32_t, int32_t> rolls[] = {{50, 20}, {200, 6}, {7, 100}, {1, 1000}};
    for (const auto& [count, sides] : rolls)
    {
        const std::unique_ptr<ProbabilityDistribution> table = ProbabilityDistribution::Compute(count, sides, 0);
        for (DropMethod method : kMethods)
        {
            SCOPED_TRACE(std::to_string(count) + "d" + std::to_string(sides));
            const auto distribution = Computed(Ordinary(count, sides, 0, false), 64, method);
            ASSERT_TRUE(distribution);
            EXPECT_EQ(distribution->outcomes, table->Outcomes());
            EXPECT_EQ(distribution->lowest, count);
            ASSERT_EQ(distribution->counts.size(), table->LineCount());
            for (size_t i = 0; i < table->LineCount(); ++i)
                ASSERT_EQ(distribution->counts[i], table->Combinations(i)) << "line " << i;
        }
    }
}

// Rolls far beyond any enumeration: the counts add up to sides^count, the
// two ways agree, and the ends have the counts that reasoning gives: the
// kept dice all showing 1 (or all `sides`) when they are the lowest (or
// highest) of the roll takes every die at least that far, otherwise as many
// dice as are kept and any others beyond them.
TEST(DropDistributionTest, LargeRollsAddUpAndBothWaysAgree)
{
    struct Case
    {
        int32_t count, sides, dropped;
        bool high;
    };
    const Case cases[] = {{1000, 6, 1, true}, {100, 6, 50, false}, {300, 8, 2, false}, {40, 30, 7, true},
                          {10, 1000, 3, false}};
    for (const Case& c : cases)
    {
        const DiceRoll roll = Ordinary(c.count, c.sides, c.dropped, c.high);
        SCOPED_TRACE(std::string(roll.Format().utf8_str()));
        const auto automatic = Computed(roll);
        ASSERT_TRUE(automatic);
        ExpectWellFormed(*automatic);
        const int32_t kept = c.count - c.dropped;
        EXPECT_EQ(automatic->lowest, kept);
        ASSERT_EQ(automatic->counts.size(), static_cast<size_t>(kept) * (c.sides - 1) + 1);

        // At least `kept` dice at the far end, the others anywhere else.
        mpz_class spread;
        for (int32_t j = kept; j <= c.count; ++j)
        {
            mpz_class ways, rest;
            mpz_bin_uiui(ways.get_mpz_t(), c.count, j);
            mpz_ui_pow_ui(rest.get_mpz_t(), c.sides - 1, c.count - j);
            spread += ways * rest;
        }
        EXPECT_EQ(c.high ? automatic->counts.front() : automatic->counts.back(), spread);
        EXPECT_EQ(c.high ? automatic->counts.back() : automatic->counts.front(), 1);

        for (DropMethod method : {DropMethod::Powers, DropMethod::OrderStatistics})
        {
            if (KeptSumsWork(c.count, c.sides, c.dropped, method) > DistributionWork::kDefaultLimit)
                continue; // this way would take too long for this roll
            const auto other = Computed(roll, 64, method);
            ASSERT_TRUE(other);
            EXPECT_TRUE(other->counts == automatic->counts) << "way " << int(method);
        }
    }
}

// The work of the rolls the window accepts stays bounded: what would take
// too long is refused at once, and a progress callback can cancel.
TEST(DropDistributionTest, RefusesWhatWouldTakeTooLongAndCanBeCancelled)
{
    for (const DiceRoll& roll : {Ordinary(10000, 6, 5000, false), Ordinary(1000, 1000, 500, true),
                                 Ordinary(10000, 2000000000, 0, false)})
        EXPECT_THROW(RollDistribution::Compute(roll), DistributionTooLarge) << roll.Format().utf8_str();

    RollDistribution::Options options;
    int reports = 0;
    options.progress = [&reports](double fraction) {
        EXPECT_GE(fraction, 0);
        EXPECT_LE(fraction, 1);
        ++reports;
        return false;
    };
    EXPECT_THROW(RollDistribution::Compute(Ordinary(2000, 6, 1, false), options), Cancelled);
    EXPECT_EQ(reports, 1);
}

class CustomDistributionTest : public StandardDiceTest
{
protected:


    static RefPtr<CustomDice> Die(const wxString& name)
    {
        RefPtr<CustomDice> die = Registry().FindByLongName(name);
        EXPECT_TRUE(die) << name.utf8_str();
        return die;
    }

    // A registered integer die with one slot per value, each of chance 1.
    static RefPtr<CustomDice> AddDie(const wxString& name, const std::vector<int>& values, int modifier = 0)
    {
        RefPtr<CustomDice> die = NewDie(name);
        for (int value : values)
            die->AddSlot(1, value, RefPtr<CustomDice>());
        die->modifier = modifier;
        Registry().Add(die);
        return die;
    }

    void ExpectAsEnumerated(const DiceRoll& roll, int levels = RollDepthGuard::kMaxRollDepth)
    {
        SCOPED_TRACE(std::string(roll.Format().utf8_str()) + " at depth " + std::to_string(levels));
        const auto distribution = Computed(roll, levels);
        ASSERT_TRUE(distribution);
        EXPECT_FALSE(distribution->text);
        ExpectWellFormed(*distribution);
        ExpectSame(AsFractions(*distribution), EnumerateRoll(roll, levels));
    }
};

TEST_F(CustomDistributionTest, FudgeDiceCountEveryOutcome)
{
    const auto distribution = Computed(Parsed("4dF"));
    ASSERT_TRUE(distribution);
    EXPECT_EQ(distribution->outcomes, 81);
    EXPECT_EQ(distribution->lowest, -4);
    const std::vector<int> expected = {1, 4, 10, 16, 19, 16, 10, 4, 1};
    ASSERT_EQ(distribution->counts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(distribution->counts[i], expected[i]);
    ExpectAsEnumerated(Parsed("4dF+2"));
    ExpectAsEnumerated(Parsed("fudge")); // by its long name: no dice, the modifier alone
}

// Chances that differ and base values that select no slot: the die of
// baseProb 6 with slots of chances 2 and 2 (values 10 and 20) and modifier 2.
TEST_F(CustomDistributionTest, WeightedDieCountsItsBaseOutcomes)
{
    RefPtr<CustomDice> die = NewDie("Weighted");
    die->SetName("W");
    die->AddSlot(2, 10, RefPtr<CustomDice>());
    die->AddSlot(2, 20, RefPtr<CustomDice>());
    die->baseProb = 6;
    die->modifier = 2;
    Registry().Add(die);

    const auto distribution = Computed(Parsed("1dW"));
    ASSERT_TRUE(distribution);
    EXPECT_EQ(distribution->outcomes, 6);
    EXPECT_EQ(distribution->lowest, 2);
    ASSERT_EQ(distribution->counts.size(), 21u);
    EXPECT_EQ(distribution->counts[0], 2);
    EXPECT_EQ(distribution->counts[10], 2);
    EXPECT_EQ(distribution->counts[20], 2);
    ExpectAsEnumerated(Parsed("3dW-1"));

    // Without slots the base value itself counts: 0 to 7.
    RefPtr<CustomDice> range = NewDie("Range", 8);
    range->modifier = -1;
    Registry().Add(range);
    ExpectAsEnumerated(Parsed("2dRange"));
}

// Nested dice, base rolls (ordinary, with drops, and custom) and base values
// below 1, and custom dice rolled several at a time with a positional drop.
TEST_F(CustomDistributionTest, NestedDiceAndBaseRollsMatchEveryOutcome)
{
    RefPtr<CustomDice> inner = AddDie("Inner", {1, 2, 4}, 1);
    RefPtr<CustomDice> outer = NewDie("Outer");
    outer->AddSlot(3, 0, inner);
    outer->AddSlot(2, 10, RefPtr<CustomDice>());
    outer->AddSlot(1, -5, Die("Fudge"));
    outer->modifier = -1;
    outer->SetBaseRoll(Parsed("2d4"));
    Registry().Add(outer);

    RefPtr<CustomDice> low = NewDie("Low");
    low->AddSlot(1, 7, inner);
    low->SetBaseRoll(Parsed("1d4-3")); // only a 4 gives base value 1
    Registry().Add(low);

    RefPtr<CustomDice> dropping = NewDie("Dropping");
    dropping->AddSlot(2, 1, RefPtr<CustomDice>());
    dropping->AddSlot(3, 5, outer);
    dropping->SetBaseRoll(Parsed("3d3 drop high 1"));
    Registry().Add(dropping);

    for (const char* text : {"1dOuter", "2dOuter+3", "3dLow", "2dDropping"})
        ExpectAsEnumerated(Parsed(text));

    DiceRoll positional = Parsed("3dF");
    for (bool high : {false, true})
    {
        positional.dropCount = 1;
        positional.dropHigh = high;
        ExpectAsEnumerated(positional);
    }
    positional.dropCount = 3; // all left out: the modifier alone
    ExpectAsEnumerated(positional);
}

// The exploding die followed as deep as the bound allows, the rest counted
// as beyond: at depth 3, 6^3 outcomes, one of them (three sixes) beyond.
TEST_F(CustomDistributionTest, ExplodingDieFollowsTheDepthBound)
{
    const DiceRoll one = Parsed("1dShadowrun");
    const auto shallow = Computed(one, 3);
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->outcomes, 216);
    EXPECT_EQ(shallow->beyond, 1);
    for (int levels = 1; levels <= 4; ++levels)
        ExpectAsEnumerated(one, levels);
    ExpectAsEnumerated(Parsed("2dShadowrun+1"), 3);

    // At the bound rolling uses: 6^64 outcomes, and never a multiple of 6.
    const auto deep = Computed(one);
    ASSERT_TRUE(deep);
    mpz_class outcomes;
    mpz_ui_pow_ui(outcomes.get_mpz_t(), 6, RollDepthGuard::kMaxRollDepth);
    EXPECT_EQ(deep->outcomes, outcomes);
    EXPECT_EQ(deep->beyond, 1);
    EXPECT_EQ(deep->lowest, 1);
    EXPECT_EQ(deep->counts.size(), 6u * RollDepthGuard::kMaxRollDepth - 1);
    for (size_t i = 5; i < deep->counts.size(); i += 6)
        EXPECT_EQ(deep->counts[i], 0) << "total " << i + 1;
    ExpectWellFormed(*deep);
}

// Two dice that roll each other, and a die that always rolls itself again:
// everything of the latter goes beyond the bound.
TEST_F(CustomDistributionTest, DiceThatRollEachOtherStopAtTheBound)
{
    RefPtr<CustomDice> ping = NewDie("Ping");
    RefPtr<CustomDice> pong = NewDie("Pong");
    ping->AddSlot(1, 1, RefPtr<CustomDice>());
    ping->AddSlot(1, 2, pong);
    pong->AddSlot(2, 10, RefPtr<CustomDice>());
    pong->AddSlot(1, 20, ping);
    Registry().Add(ping);
    Registry().Add(pong);
    for (int levels = 1; levels <= 5; ++levels)
        ExpectAsEnumerated(Parsed("2dPing"), levels);

    RefPtr<CustomDice> forever = NewDie("Forever");
    forever->AddSlot(1, 1, forever);
    Registry().Add(forever);
    const auto distribution = Computed(Parsed("2dForever"));
    ASSERT_TRUE(distribution);
    EXPECT_TRUE(distribution->counts.empty());
    EXPECT_EQ(distribution->beyond, distribution->outcomes);
    // Dice that hold each other live as long as the program; a test lets go.
    ping->slots.clear();
}

// A text table: one result per distinct text, a nested die named after its
// text, the empty text as "no result" (also for base values past the
// slots), each with its exact count.
TEST_F(CustomDistributionTest, TextTableGivesOneLinePerResult)
{
    RefPtr<CustomDice> gems = NewDie("Gems");
    gems->textTable = true;
    gems->AddTextSlot(1, "Ruby", RefPtr<CustomDice>());
    Registry().Add(gems);

    RefPtr<CustomDice> loot = NewDie("Loot");
    loot->textTable = true;
    loot->AddTextSlot(3, "Gold", RefPtr<CustomDice>());
    loot->AddTextSlot(1, "[[2d6]] coins", RefPtr<CustomDice>());
    loot->AddTextSlot(2, "Gold", RefPtr<CustomDice>());
    loot->AddTextSlot(1, "", RefPtr<CustomDice>());
    loot->AddTextSlot(1, "Bonus: ", Die("Fudge"));
    loot->AddTextSlot(0, "Never", RefPtr<CustomDice>());
    loot->AddTextSlot(1, "", gems);
    loot->baseProb = 12; // three base values select no slot
    Registry().Add(loot);

    const auto distribution = Computed(Parsed("Loot"));
    ASSERT_TRUE(distribution);
    EXPECT_TRUE(distribution->text);
    EXPECT_EQ(distribution->outcomes, 12);
    EXPECT_EQ(distribution->beyond, 0);
    struct Line
    {
        const char* text;
        int count;
        bool noResult;
    };
    const Line expected[] = {
        {"Gold", 5, false}, {"[[2d6]] coins", 1, false}, {"Bonus: [[1dF]]", 1, false}, {"[[Gems]]", 1, false},
        {"", 4, true},
    };
    ASSERT_EQ(distribution->results.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(distribution->results[i].text, expected[i].text);
        EXPECT_EQ(distribution->results[i].count, expected[i].count);
        EXPECT_EQ(distribution->results[i].noResult, expected[i].noResult);
    }

    // A base roll decides: 2d4 gives base values 2 to 8, 1, 2, 3, 4, 3, 2
    // and 1 ways; 9, for the gems, never comes.
    loot->SetBaseRoll(Parsed("2d4"));
    const auto rolled = Computed(Parsed("Loot"));
    ASSERT_TRUE(rolled);
    EXPECT_EQ(rolled->outcomes, 16);
    const Line fromRoll[] = {
        {"Gold", 1 + 2 + 4 + 3, false}, {"[[2d6]] coins", 3, false}, {"Bonus: [[1dF]]", 1, false}, {"", 2, true}};
    ASSERT_EQ(rolled->results.size(), std::size(fromRoll));
    for (size_t i = 0; i < std::size(fromRoll); ++i)
    {
        EXPECT_EQ(rolled->results[i].text, fromRoll[i].text);
        EXPECT_EQ(rolled->results[i].count, fromRoll[i].count);
    }
}

// A table of many slots is counted in one pass over them: 60,000 slots of
// 2,000 texts give 2,000 lines in the order the texts first come. The work is
// counted by its characters, so a table too long for the budget is refused,
// and a long one reports progress and can be cancelled.
TEST_F(CustomDistributionTest, LargeTextTableIsCountedInOnePassWithinTheBudget)
{
    RefPtr<CustomDice> names = NewDie("Names");
    names->textTable = true;
    for (int i = 0; i < 60000; ++i)
        names->AddTextSlot(1 + i % 2, wxString::Format("Name %d", (i * 7) % 2000), RefPtr<CustomDice>());
    Registry().Add(names);

    const auto distribution = Computed(Parsed("Names"));
    ASSERT_TRUE(distribution);
    ASSERT_EQ(distribution->results.size(), 2000u);
    EXPECT_EQ(distribution->outcomes, 90000);
    for (size_t line = 0; line < 2000; ++line)
    {
        // Slots i, i + 2000, ... hold the text of slot i: 30 slots, half of
        // them of chance 2 (2000 is even, so they share i's parity).
        const int first = static_cast<int>(line);
        const int text = (first * 7) % 2000;
        EXPECT_EQ(distribution->results[line].text, wxString::Format("Name %d", text));
        EXPECT_EQ(distribution->results[line].count, 30 * (1 + first % 2));
    }

    RollDistribution::Options small;
    small.workLimit = 100000;
    EXPECT_THROW(RollDistribution::Compute(Parsed("Names"), small), DistributionTooLarge);

    int reports = 0;
    RollDistribution::Options cancelled;
    cancelled.progress = [&reports](double) { return ++reports < 2; };
    for (int i = 0; i < 400000; ++i)
        names->AddTextSlot(1, wxString::Format("More %d", i), RefPtr<CustomDice>());
    EXPECT_THROW(RollDistribution::Compute(Parsed("Names"), cancelled), Cancelled);
    EXPECT_EQ(reports, 2);
}

// A fixed text and a constant are certain: one line each.
TEST_F(CustomDistributionTest, FixedTextsAndConstantsAreOneLine)
{
    const auto fixed = Computed(Parsed("You find [[2d6]] coins"));
    ASSERT_TRUE(fixed);
    EXPECT_TRUE(fixed->text);
    ASSERT_EQ(fixed->results.size(), 1u);
    EXPECT_EQ(fixed->results[0].text, "You find [[2d6]] coins");
    EXPECT_EQ(fixed->results[0].count, 1);
    EXPECT_EQ(fixed->outcomes, 1);

    for (const char* text : {"0d6+3", "3d0+3", "3d6+3 drop low 3"})
    {
        const auto constant = Computed(Parsed(text));
        ASSERT_TRUE(constant);
        EXPECT_FALSE(constant->text);
        EXPECT_EQ(constant->lowest, 3) << text;
        ASSERT_EQ(constant->counts.size(), 1u) << text;
        EXPECT_EQ(constant->outcomes, 1) << text;
    }
}

// Where rolling fails because a text table is asked for a number, the
// distribution fails with the same error, but only for a slot that can be
// selected.
TEST_F(CustomDistributionTest, TextTableAsANumberFailsAsRollingDoes)
{
    AddTextTableAsNumber(Registry());
    RefPtr<CustomDice> nesting = AddDie("Nesting", {1});
    nesting->AddSlot(0, 2, Die("Table"));

    // The slot of chance 0 is never selected.
    EXPECT_TRUE(RollDistribution::Compute(Parsed("2dNesting")));
    nesting->slots[1].chance = 1;
    nesting->baseProb = 2;
    for (const char* text : {"1dBased", "2dNesting"})
    {
        SCOPED_TRACE(text);
        EXPECT_THROW_MSG(RollDistribution::Compute(Parsed(text)), std::runtime_error,
                         "Invalid integer roll on text table");
    }
}

// Dice whose results double every other level of the depth bound would need
// tables of 2^32 entries at the bound: refused, not filling the memory.
TEST_F(CustomDistributionTest, RunawayGrowthIsRefused)
{
    RefPtr<CustomDice> grow = NewDie("Grow");
    RefPtr<CustomDice> other = NewDie("Other");
    other->AddSlot(1, 1, RefPtr<CustomDice>());
    other->AddSlot(1, 0, grow);
    Registry().Add(grow);
    Registry().Add(other);
    grow->SetBaseRoll(Parsed("2dOther"));

    EXPECT_THROW(RollDistribution::Compute(Parsed("1dGrow")), DistributionTooLarge);
    // Dice that hold each other live as long as the program; a test lets go.
    other->slots.clear();
}

// The bound is the one rolling has: a chain of as many dice as rolls may nest
// rolls to its end, and is counted whole; one die more and rolling is cut
// short, and the distribution says beyond.
TEST_F(CustomDistributionTest, TheBoundIsTheOneRollingUses)
{
    for (int length : {RollDepthGuard::kMaxRollDepth, RollDepthGuard::kMaxRollDepth + 1})
    {
        SCOPED_TRACE(length);
        std::vector<RefPtr<CustomDice>> chain;
        for (int i = 0; i < length; ++i)
            chain.push_back(NewDie(wxString::Format("Link%d", i)));
        for (int i = 0; i < length; ++i)
            chain[i]->AddSlot(1, 1, i + 1 < length ? chain[i + 1] : RefPtr<CustomDice>());

        DiceRoll roll;
        chain[0]->ApplyTo(roll);
        roll.count = 1;
        const int64_t rolled = roll.Roll();
        const auto distribution = Computed(roll);
        ASSERT_TRUE(distribution);
        if (length == RollDepthGuard::kMaxRollDepth)
        {
            EXPECT_EQ(rolled, length);
            EXPECT_EQ(distribution->lowest, length);
            EXPECT_EQ(distribution->counts.size(), 1u);
            EXPECT_EQ(distribution->beyond, 0);
        }
        else
        {
            EXPECT_EQ(rolled, RollDepthGuard::kMaxRollDepth); // the last die yielded nothing
            EXPECT_TRUE(distribution->counts.empty());
            EXPECT_EQ(distribution->beyond, distribution->outcomes);
        }
    }
}

// A chain far deeper than the call stack, each die rolling the next through
// a slot or its base roll: measuring how deep each die goes must not recurse
// once per die. The distribution follows the depth bound as rolling does.
TEST_F(CustomDistributionTest, ChainsDeeperThanTheStackAreMeasuredWithoutIt)
{
    const size_t kLength = 50000;
    for (bool throughBaseRoll : {false, true})
    {
        SCOPED_TRACE(throughBaseRoll ? "base rolls" : "nested slots");
        std::vector<RefPtr<CustomDice>> chain;
        chain.push_back(NewDie("End", 1));
        while (chain.size() < kLength)
        {
            RefPtr<CustomDice> die = NewDie(wxString::Format("Link%zu", chain.size()));
            if (throughBaseRoll)
            {
                DiceRoll next;
                chain.back()->ApplyTo(next);
                next.count = 1;
                die->SetBaseRoll(next);
            }
            else
            {
                die->AddSlot(1, 1, chain.back());
            }
            chain.push_back(die);
        }
        DiceRoll roll;
        chain.back()->ApplyTo(roll);
        roll.count = 1;
        std::unique_ptr<RollDistribution> distribution;
        OnSmallStack([&] { distribution = Computed(roll); });
        ASSERT_TRUE(distribution);
        EXPECT_TRUE(distribution->counts.empty());
        EXPECT_EQ(distribution->beyond, distribution->outcomes);
    }
}

// Totals past the 64-bit range are refused with a message, never wrapped
// round into a certain negative total; the ends that still fit are kept.
TEST_F(CustomDistributionTest, TotalsBeyond64BitsAreRefused)
{
    // One roll of "Twice" is always 4 x (2^31 - 1) = 8,589,934,588, of
    // "Low" always -2^33: 2^31 - 1 of them go past either end.
    RefPtr<CustomDice> huge = NewDie("Huge");
    huge->AddSlot(1, INT32_MAX, RefPtr<CustomDice>());
    huge->modifier = INT32_MAX;
    RefPtr<CustomDice> twice = NewDie("Twice");
    twice->AddSlot(1, INT32_MAX, huge);
    twice->modifier = INT32_MAX;
    const int64_t one = int64_t(INT32_MAX) * 4;
    RefPtr<CustomDice> lower = NewDie("Lower");
    lower->AddSlot(1, INT32_MIN, RefPtr<CustomDice>());
    lower->modifier = INT32_MIN;
    RefPtr<CustomDice> low = NewDie("Low");
    low->AddSlot(1, INT32_MIN, lower);
    low->modifier = INT32_MIN;
    RefPtr<CustomDice> based = NewDie("Based");
    for (const RefPtr<CustomDice>& die : {huge, twice, lower, low, based})
        Registry().Add(die);
    based->SetBaseRoll(Parsed("2147483647dTwice"));

    struct Case
    {
        const char* roll;
        bool fits;
        int64_t lowest;
    };
    const Case cases[] = {
        {"1dTwice", true, one},
        {"1073741823dTwice", true, one * 1073741823},
        {"2147483647dTwice", false, 0},
        {"2147483647dTwice-5", false, 0},
        {"2147483647dLow", false, 0},
        {"1dBased", false, 0}, // through a die whose base roll is that roll
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.roll);
        try
        {
            const std::unique_ptr<RollDistribution> distribution = RollDistribution::Compute(Parsed(c.roll));
            ASSERT_TRUE(c.fits) << "certain total " << distribution->lowest;
            EXPECT_EQ(distribution->lowest, c.lowest);
            EXPECT_EQ(distribution->counts.size(), 1u);
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_FALSE(c.fits);
            EXPECT_STREQ(error.what(), "The totals of this roll go beyond the range of 64-bit numbers.");
        }
    }
}
