#include "core/mainwindow/RollResults.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/RollBudget.h"
#include "core/dice/RollExpression.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace RollResults
{
namespace
{
struct FreeDeleter
{
    void operator()(void* block) const { std::free(block); }
};

template <class T>
using Block = std::unique_ptr<T[], FreeDeleter>;

// calloc, not new[]: a failure is told as the buffer it was (BufferFailed),
// not as a bare std::bad_alloc, and the zeroed pages of a huge buffer cost
// nothing until they are written.
template <class T>
Block<T> Allocate(size_t count)
{
    return Block<T>(static_cast<T*>(std::calloc(count ? count : 1, sizeof(T))));
}

// The dice of every roll, rows of `count` values in position order. Ordinary
// dice always fit 32 bits, and so do the values of custom dice in play; 32
// bits a die keep the largest command (10000 rolls of 10000 dice) at 400 MB.
// A custom die can roll beyond 32 bits, and the first value that does widens
// the whole buffer to 64 bits.
class DiceBuffer
{
public:
    bool Allocate(size_t values)
    {
        size = values;
        narrow = RollResults::Allocate<int32_t>(size);
        return narrow != nullptr;
    }

    // Stores a row at `at`; false when widening could not have its memory.
    bool Store(size_t at, const int64_t* values, size_t count)
    {
        if (!wide)
        {
            const bool fits = std::all_of(values, values + count, [](int64_t value) {
                return value >= INT32_MIN && value <= INT32_MAX;
            });
            if (fits)
            {
                std::copy(values, values + count, narrow.get() + at);
                return true;
            }
            if (!Widen())
                return false;
        }
        std::copy(values, values + count, wide.get() + at);
        return true;
    }

    void AppendLine(std::string& line, size_t at, int64_t total, Count count, Count separator, int32_t modifier) const
    {
        if (wide)
            RollResults::AppendLine(line, total, wide.get() + at, count, separator, modifier);
        else
            RollResults::AppendLine(line, total, narrow.get() + at, count, separator, modifier);
    }

private:
    bool Widen()
    {
        wide = RollResults::Allocate<int64_t>(size);
        if (!wide)
            return false;
        std::copy(narrow.get(), narrow.get() + size, wide.get());
        narrow.reset();
        return true;
    }

    size_t size = 0;
    Block<int32_t> narrow;
    Block<int64_t> wide;
};

void AppendNumber(std::string& line, int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
}

struct RollTotal
{
    int64_t index;
    int64_t total;
};

// Rolling is most of a numeric command's work; writing the lines the rest.
constexpr double kRollingShare = 0.75;
constexpr Count kLinesPerReport = 64;

} // namespace

Count SeparatorPosition(const DiceRoll& roll)
{
    const Count dropped = roll.DroppedDice();
    if (dropped == 0)
        return -1;
    return roll.dropHigh ? roll.count - dropped : dropped;
}

template <class Value>
void AppendLine(std::string& line, int64_t total, const Value* dice, Count count, Count separator, int32_t modifier)
{
    AppendNumber(line, total);
    line += " (";
    Count i = 0;
    while (i < count)
    {
        if (i == separator)
            line += " |";
        const Value value = dice[i];
        Count run = 1;
        // A run stops at the bar and starts again behind it.
        while (i + run < count && dice[i + run] == value && i + run != separator)
            ++run;
        line += ' ';
        if (run > 1)
        {
            AppendNumber(line, run);
            line += 'x';
        }
        AppendNumber(line, value);
        i += run;
    }
    line += " )";
    if (modifier > 0)
        line += '+';
    if (modifier != 0)
        AppendNumber(line, modifier);
}

template void AppendLine<int32_t>(std::string&, int64_t, const int32_t*, Count, Count, int32_t);
template void AppendLine<int64_t>(std::string&, int64_t, const int64_t*, Count, Count, int32_t);

void Roll(const DiceRoll& roll, Count rolls, bool sort, bool reversed, Output& out, const Progress& progress)
{
    out.lines.clear();
    out.sum = 0;
    if (rolls <= 0)
        return;

    // The whole command shares one budget. The share done while rolling is
    // measured in budget units against the least the command must spend, or
    // in rolls where that says nothing (texts).
    Count current = 0;
    const int64_t leastWork = RollBudget::Times(rolls, roll.LeastWork());
    int64_t spentBefore = 0;
    RollBudget::Progress reportRolling;
    if (progress)
        reportRolling = [&](int64_t spent) {
            const double done = leastWork > 0 ? double(spent - spentBefore) / double(leastWork)
                                              : double(current) / double(rolls);
            return progress(kRollingShare * std::min(done, 1.0));
        };
    RollBudget::Scope budget(RollBudget::kDefaultLimit, reportRolling);
    spentBefore = RollBudget::Spent();

    std::vector<std::string> lines;
    if (roll.IsTextRoll())
    {
        // One line per roll, no sum.
        lines.reserve(rolls);
        for (; current < rolls; ++current)
        {
            const wxString text = roll.RollText();
            const wxScopedCharBuffer bytes = text.utf8_str(); // may point into text
            lines.emplace_back(bytes.data(), bytes.length());
        }
        out.lines = std::move(lines);
        return;
    }

    // A command that cannot be afforded ends before its buffers are had.
    RollBudget::Require(leastWork);
    const Count count = std::max<Count>(roll.count, 0);
    // Dice that cost nothing (sides 0) are not bounded by the budget.
    if (count > 0 && static_cast<size_t>(rolls) > SIZE_MAX / sizeof(int64_t) / static_cast<size_t>(count))
        throw BufferFailed(kDiceBufferFailed);
    DiceBuffer dice;
    if (!dice.Allocate(static_cast<size_t>(rolls) * count))
        throw BufferFailed(kDiceBufferFailed);
    Block<int64_t> row = Allocate<int64_t>(count); // zeroed: dice that roll nothing stay 0
    if (!row)
        throw BufferFailed(kDiceBufferFailed);
    Block<RollTotal> order = Allocate<RollTotal>(rolls);
    if (!order)
        throw BufferFailed(kRollBufferFailed);

    for (; current < rolls; ++current)
    {
        const int64_t total = roll.Roll(row.get());
        if (!dice.Store(static_cast<size_t>(current) * count, row.get(), count))
            throw BufferFailed(kDiceBufferFailed);
        order[current] = RollTotal{current, total};
    }

    if (sort)
        std::stable_sort(order.get(), order.get() + rolls,
                         [](const RollTotal& a, const RollTotal& b) { return a.total < b.total; });

    const Count separator = SeparatorPosition(roll);
    const bool forward = sort && reversed;
    int64_t sum = 0;
    lines.reserve(rolls);
    for (Count k = 0; k < rolls; ++k)
    {
        if (progress && k % kLinesPerReport == 0 &&
            !progress(kRollingShare + (1 - kRollingShare) * double(k) / double(rolls)))
            throw Cancelled();
        const RollTotal& entry = order[forward ? k : rolls - 1 - k];
        sum += entry.total;
        std::string line;
        line.reserve(static_cast<size_t>(count) * 3 + 24); // most dice take " -1" or " 5"
        dice.AppendLine(line, static_cast<size_t>(entry.index) * count, entry.total, count, separator,
                        roll.modifier);
        lines.push_back(std::move(line));
    }
    out.lines = std::move(lines);
    out.sum = sum;
}

namespace
{
// The line of one roll of a typed roll that is not plain.
std::string ExpressionLine(const RollExpression& roll, int64_t total,
                           const std::vector<RollExpression::GroupDice>& groups)
{
    std::string line;
    AppendNumber(line, total);
    line += ' ';
    const std::vector<RollExpression::Term>& terms = roll.Terms();
    for (size_t i = 0; i < terms.size(); ++i)
    {
        const RollExpression::Term& term = terms[i];
        if (term.negative)
            line += '-';
        else if (i > 0)
            line += '+';
        if (term.IsNumber())
        {
            AppendNumber(line, term.dice.modifier);
            continue;
        }
        const RollExpression::GroupDice& dice = groups[i];
        std::string group;
        AppendLine(group, 0, dice.values.data(), static_cast<Count>(dice.values.size()), dice.separator, 0);
        line.append(group, group.find(' ') + 1, std::string::npos); // without the leading "0 "
        if (term.explode)
            line += '!';
        if (term.compare != RollExpression::Compare::None)
        {
            line += CompareText(term.compare);
            AppendNumber(line, term.target);
        }
    }
    return line;
}
} // namespace

void Roll(const RollExpression& roll, Count rolls, bool sort, bool reversed, Output& out, const Progress& progress)
{
    if (roll.IsPlain())
        return Roll(roll.Plain(), rolls, sort, reversed, out, progress);
    out.lines.clear();
    out.sum = 0;
    if (rolls <= 0)
        return;

    const int64_t leastWork = RollBudget::Times(rolls, roll.LeastWork());
    Count current = 0;
    RollBudget::Progress reportRolling;
    if (progress)
        reportRolling = [&](int64_t spent) {
            const double done = leastWork > 0 ? double(spent) / double(leastWork) : double(current) / double(rolls);
            return progress(std::min(done, 1.0));
        };
    RollBudget::Scope budget(RollBudget::kDefaultLimit, reportRolling);
    RollBudget::Require(leastWork);

    struct Rolled
    {
        int64_t total;
        std::string line;
    };
    std::vector<Rolled> rolled;
    rolled.reserve(static_cast<size_t>(rolls));
    std::vector<RollExpression::GroupDice> groups;
    for (; current < rolls; ++current)
    {
        const int64_t total = roll.Roll(&groups);
        rolled.push_back({total, ExpressionLine(roll, total, groups)});
    }
    if (sort)
        std::stable_sort(rolled.begin(), rolled.end(),
                         [](const Rolled& a, const Rolled& b) { return a.total < b.total; });
    // Last rolled first, as plain rolls list them; sorted: highest first
    // unless reversed.
    const bool forward = sort && reversed;
    std::vector<std::string> lines;
    lines.reserve(rolled.size());
    int64_t sum = 0;
    for (Count k = 0; k < rolls; ++k)
    {
        Rolled& entry = rolled[forward ? k : rolls - 1 - k];
        sum += entry.total;
        lines.push_back(std::move(entry.line));
    }
    out.lines = std::move(lines);
    out.sum = sum;
}

int64_t RollOnce(const RollExpression& roll, std::string& line)
{
    line.clear();
    if (!roll.IsPlain())
    {
        std::vector<RollExpression::GroupDice> groups;
        const int64_t total = roll.Roll(&groups);
        line = ExpressionLine(roll, total, groups);
        return total;
    }
    const DiceRoll& plain = roll.Plain();
    const Count count = std::max<Count>(plain.count, 0);
    if (count > kMostDiceInOneLine)
    {
        const int64_t total = plain.Roll();
        AppendNumber(line, total);
        return total;
    }
    std::vector<int64_t> dice(static_cast<size_t>(count)); // zeroed: dice that roll nothing stay 0
    const int64_t total = plain.Roll(dice.data());
    AppendLine(line, total, dice.data(), count, SeparatorPosition(plain), plain.modifier);
    return total;
}

void Resort(std::vector<std::string>& lines, bool reversed)
{
    struct Keyed
    {
        long long key;
        size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        long long key = 0;
        keys.push_back({std::sscanf(lines[i].c_str(), "%lld ", &key) == 1 ? key : LLONG_MIN, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    if (reversed)
        for (const Keyed& k : keys)
            sorted.push_back(std::move(lines[k.index]));
    else
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            sorted.push_back(std::move(lines[it->index]));
    lines.swap(sorted);
}
} // namespace RollResults
