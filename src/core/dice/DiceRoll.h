#pragma once

#include "support/Count.h"
#include "support/RefPtr.h"

#include <cstdint>
#include <vector>
#include <wx/string.h>

class CustomDice;

// One roll description: count dice of sides sides plus modifier, optionally
// leaving the dropCount lowest (or highest) dice out; or a custom die
// (sides -1, customDie set); or a fixed text with embedded rolls (sides -1,
// text set). Its text form ("3 of" aside) is what users type and files store.
class DiceRoll
{
public:
    DiceRoll();
    DiceRoll(const DiceRoll& other);
    DiceRoll& operator=(const DiceRoll& other);
    ~DiceRoll();

    // Reads a roll text into this record; false when it is no roll.
    bool Parse(const wxString& text);
    // The canonical roll text, e.g. "4d6+1 drop low 1".
    wxString Format() const;

    // How many dice rolling leaves out: the drop count read as rolling reads
    // it (below 0 drops none, never more than the dice there are).
    Count DroppedDice() const;
    // Whether this is a roll of ordinary dice that keeps at least one die,
    // the rolls Format writes as dice; any other roll of no custom die is its
    // plain modifier.
    bool KeepsOrdinaryDice() const { return sides > 0 && count > DroppedDice(); }
    // Whether a roll gives its modifier without rolling anything: no dice,
    // dice of no sides, or a custom-die roll that names no die.
    bool RollsNoDice() const { return count <= 0 || sides == 0 || (sides < 0 && !customDie); }

    // Rolls once and returns the total. When results is given (room for
    // count values) each die's value is written into it. Totals are 64 bits
    // wide: thousands of large dice, or custom dice whose values sit near
    // the 32-bit limits, add up beyond 32 bits. The work is bounded by
    // RollBudget: a roll whose least cost is beyond it throws
    // RollBudgetExceeded before it rolls or allocates anything, and one that
    // runs out while rolling throws then. Nothing is allocated that the roll
    // does not need: no buffer when no results are wanted and nothing is
    // dropped, a tally of faces for many dice of few sides.
    int64_t Roll(int64_t* results = nullptr) const;
    // Rolls like Roll and writes each die's value through one of the two
    // cursors: kept for the dice that count, dropped for the dice left out.
    int64_t RollSplit(int64_t*& kept, int64_t*& dropped) const;
    // The result of a text roll (fixed text or text-table die).
    wxString RollText() const;
    // The dice-type name as the main window's dice-type list shows it.
    wxString SidesText() const;
    bool IsTextRoll() const;

    // Whether the die at sorted/rolled position i counts towards the total.
    bool Counts(Count position) const;

    // The fewest RollBudget units rolling this roll once spends, counted
    // while rolls may still nest `levelsLeft` deep (RollDepthGuard). Saturates
    // instead of overflowing. A chain of base rolls such as "1000dX" is seen
    // through before a single die is rolled.
    int64_t LeastWork(int levelsLeft) const;
    // The same, at the current nesting depth.
    int64_t LeastWork() const;

    // The word in the sides' place of a dice form ("Bell" of "2dBell+1"),
    // which Parse looks up as a custom die's short name before reading it
    // as a number; empty when the text has no dice form. Its end within
    // source goes to tokenEnd when asked for.
    static wxString SidesToken(const wxString& source, size_t* tokenEnd = nullptr);

    int32_t sides;
    Count count;
    int32_t modifier;
    int32_t dropCount;
    bool dropHigh;
    RefPtr<CustomDice> customDie;
    wxString text;

private:
    bool ParseDiceForm(const wxString& source);
    int64_t RollOrdinary(int64_t* results) const;
    int64_t RollCustom(int64_t* results) const;
};

// The words of a roll text: split at runs of spaces and tabs, leading and
// trailing runs giving none. Both roll readers split with it.
std::vector<wxString> SplitRollTokens(const wxString& text);

// The modifier's number as text ("-2") when tokens[next] starts with a sign:
// the rest of that word, or the next word after a lone sign ("+ 2"); `next`
// moves past what it used. False, with nothing used, when there is no sign.
bool ReadModifierToken(const std::vector<wxString>& tokens, size_t& next, wxString& number);
