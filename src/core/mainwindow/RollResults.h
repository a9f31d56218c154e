#pragma once

#include "support/CommandRefused.h"
#include "support/Count.h"
#include "support/Progress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DiceRoll;
class RollExpression;

// The main window's Roll command without the window: rolls a roll a number
// of times and writes one line per roll, e.g. "13 ( 2 | 2x3 5 )+2": the
// total, the dice as runs of equal values, a bar before the dropped dice
// (or after the kept ones), and the modifier. Lines are UTF-8 (text rolls
// may carry any text); numeric lines are plain ASCII.
namespace RollResults
{
// One of the command's two buffers could not be had: the rolls x dice
// values, or one (index, total) pair per roll. The message names which, as
// the main window's "Memory Error" box shows it.
class BufferFailed : public CommandRefused
{
public:
    using CommandRefused::CommandRefused;
};
inline constexpr const char* kDiceBufferFailed = "Couldn't allocate enough memory for dice buffer.";
inline constexpr const char* kRollBufferFailed = "Couldn't allocate enough memory for roll buffer.";

struct Output
{
    std::vector<std::string> lines;
    int64_t sum = 0;
};

// Rolls `roll` `rolls` times. Text rolls give one text line each and a sum
// of 0. Numeric rolls are listed last rolled first; with `sort` highest
// total first, or lowest first when `reversed` as well. All the rolling
// shares one RollBudget: a command beyond it throws RollBudgetExceeded,
// before its buffers are had when its least cost already shows it. When
// `progress` cancels, Cancelled is thrown; when a buffer cannot be had,
// BufferFailed. Whatever is thrown, `out` is left empty.
void Roll(const DiceRoll& roll, Count rolls, bool sort, bool reversed, Output& out,
            const Progress& progress = nullptr);

// Rolls a typed roll `rolls` times, as above. A plain one gives the lines
// above, character for character. Otherwise each line is the total, then the
// roll as typed with each dice group's dice in place of the group, "( 5 )" in
// the style above (a bar before the dice left out), followed by "!" for an
// exploding group and the comparison of one that counts successes:
// "1d8+2d6+3" rolls to "15 ( 5 )+( 2 5 )+3", "6d10>=7" to
// "3 ( 1 2 5 7 8 10 )>=7", "4d6kh3" to "12 ( 2 | 3 4 5 )".
void Roll(const RollExpression& roll, Count rolls, bool sort, bool reversed, Output& out,
            const Progress& progress = nullptr);

// Rolls a numeric roll once, within the caller's RollBudget, and writes its
// line as Roll above writes it into `line`; returns the total. The line of a
// roll of more than kMostDiceInOneLine dice is its total alone: no one reads
// a line that long, and its buffer would cost more than the roll.
int64_t RollOnce(const RollExpression& roll, std::string& line);
inline constexpr Count kMostDiceInOneLine = 100000;

// Position in a roll's dice before which the bar stands, or -1 for none.
Count SeparatorPosition(const DiceRoll& roll);

// Appends one result line for a roll of `count` dice (in position order).
// Value is int32_t or int64_t.
template <class Value>
void AppendLine(std::string& line, int64_t total, const Value* dice, Count count, Count separator, int32_t modifier);

// Re-sorts existing lines by the number they start with: highest first, or
// lowest first when `reversed`. Lines without a leading number (left over
// from a text roll) count as the lowest.
void Resort(std::vector<std::string>& lines, bool reversed);
} // namespace RollResults
