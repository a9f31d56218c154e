/*
 * Parses a roll text into either a plain DiceRoll or a list of signed terms, then formats, sizes
 * and rolls it. Parse first asks whether the older DiceRoll reader would use the whole text
 * (embedded rolls, a custom die's name, or "NdS" with one modifier and an optional drop phrase);
 * if so, that reader keeps it. Otherwise Reader walks the text into Terms. AsPlainRoll folds those
 * back into one DiceRoll when nothing beyond one added group and numbers is used. Roll checks
 * RollBudget and rolls each group through RollGroup, which sorts, drops and counts successes.
 */
#include "core/dice/RollExpression.h"

#include "core/dice/CustomDice.h"
#include "core/dice/CustomDiceManager.h"
#include "core/dice/RollBudget.h"
#include "core/dice/RollDepthGuard.h"
#include "core/text/NumberText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace
{
bool IsSpace(wchar_t c)
{
    // Only ASCII blanks count; wider characters are never blanks, and the check keeps the value
    // inside the range isspace accepts.
    return c < 128 && std::isspace(static_cast<unsigned char>(c));
}

bool IsDigit(wchar_t c)
{
    // Only ASCII digits; other Unicode digits are not numbers here.
    return c >= '0' && c <= '9';
}

// A number token ParseLong reads with nothing left but white space.
bool ReadsWhole(const wxString& token)
{
    int32_t ignored = 0;
    if (!ParseLong(token, ignored))
        return false;
    // ParseLong's success is not taken to mean nothing follows. strtol on the UTF-8 bytes finds
    // where the digits end, and any non-blank after that fails the token.
    const std::string bytes(token.utf8_str());
    char* end = nullptr;
    std::strtol(bytes.c_str(), &end, 10);
    for (; *end; ++end)
        if (!std::isspace(static_cast<unsigned char>(*end)))
            return false;
    return true;
}


// Whether DiceRoll::Parse, which ignores what it does not understand after
// a roll, used every character of `text` (blanks aside). Those texts keep
// their old meaning; the others are read by the expression grammar.
bool OldReaderTakesWhole(const wxString& text)
{
    // Texts with embedded rolls always stay with the old reader.
    if (text.Find("[[") != wxNOT_FOUND)
        return true;
    CustomDiceManager& registry = CustomDiceManager::Get();
    if (registry.FindByLongName(text) || registry.FindByName(text))
        return true;

    // The count before the first "d" must be whole: "d6" (d at 0) and "2 + 3d6" (count text "2 +
    // 3") both go to the grammar.
    const int d = text.Find('d');
    if (d == wxNOT_FOUND || d == 0 || !ReadsWhole(text.Left(d)))
        return false;
    // The sides token runs to the first blank, tab, "+" or "-"; in "4d6 drop low 1" it is "6".
    size_t tokenEnd = d + 1;
    while (tokenEnd < text.length())
    {
        const wxUniChar c = text[tokenEnd];
        if (c == ' ' || c == '\t' || c == '+' || c == '-')
            break;
        ++tokenEnd;
    }
    wxString sidesToken = text.Mid(d + 1, tokenEnd - d - 1);
    sidesToken.Trim(true).Trim(false);
    DiceRoll probe;
    // probe changes only when the sides name a custom die, so the sides check further down sees
    // that die's sides.
    if (RefPtr<CustomDice> die = registry.FindByName(sidesToken))
        die->ApplyTo(probe);
    else if (!ReadsWhole(sidesToken))
        return false;

    // After the sides come at most one modifier, which must be whole, and then either nothing or a
    // drop phrase.
    const std::vector<wxString> tokens = SplitRollTokens(text.Mid(tokenEnd));
    size_t next = 0;
    wxString number;
    if (ReadModifierToken(tokens, next, number))
    {
        if (!ReadsWhole(number))
            return false;
    }
    if (next == tokens.size())
        return true;
    // A drop phrase after a die with negative sides is left to the grammar.
    if (probe.sides < 0)
        return false;
    // Exactly "drop", "high" or "low" in any case, and a whole K. With anything after it, as in
    // "4d6 drop low 1 + 2", the grammar reads the text.
    return tokens.size() == next + 3 && tokens[next].IsSameAs("drop", false) &&
           (tokens[next + 1].IsSameAs("high", false) || tokens[next + 1].IsSameAs("low", false)) &&
           ReadsWhole(tokens[next + 2]);
}

// Reads the expression grammar over a wide copy of the text.
class Reader
{
public:
    // Works on a wide string so each index is one character, and error positions count characters
    // from 1.
    explicit Reader(const wxString& source) : text(source.ToStdWstring()) {}

    // Grammar: an optional sign, then terms joined by "+" or "-", at most kMaxTerms of them.
    bool Read(std::vector<RollExpression::Term>& terms, wxString& error)
    {
        SkipSpace();
        if (pos == text.size())
            return Fail(error, "There is no roll in the text.");
        bool negative = false;
        if (text[pos] == '+' || text[pos] == '-')
        {
            negative = text[pos] == '-';
            // last marks the operator so Missing can name it: "4d6+" ends too early after "+" at
            // character 4.
            last = pos++;
            SkipSpace();
        }
        for (;;)
        {
            if (pos == text.size())
                return Missing(error);
            // Checked before reading, so the term past kMaxTerms is refused, not the last one
            // allowed.
            if (terms.size() == RollExpression::kMaxTerms)
                return Fail(error, wxString::Format("A roll may add up at most %d dice groups and numbers.",
                                                    int(RollExpression::kMaxTerms)));
            RollExpression::Term term;
            term.negative = negative;
            if (!ReadTerm(term, error))
                return false;
            terms.push_back(term);
            SkipSpace();
            if (pos == text.size())
                return true;
            // Anything but an operator after a term is named from that character.
            if (text[pos] != '+' && text[pos] != '-')
                return NotUnderstood(error, pos);
            negative = text[pos] == '-';
            last = pos++;
            SkipSpace();
        }
    }

private:
    void SkipSpace()
    {
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
    }

    bool Fail(wxString& error, const wxString& message)
    {
        error = message;
        return false;
    }

    // What follows `at` up to the next blank, named with its place.
    bool NotUnderstood(wxString& error, size_t at)
    {
        // Shows at most 40 characters of the offending word, with "..." when it was cut.
        size_t end = at;
        while (end < text.size() && !IsSpace(text[end]))
            ++end;
        wxString part(text.substr(at, std::min<size_t>(end - at, 40)));
        if (end - at > 40)
            part += "...";
        error = wxString::Format("\"%s\" at character %d is not understood.", part, int(at + 1));
        return false;
    }

    // The text ends where a term, a number or a word must follow.
    bool Missing(wxString& error)
    {
        error = wxString::Format("The roll ends too early: something must follow \"%s\" at character %d.",
                                 wxString(text.substr(last, 1)), int(last + 1));
        return false;
    }

    // A whole number of 32 bits at pos; false (pos unchanged) when none.
    bool ReadNumber(int32_t& value, bool allowSign, wxString& error, bool& failed)
    {
        // failed tells a number too large (error set) from no number at all (pos unchanged, no
        // error). A sign without digits counts as no number, since only the local at moved.
        failed = false;
        size_t at = pos;
        bool negative = false;
        if (allowSign && at < text.size() && (text[at] == '-' || text[at] == '+'))
            negative = text[at++] == '-';
        if (at == text.size() || !IsDigit(text[at]))
            return false;
        const size_t start = pos;
        int64_t number = 0;
        // Digits are gathered in 64 bits and stopped as soon as they pass INT32_MAX, so the sum
        // never overflows. The error then names the whole digit run, sign included.
        while (at < text.size() && IsDigit(text[at]))
        {
            number = number * 10 + (text[at] - '0');
            if (number > INT32_MAX)
            {
                while (at < text.size() && IsDigit(text[at]))
                    ++at;
                error = wxString::Format("\"%s\" at character %d is too large a number.",
                                         wxString(text.substr(start, at - start)), int(start + 1));
                failed = true;
                return false;
            }
            ++at;
        }
        value = static_cast<int32_t>(negative ? -number : number);
        // pos moves and last is set only on success; last is the final digit.
        pos = at;
        last = at - 1;
        return true;
    }

    // Like ReadNumber, where a number must come.
    bool RequireNumber(int32_t& value, bool allowSign, wxString& error)
    {
        bool failed = false;
        if (ReadNumber(value, allowSign, error, failed))
            return true;
        if (failed)
            return false;
        // A number too large keeps its own message. Otherwise the text either ended or holds
        // something else where the number belongs.
        return pos == text.size() ? Missing(error) : NotUnderstood(error, pos);
    }

    static bool IsOperator(wchar_t c)
    {
        // These end a sides token and a word: in "4d6!" the sides are "6".
        return c == '+' || c == '-' || c == '!' || c == '<' || c == '>' || c == '=';
    }

    // A keep suffix "khK", "klK", "dhK" or "dlK" at the end of `token`: its
    // length, or 0.
    static size_t KeepSuffixLength(const std::wstring& token)
    {
        // "6kh3": trailing digits start at 3, so token[1] and token[2] are "k" and "h", and the
        // length is 4 - 3 + 2 = 3. A token with no trailing digits, such as "6kh", has no suffix.
        size_t digits = token.size();
        while (digits > 0 && IsDigit(token[digits - 1]))
            --digits;
        if (digits == token.size() || digits < 2)
            return 0;
        const wchar_t kind = token[digits - 2], side = token[digits - 1];
        if ((kind == 'k' || kind == 'd') && (side == 'h' || side == 'l'))
            return token.size() - digits + 2;
        return 0;
    }

    // The sides of a group: a number, "%", or a custom die's short name.
    static bool ResolveSides(const std::wstring& token, DiceRoll& dice)
    {
        if (token.empty())
            return false;
        // A custom die's short name is tried before "%" and digits, so a die with such a name is
        // taken as that die.
        if (RefPtr<CustomDice> die = CustomDiceManager::Get().FindByName(wxString(token)))
        {
            die->ApplyTo(dice);
            return true;
        }
        if (token == L"%")
        {
            dice.sides = 100;
            return true;
        }
        // More than 10 digits is refused before stoll so it cannot overflow. 0 and values above
        // INT32_MAX are refused after it.
        if (!std::all_of(token.begin(), token.end(), IsDigit) || token.size() > 10)
            return false;
        const long long sides = std::stoll(token);
        if (sides < 1 || sides > INT32_MAX)
            return false;
        dice.sides = static_cast<int32_t>(sides);
        return true;
    }

    bool ReadKeepSuffix(RollExpression::Term& term, wxString& error)
    {
        // No suffix is not an error: true with term.keep left as it was.
        if (pos + 2 > text.size() || (text[pos] != 'k' && text[pos] != 'd') ||
            (text[pos + 1] != 'h' && text[pos + 1] != 'l'))
            return true;
        const bool keep = text[pos] == 'k', high = text[pos + 1] == 'h';
        last = pos + 1;
        pos += 2;
        // K takes no sign.
        if (!RequireNumber(term.keepNumber, false, error))
            return false;
        term.keep = keep ? (high ? RollExpression::Keep::KeepHigh : RollExpression::Keep::KeepLow)
                         : (high ? RollExpression::Keep::DropHigh : RollExpression::Keep::DropLow);
        return true;
    }

    // " drop low K" / " drop high K" after a group.
    bool ReadDropWords(RollExpression::Term& term, wxString& error)
    {
        const size_t before = pos;
        // When "drop" is absent, pos is put back so blanks before an operator are left for Read.
        // Once "drop" is read, "high" or "low" and a number must follow.
        SkipSpace();
        if (!Word(L"drop"))
        {
            pos = before;
            return true;
        }
        SkipSpace();
        bool high = false;
        if (Word(L"high"))
            high = true;
        else if (!Word(L"low"))
            return pos == text.size() ? Missing(error) : NotUnderstood(error, pos);
        SkipSpace();
        if (!RequireNumber(term.keepNumber, false, error))
            return false;
        term.keep = high ? RollExpression::Keep::DropHighWords : RollExpression::Keep::DropLowWords;
        return true;
    }

    // A word, any letter case, ending at a blank, an operator or the end.
    bool Word(const wchar_t* word)
    {
        // The text is lowered per character and compared with the lower-case word. The word must
        // end at a blank, an operator or the end, so "lowest" is not "low".
        size_t at = pos;
        for (const wchar_t* w = word; *w; ++w, ++at)
            if (at == text.size() || static_cast<wchar_t>(std::towlower(text[at])) != *w)
                return false;
        if (at < text.size() && !IsSpace(text[at]) && !IsOperator(text[at]))
            return false;
        last = at - 1;
        pos = at;
        return true;
    }

    bool ReadCompare(RollExpression::Term& term, wxString& error)
    {
        const size_t before = pos;
        SkipSpace();
        if (pos == text.size())
        {
            pos = before;
            return true;
        }
        using Compare = RollExpression::Compare;
        const wchar_t c = text[pos];
        // ">=" is AtLeast, ">" Greater, "<=" AtMost, "<" Less and "=" Equal. After "=" a second
        // "=" is not taken, and reading the target then fails on it.
        const bool equalFollows = pos + 1 < text.size() && text[pos + 1] == '=';
        if (c == '>')
            term.compare = equalFollows ? Compare::AtLeast : Compare::Greater;
        else if (c == '<')
            term.compare = equalFollows ? Compare::AtMost : Compare::Less;
        else if (c == '=')
            term.compare = Compare::Equal;
        else
        {
            pos = before;
            return true;
        }
        // "4d6>=5" takes two characters here, and the target may carry a sign.
        pos += (c != '=' && equalFollows) ? 2 : 1;
        last = pos - 1;
        SkipSpace();
        return RequireNumber(term.target, true, error);
    }

    bool ReadTerm(RollExpression::Term& term, wxString& error)
    {
        const size_t start = pos;
        // The dice's count, or the whole term when no "d" follows.
        int32_t number = 1;
        bool failed = false;
        // The count takes no sign; without one, as in "d6", it stays 1, and "0d6" keeps 0.
        const bool counted = ReadNumber(number, false, error, failed);
        if (failed)
            return false;
        // No "d" after it makes the term a plain number kept in dice.modifier; with no number
        // either, as in "x", nothing is understood.
        if (pos == text.size() || text[pos] != 'd')
        {
            if (!counted)
                return NotUnderstood(error, start);
            term.dice.modifier = number;
            return true;
        }
        // last marks the "d" so "4d" ends too early naming it.
        last = pos;
        ++pos;
        const size_t sidesStart = pos;
        while (pos < text.size() && !IsSpace(text[pos]) && !IsOperator(text[pos]))
            ++pos;
        std::wstring token = text.substr(sidesStart, pos - sidesStart);
        if (token.empty())
            return pos == text.size() ? Missing(error) : NotUnderstood(error, sidesStart);
        DiceRoll& dice = term.dice;
        // "4d6kh3": the token "6kh3" does not resolve, so the 3-character suffix is cut and "6"
        // resolves. pos goes back to the "k" so that ReadKeepSuffix reads it.
        if (!ResolveSides(token, dice))
        {
            // "4d6kh3", "4dFkl2": the keep suffix is read after the sides.
            const size_t suffix = KeepSuffixLength(token);
            if (suffix == 0 || !ResolveSides(token.substr(0, token.size() - suffix), dice))
                return NotUnderstood(error, sidesStart);
            pos = sidesStart + token.size() - suffix;
            token.resize(token.size() - suffix);
        }
        last = pos - 1;
        dice.count = number;
        // A custom die that is a table of texts has no number to add, so it is refused.
        if (dice.sides < 0 && dice.customDie && dice.customDie->textTable)
        {
            error = wxString::Format("\"%s\" at character %d is a table of texts, which gives no number to add.",
                                     wxString(text.substr(start, pos - start)), int(start + 1));
            return false;
        }
        if (pos < text.size() && text[pos] == '!')
        {
            // "!" is accepted only when sides are positive; RollExploding relies on that for its
            // modulo.
            if (dice.sides <= 0)
            {
                error = wxString::Format("\"!\" at character %d is not understood: only ordinary dice explode.",
                                         int(pos + 1));
                return false;
            }
            term.explode = true;
            last = pos;
            ++pos;
        }
        if (!ReadKeepSuffix(term, error))
            return false;
        // Drop words are tried only when no keep suffix was read. In "4d6kh3 drop low 1", Read
        // then stops at the second "d".
        if (term.keep == RollExpression::Keep::All && !ReadDropWords(term, error))
            return false;
        if (!ReadCompare(term, error))
            return false;

        // Keep turns into a count of dice to drop. "4d6kh3" drops 4 - 3 = 1 low die, and "5d6kl2"
        // drops 3 high dice. Keeping more than rolled drops none, and "4d6dh5" drops all 4.
        const int32_t k = std::max(term.keepNumber, 0);
        switch (term.keep)
        {
        case RollExpression::Keep::All:
            break;
        case RollExpression::Keep::KeepHigh:
        case RollExpression::Keep::KeepLow:
            dice.dropCount = std::max(number - k, 0);
            dice.dropHigh = term.keep == RollExpression::Keep::KeepLow;
            break;
        default:
            dice.dropCount = std::min(k, number);
            dice.dropHigh = term.keep == RollExpression::Keep::DropHigh ||
                            term.keep == RollExpression::Keep::DropHighWords;
        }
        return true;
    }

    std::wstring text;
    size_t pos = 0;
    size_t last = 0; // the last character read, for "ends too early"
};

// An expression that says nothing a DiceRoll cannot: one group added (not
// exploding, not counting, not a custom die that sorts to drop) and numbers.
bool AsPlainRoll(const std::vector<RollExpression::Term>& terms, DiceRoll& roll)
{
    // Numbers are summed in 64 bits so many of them cannot overflow. A sum outside 32 bits keeps
    // the expression form. "2d6+3-1" becomes 2d6 with modifier 2; numbers alone become a default
    // DiceRoll with their sum.
    int64_t modifier = 0;
    const RollExpression::Term* group = nullptr;
    for (const RollExpression::Term& term : terms)
    {
        if (term.IsNumber())
        {
            modifier += term.negative ? -int64_t(term.dice.modifier) : term.dice.modifier;
            continue;
        }
        // A second group, a subtracted group, exploding, counting, or a custom die with drops each
        // need the term form.
        if (group || term.negative || term.explode || term.compare != RollExpression::Compare::None ||
            (term.dice.sides < 0 && term.dice.dropCount > 0))
            return false;
        group = &term;
    }
    if (modifier < INT32_MIN || modifier > INT32_MAX)
        return false;
    roll = group ? group->dice : DiceRoll();
    roll.modifier = static_cast<int32_t>(modifier);
    return true;
}

wxString KeepText(const RollExpression::Term& term)
{
    // Written back in the form it was read; the word forms start with a blank so they follow the
    // sides.
    const int k = term.keepNumber;
    switch (term.keep)
    {
    case RollExpression::Keep::KeepHigh:
        return wxString::Format("kh%d", k);
    case RollExpression::Keep::KeepLow:
        return wxString::Format("kl%d", k);
    case RollExpression::Keep::DropHigh:
        return wxString::Format("dh%d", k);
    case RollExpression::Keep::DropLow:
        return wxString::Format("dl%d", k);
    case RollExpression::Keep::DropHighWords:
        return wxString::Format(" drop high %d", k);
    case RollExpression::Keep::DropLowWords:
        return wxString::Format(" drop low %d", k);
    default:
        return wxString();
    }
}

// One die of an exploding group: rolls again while it shows its maximum, at
// most as many times as custom dice may nest; past that the roll stops short.
int64_t RollExploding(int32_t sides)
{
    // Each throw spends one unit before it is made, and there are at most kMaxRollDepth throws. A
    // d1 always shows its maximum, so it stops at 64. A d6 showing 6, 6, 2 gives 14.
    int64_t total = 0;
    for (int rolls = 0; rolls < RollDepthGuard::kMaxRollDepth; ++rolls)
    {
        RollBudget::Spend(1);
        const int32_t value = std::rand() % sides + 1;
        total += value;
        if (value != sides)
            break;
    }
    return total;
}

// Rolls one group: its dice into `dice` (sorted when the group sorts) and
// returns what it adds, before its sign.
int64_t RollGroup(const RollExpression::Term& term, RollExpression::GroupDice& dice)
{
    const DiceRoll& roll = term.dice;
    // A negative count rolls nothing; values are sized before any die is rolled.
    const Count count = std::max<Count>(roll.count, 0);
    dice.values.assign(static_cast<size_t>(count), 0);
    dice.separator = -1;
    if (count == 0)
        return 0;
    if (term.explode)
    {
        for (int64_t& value : dice.values)
            value = RollExploding(roll.sides);
    }
    else
    {
        // Every die, none left out here: the group's own rule follows.
        DiceRoll all = roll;
        // The drop count is cleared so DiceRoll writes every die into values; dropping is done
        // below, on the sorted values.
        all.dropCount = 0;
        all.Roll(dice.values.data());
    }
    // Sorting makes the kept dice one contiguous slice of values.
    if (term.SortsDice())
        std::sort(dice.values.begin(), dice.values.end());
    const Count dropped = roll.DroppedDice();
    // Dropping high keeps [0, count - dropped), otherwise [dropped, count); separator marks that
    // boundary. For "4d6kh3" sorted as 1, 3, 4, 6 with one die dropped, the kept slice is 3, 4, 6,
    // the sum is 13 and separator is 1.
    const Count keptBegin = roll.dropHigh ? 0 : dropped;
    const Count keptEnd = roll.dropHigh ? count - dropped : count;
    if (dropped > 0)
        dice.separator = roll.dropHigh ? count - dropped : dropped;
    int64_t value = 0;
    for (Count i = keptBegin; i < keptEnd; ++i)
    {
        // With a comparison, each kept die that meets the target adds 1, so "5d10>=8" counts
        // successes instead of summing.
        if (term.compare == RollExpression::Compare::None)
            value += dice.values[i];
        else if (term.Meets(dice.values[i]))
            ++value;
    }
    return value;
}
} // namespace

const char* CompareText(RollExpression::Compare compare)
{
    // The symbol as the grammar reads it, used by Format; no comparison writes nothing.
    switch (compare)
    {
    case RollExpression::Compare::AtLeast:
        return ">=";
    case RollExpression::Compare::Greater:
        return ">";
    case RollExpression::Compare::AtMost:
        return "<=";
    case RollExpression::Compare::Less:
        return "<";
    case RollExpression::Compare::Equal:
        return "=";
    default:
        return "";
    }
}

bool RollExpression::Term::Meets(int64_t value) const
{
    // No comparison lets every value pass.
    switch (compare)
    {
    case Compare::AtLeast:
        return value >= target;
    case Compare::Greater:
        return value > target;
    case Compare::AtMost:
        return value <= target;
    case Compare::Less:
        return value < target;
    case Compare::Equal:
        return value == target;
    default:
        return true;
    }
}

RollExpression::RollExpression(const DiceRoll& roll) : plain(true), plainRoll(roll) {}

bool RollExpression::Parse(const wxString& text, wxString& error)
{
    // The old reader's verdict is final on this path, which always returns true.
    if (OldReaderTakesWhole(text))
    {
        DiceRoll roll;
        roll.Parse(text);
        *this = RollExpression(roll);
        return true;
    }
    std::vector<Term> read;
    Reader reader(text);
    // On failure only error changes; this expression keeps its former contents.
    if (!reader.Read(read, error))
        return false;
    DiceRoll roll;
    if (AsPlainRoll(read, roll))
    {
        *this = RollExpression(roll);
        return true;
    }
    // The plain roll is reset so the term form carries no leftover DiceRoll.
    plain = false;
    plainRoll = DiceRoll();
    terms = std::move(read);
    return true;
}

wxString RollExpression::Format() const
{
    if (plain)
        return plainRoll.Format();
    wxString result;
    for (const Term& term : terms)
    {
        // Every term but a positive first one gets its sign: terms 2d6, -1 and +3 give "2d6-1+3",
        // and a subtracted first group gives "-2d6".
        if (term.negative)
            result += '-';
        else if (!result.empty())
            result += '+';
        const DiceRoll& dice = term.dice;
        if (term.IsNumber())
        {
            result += wxString::Format("%ld", long(dice.modifier));
            continue;
        }
        result += wxString::Format("%lldd", static_cast<long long>(dice.count));
        // Dice without positive sides are written by their custom die's name.
        result += dice.sides > 0 ? wxString::Format("%ld", long(dice.sides)) : dice.customDie->GetName();
        if (term.explode)
            result += '!';
        result += KeepText(term);
        if (term.compare != Compare::None)
            result += wxString::Format("%s%ld", CompareText(term.compare), long(term.target));
    }
    return result;
}

int64_t RollExpression::LeastWork() const
{
    if (plain)
        return plainRoll.LeastWork();
    int64_t work = 0;
    // The running total is capped at INT64_MAX / 2 so long expressions of costly dice still give a
    // usable bound.
    for (const Term& term : terms)
        work = std::min<int64_t>(work + term.dice.LeastWork(), INT64_MAX / 2);
    return work;
}

int64_t RollExpression::LargestTotal() const
{
    // Modifier plus kept dice times sides: "4d6 drop low 1 + 2" with one die dropped gives 2 + 3 *
    // 6 = 20.
    if (plain)
        return int64_t(plainRoll.modifier) + (plainRoll.count - plainRoll.DroppedDice()) * plainRoll.sides;
    // A custom die is guessed at two digits; an exploding die at ten times its sides.
    int64_t largest = 0;
    for (const Term& term : terms)
    {
        const DiceRoll& dice = term.dice;
        int64_t most = dice.modifier;
        if (!term.IsNumber())
        {
            // Drops beyond the count leave 0 kept dice. A counting term adds at most one per kept
            // die.
            const int64_t kept = std::max<int64_t>(dice.count - dice.DroppedDice(), 0);
            const int64_t face = dice.sides > 0 ? int64_t(dice.sides) * (term.explode ? 10 : 1) : 99;
            most = term.compare != Compare::None ? kept : kept * face;
        }
        // Negative terms add their size as well: "3d6!-2" gives 3 * 60 + 2 = 182.
        largest += std::abs(most);
    }
    return largest;
}

int64_t RollExpression::Roll(std::vector<GroupDice>* groups) const
{
    if (plain)
    {
        if (groups)
        {
            // The plain form reports as one group holding every die, with no separator.
            groups->resize(1);
            GroupDice& dice = groups->front();
            dice.values.assign(static_cast<size_t>(std::max<Count>(plainRoll.count, 0)), 0);
            dice.separator = -1;
            return plainRoll.Roll(dice.values.data());
        }
        return plainRoll.Roll();
    }
    // The scope gives a roll made outside any command the default budget. Require refuses, before
    // anything is rolled, a roll whose least cost does not fit.
    RollBudget::Scope scope;
    RollBudget::Require(LeastWork());
    // Callers that want no groups share one per-thread buffer instead of building vectors on every
    // roll.
    thread_local GroupDice scratch;
    if (groups)
        groups->resize(terms.size());
    int64_t total = 0;
    for (size_t i = 0; i < terms.size(); ++i)
    {
        const Term& term = terms[i];
        GroupDice& dice = groups ? (*groups)[i] : scratch;
        int64_t value = term.dice.modifier;
        if (term.IsNumber())
            dice.values.clear();
        else
            value = RollGroup(term, dice);
        // A group's value is taken before its sign, so a subtracted count of successes subtracts.
        total += term.negative ? -value : value;
    }
    return total;
}

wxString RefusedRollMessage(const wxString& text, const wxString& error)
{
    // Quotes the text as given and appends the reader's message.
    return wxString::Format("Cannot read \"%s\" as a roll: %s", text, error);
}
