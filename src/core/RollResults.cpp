/*
 * Rolls a DiceRoll many times and makes a UTF-8 line of each: the total, then its dice in brackets
 * with repeats run-length coded and a bar between dropped and kept dice, then the modifier, as in
 * "15 ( 1 | 3 4 6 )+2". Roll keeps every roll's dice and total in one calloc'd block, orders the
 * rolls through a separate array of totals and writes lines from it; text rolls give one line each
 * and no sum. Resort reorders such lines later by the number each starts with.
 */
#include "RollResults.h"

#include "DiceRoll.h"

#include <algorithm>
#include <charconv>
#include <climits>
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

// calloc, not new[]: a failure must be reported, not thrown, and the zeroed
// pages of a huge buffer cost nothing until they are written.
template <class T>
Block<T> Allocate(size_t count)
{
    // A count of 0 still asks for one element, so a null return means only a failed allocation.
    return Block<T>(static_cast<T*>(std::calloc(count ? count : 1, sizeof(T))));
}

void AppendNumber(std::string& line, int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
}

struct RollTotal
{
    int32_t index;
    int32_t total;
};
} // namespace

int32_t SeparatorPosition(const DiceRoll& roll)
{
    if (roll.dropCount <= 0)
        return -1;
    // The bar goes before the first kept die when dropping low and before the first dropped die
    // when dropping high: 4 dice dropping 1 give 1 and 3.
    return roll.dropHigh ? roll.count - roll.dropCount : roll.dropCount;
}

void AppendLine(std::string& line, int32_t total, const int32_t* dice, int32_t count, int32_t separator,
                int32_t modifier)
{
    AppendNumber(line, total);
    line += " (";
    int32_t i = 0;
    while (i < count)
    {
        if (i == separator)
            line += " |";
        const int32_t value = dice[i];
        // Equal neighbours merge into one "Nx" entry: dice 2 2 2 5 print " 3x2 5".
        int32_t run = 1;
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

Status Roll(const DiceRoll& roll, long rolls, bool sort, bool reversed, Output& out)
{
    out.lines.clear();
    out.sum = 0;
    if (rolls <= 0)
        return Status::Ok;

    if (roll.IsTextRoll())
    {
        out.lines.reserve(rolls);
        for (long j = 0; j < rolls; ++j)
        {
            const wxString text = roll.RollText();
            const wxScopedCharBuffer bytes = text.utf8_str(); // may point into text
            out.lines.emplace_back(bytes.data(), bytes.length());
        }
        return Status::Ok;
    }

    const int32_t count = std::max<int32_t>(roll.count, 0);
    // Each roll takes count dice slots plus one for its total, so roll j's total sits at j *
    // stride + count.
    const size_t stride = static_cast<size_t>(count) + 1;
    Block<int32_t> dice = Allocate<int32_t>(static_cast<size_t>(rolls) * stride);
    if (!dice)
        return Status::DiceBufferFailed;
    for (long j = 0; j < rolls; ++j)
    {
        int32_t* cursor = dice.get() + j * stride;
        // One cursor for both kept and dropped dice: they land in position order.
        const int32_t total = roll.RollSplit(cursor, cursor);
        dice[j * stride + count] = total;
    }

    Block<RollTotal> order = Allocate<RollTotal>(rolls);
    if (!order)
        return Status::RollBufferFailed;
    for (long j = 0; j < rolls; ++j)
        order[j] = RollTotal{static_cast<int32_t>(j), dice[j * stride + count]};
    if (sort)
        std::stable_sort(order.get(), order.get() + rolls,
                         [](const RollTotal& a, const RollTotal& b) { return a.total < b.total; });

    const int32_t separator = SeparatorPosition(roll);
    // Lines come from the end of the order array, largest total first when sorted, unless a sorted
    // list is reversed; an unsorted list comes out in reverse roll order.
    const bool forward = sort && reversed;
    out.lines.reserve(rolls);
    for (long k = 0; k < rolls; ++k)
    {
        const RollTotal& entry = order[forward ? k : rolls - 1 - k];
        out.sum += entry.total;
        std::string line;
        line.reserve(static_cast<size_t>(count) * 3 + 24); // most dice take " -1" or " 5"
        AppendLine(line, entry.total, dice.get() + entry.index * stride, count, separator, roll.modifier);
        out.lines.push_back(std::move(line));
    }
    return Status::Ok;
}

void Resort(std::vector<std::string>& lines, bool reversed)
{
    struct Keyed
    {
        long key;
        size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        int key = 0;
        // A line that does not start with a number gets the smallest key.
        keys.push_back({std::sscanf(lines[i].c_str(), "%d ", &key) == 1 ? long(key) : LONG_MIN, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    // The keys ascend, so reversed copies them in order and the default walks them backwards,
    // largest first, as Roll does.
    if (reversed)
        for (const Keyed& k : keys)
            sorted.push_back(std::move(lines[k.index]));
    else
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            sorted.push_back(std::move(lines[it->index]));
    lines.swap(sorted);
}
} // namespace RollResults
