#pragma once

#include "core/dice/DiceRoll.h"

#include <cstdint>
#include <vector>
#include <wx/string.h>

// A roll as people type it: a sum or difference of dice groups and whole
// numbers ("1d8+2d6+3", "2d20-1d4", "d20", "d%", "4dF"), where a group may
// keep or drop some of its dice ("4d6kh3", "4d6 drop low 1"), explode ("3d6!":
// a die showing its maximum rolls again and adds) or count the dice that meet
// a comparison ("6d10>=7").
//
// A text that DiceRoll::Parse takes whole is read by it, and only by it: it
// stays that DiceRoll (IsPlain), with its own text, rolls and files. So do the
// new texts that say nothing a DiceRoll cannot ("d20", "d20+5", "4d6kh3"),
// written back in DiceRoll's form. Everything else is a list of terms.
//
// The repeat prefix ("3 of") is not part of an expression; the places that
// read one cut it off first (RepeatPrefix.h).
class RollExpression
{
public:
    enum class Compare
    {
        None,
        AtLeast,  // >=
        Greater,  // >
        AtMost,   // <=
        Less,     // <
        Equal,    // =
    };

    // How a group's kept dice were asked for, so that its text reads back as
    // typed; the dice left out are in dice.dropCount / dice.dropHigh either way.
    enum class Keep
    {
        All,
        KeepHigh,  // khK
        KeepLow,   // klK
        DropHigh,  // dhK
        DropLow,   // dlK
        DropHighWords, // " drop high K"
        DropLowWords,  // " drop low K"
    };

    struct Term
    {
        bool negative = false;
        // A whole number when dice.count is 0 and dice.sides is 0 (then
        // dice.modifier is the number); a dice group otherwise, whose
        // modifier is 0.
        DiceRoll dice;
        bool explode = false;
        Compare compare = Compare::None;
        int32_t target = 0;
        Keep keep = Keep::All;
        int32_t keepNumber = 0;

        bool IsNumber() const { return dice.sides == 0; }
        // Whether a die of this group showing `value` counts as a success.
        bool Meets(int64_t value) const;
        // Dice of a custom die that keep or drop some are sorted first, as
        // ordinary dice are.
        bool SortsDice() const { return dice.sides > 0 || dice.dropCount > 0; }
    };

    // One group's dice as a roll gave them: ascending for sorted groups, in
    // rolling order otherwise; `separator` is the position before which the
    // bar stands (-1 for none), as in the main window's result lines.
    struct GroupDice
    {
        std::vector<int64_t> values;
        Count separator = -1;
    };

    RollExpression() = default;
    // A plain expression of `plain`.
    RollExpression(const DiceRoll& plain);

    // Reads `text` whole. On failure returns false and sets `error` to a
    // sentence naming the part not understood and the character (from 1)
    // where it starts; the expression is left as it was.
    bool Parse(const wxString& text, wxString& error);
    bool Parse(const wxString& text)
    {
        wxString ignored;
        return Parse(text, ignored);
    }

    bool IsPlain() const { return plain; }
    // The DiceRoll of a plain expression.
    const DiceRoll& Plain() const { return plainRoll; }
    const std::vector<Term>& Terms() const { return terms; }

    // The text that reads back to this expression: DiceRoll::Format for a
    // plain one; otherwise the terms as typed, blanks left out.
    wxString Format() const;

    // Rolls once; writes each group's dice into `groups` (one entry per term,
    // empty for numbers) when given. Bounded by RollBudget as DiceRoll::Roll.
    // A plain expression rolls its DiceRoll (text rolls are for RollText).
    int64_t Roll(std::vector<GroupDice>* groups = nullptr) const;
    // The fewest RollBudget units one roll spends.
    int64_t LeastWork() const;
    bool IsTextRoll() const { return plain && plainRoll.IsTextRoll(); }
    // The result of a plain text roll (DiceRoll::RollText); empty otherwise.
    wxString RollText() const { return plain ? plainRoll.RollText() : wxString(); }
    // The largest total one roll can give, or a fair guess where custom dice
    // take part: for making room for results.
    int64_t LargestTotal() const;

    // Most terms: texts come from typing, drops and files, and a
    // distribution's work grows with its terms.
    static constexpr size_t kMaxTerms = 100;

private:
    bool plain = true;
    DiceRoll plainRoll;
    std::vector<Term> terms;
};

// The comparison's text: ">=", ">", "<=", "<", "=" (empty for None).
const char* CompareText(RollExpression::Compare compare);

// What the user is told about a typed text that is no roll: "Cannot read
// "4d6 keep 3" as a roll: "keep" at character 5 is not understood."
wxString RefusedRollMessage(const wxString& text, const wxString& error);
