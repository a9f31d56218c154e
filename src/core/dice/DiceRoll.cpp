#include "core/dice/DiceRoll.h"

#include "core/dice/RollBudget.h"
#include "core/dice/RollDepthGuard.h"
#include "core/dice/CustomDice.h"
#include "core/dice/CustomDiceManager.h"
#include "core/text/NumberText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace
{
bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}


// Spaces and tabs only: any other character (a carriage return left at the
// end of a line, say) stays part of the token.
wxString TrimBlanks(const wxString& text)
{
    size_t begin = 0;
    size_t end = text.length();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Above this a tally of faces costs more memory than sorting saves.
constexpr int32_t kMaxCountedSides = 1 << 16;

// Ordinary dice are paid for a block at a time, so that one huge roll still
// reports its progress (and can be cancelled) while it runs.
constexpr int32_t kSpendBlock = 1 << 16;

// Rolls count dice of sides sides in order and hands each value to take.
template <class Take>
void RollOrdinaryDice(Count count, int32_t sides, Take take)
{
    for (Count done = 0; done < count;)
    {
        const Count block = std::min<Count>(count - done, kSpendBlock);
        RollBudget::Spend(block);
        for (Count i = 0; i < block; ++i)
            take(std::rand() % sides + 1);
        done += block;
    }
}

wxString WithModifier(const wxString& base, long modifier)
{
    if (modifier > 0)
        return wxString::Format("%s+%ld", base, modifier);
    if (modifier < 0)
        return wxString::Format("%s%ld", base, modifier);
    return base;
}
} // namespace

std::vector<wxString> SplitRollTokens(const wxString& text)
{
    std::vector<wxString> tokens;
    wxString current;
    for (wxUniChar c : text)
    {
        if (c == ' ' || c == '\t')
        {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        }
        else
        {
            current += c;
        }
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

bool ReadModifierToken(const std::vector<wxString>& tokens, size_t& next, wxString& number)
{
    if (next >= tokens.size() || (tokens[next][0] != '+' && tokens[next][0] != '-'))
        return false;
    const wxUniChar sign = tokens[next][0];
    if (tokens[next].length() == 1 && next + 1 < tokens.size())
    {
        number = tokens[next + 1];
        next += 2;
    }
    else
    {
        number = tokens[next].length() == 1 ? tokens[next] : tokens[next].Mid(1);
        next += 1;
    }
    if (sign == '-')
        number.Prepend("-");
    return true;
}


DiceRoll::DiceRoll() : sides(0), count(0), modifier(0), dropCount(0), dropHigh(false) {}
DiceRoll::DiceRoll(const DiceRoll& other) = default;
DiceRoll& DiceRoll::operator=(const DiceRoll& other) = default;
DiceRoll::~DiceRoll() = default;

bool DiceRoll::Parse(const wxString& source)
{
    if (source.Find("[[") != wxNOT_FOUND)
    {
        sides = -1;
        count = modifier = dropCount = 0;
        customDie.Reset();
        text = source;
        return true;
    }

    CustomDiceManager& registry = CustomDiceManager::Get();
    RefPtr<CustomDice> named = registry.FindByLongName(source);
    if (!named)
        named = registry.FindByName(source);
    if (named)
    {
        sides = -1;
        count = modifier = dropCount = 0;
        customDie = named;
        text.clear();
        return true;
    }
    return ParseDiceForm(source);
}

wxString DiceRoll::SidesToken(const wxString& source, size_t* tokenEnd)
{
    const int d = source.Find('d');
    if (d == wxNOT_FOUND || d == 0)
        return wxString();
    size_t end = d + 1;
    while (end < source.length())
    {
        const wxUniChar c = source[end];
        if (IsBlank(c) || c == '+' || c == '-')
            break;
        ++end;
    }
    if (tokenEnd)
        *tokenEnd = end;
    return TrimBlanks(source.Mid(d + 1, end - d - 1));
}

bool DiceRoll::ParseDiceForm(const wxString& source)
{
    sides = modifier = dropCount = 0;
    count = 0;

    const int d = source.Find('d');
    if (d == wxNOT_FOUND || d == 0)
        return false;
    int32_t number = 0;
    if (!ParseLong(source.Left(d), number))
        return false;

    size_t tokenEnd = 0;
    const wxString sidesToken = SidesToken(source, &tokenEnd);

    bool customRoll = false;
    RefPtr<CustomDice> die = CustomDiceManager::Get().FindByName(sidesToken);
    if (die)
    {
        die->ApplyTo(*this);
        customRoll = sides < 0;
    }
    else
    {
        if (!ParseLong(sidesToken, sides))
            return false;
    }
    count = number;

    const std::vector<wxString> tokens = SplitRollTokens(source.Mid(tokenEnd));
    size_t next = 0;
    wxString numberText;
    if (ReadModifierToken(tokens, next, numberText))
    {
        int32_t modifierNumber = 0;
        if (ParseLong(numberText, modifierNumber))
            modifier = modifierNumber;
    }

    // Custom-die rolls have no drop clause.
    if (sides >= 0 && next < tokens.size() && tokens[next].IsSameAs("drop", false))
    {
        ++next;
        bool haveDirection = true;
        if (next < tokens.size() && tokens[next].IsSameAs("high", false))
            dropHigh = true;
        else if (next < tokens.size() && tokens[next].IsSameAs("low", false))
            dropHigh = false;
        else
            haveDirection = false;
        ++next;
        int32_t dropNumber = 0;
        if (haveDirection && next < tokens.size() && ParseLong(tokens[next], dropNumber))
            dropCount = dropNumber;
    }

    text.clear();
    if (!customRoll)
        customDie.Reset();
    return true;
}

Count DiceRoll::DroppedDice() const
{
    return std::clamp<Count>(dropCount, 0, std::max<Count>(count, 0));
}

wxString DiceRoll::Format() const
{
    if (sides >= 0)
    {
        if (KeepsOrdinaryDice())
        {
            wxString result = WithModifier(wxString::Format("%lldd%ld", static_cast<long long>(count), long(sides)), modifier);
            if (dropCount > 0)
                result += wxString::Format(dropHigh ? " drop high %ld" : " drop low %ld", long(dropCount));
            return result;
        }
        return wxString::Format("%ld", long(modifier));
    }
    if (customDie)
    {
        if (customDie->textTable)
            return customDie->GetLongName();
        return WithModifier(wxString::Format("%lldd%s", static_cast<long long>(count), customDie->GetName()), modifier);
    }
    return text;
}

bool DiceRoll::Counts(Count position) const
{
    if (dropCount <= 0)
        return true;
    return dropHigh ? position < count - dropCount : position >= dropCount;
}

int64_t DiceRoll::LeastWork(int levelsLeft) const
{
    if (count <= 0)
        return 0;
    if (sides > 0)
        return count;
    // A text table's numeric roll fails on its first die, spending nothing.
    if (sides < 0 && customDie && !customDie->textTable)
        return RollBudget::Times(count, customDie->LeastWork(levelsLeft));
    return 0;
}

int64_t DiceRoll::LeastWork() const
{
    return LeastWork(RollDepthGuard::LevelsLeft());
}

int64_t DiceRoll::Roll(int64_t* results) const
{
    if (RollsNoDice())
        return modifier;
    RollBudget::Scope scope;
    RollBudget::Require(LeastWork());
    return sides > 0 ? RollOrdinary(results) : RollCustom(results);
}

int64_t DiceRoll::RollOrdinary(int64_t* results) const
{
    // In ascending order the dice at positions [keptBegin, keptEnd) count.
    const Count dropped = std::clamp<Count>(dropCount, 0, count);
    const Count keptBegin = dropHigh ? 0 : dropped;
    const Count keptEnd = dropHigh ? count - dropped : count;
    int64_t total = modifier;

    if (!results && dropped == 0)
    {
        // Every die counts and nobody wants to see them: no buffer at all.
        RollOrdinaryDice(count, sides, [&total](int32_t value) { total += value; });
        return total;
    }

    if (sides <= kMaxCountedSides && sides <= count)
    {
        // Many dice of few sides: tally the faces. Walking the tally face by
        // face visits the dice in ascending order, which is all that sorting
        // or dropping needs.
        thread_local std::vector<Count> tally;
        tally.assign(static_cast<size_t>(sides) + 1, 0);
        RollOrdinaryDice(count, sides, [](int32_t value) { ++tally[value]; });
        Count position = 0;
        for (int32_t face = 1; face <= sides; ++face)
        {
            const Count many = tally[face];
            if (results)
                results = std::fill_n(results, many, face);
            const Count first = std::max(position, keptBegin);
            const Count last = std::min(position + many, keptEnd);
            if (last > first)
                total += int64_t(face) * (last - first);
            position += many;
        }
        return total;
    }

    if (results)
    {
        int64_t* out = results;
        RollOrdinaryDice(count, sides, [&out](int32_t value) { *out++ = value; });
        std::sort(results, results + count);
        return std::accumulate(results + keptBegin, results + keptEnd, total);
    }

    // Dropping from dice of many sides: only which dice are left out
    // matters, not their order, so partitioning is enough.
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(count));
    RollOrdinaryDice(count, sides, [&values](int32_t value) { values.push_back(value); });
    if (keptBegin > 0)
        std::nth_element(values.begin(), values.begin() + keptBegin, values.end());
    if (keptEnd < count)
        std::nth_element(values.begin(), values.begin() + keptEnd, values.end());
    return std::accumulate(values.begin() + keptBegin, values.begin() + keptEnd, total);
}

int64_t DiceRoll::RollCustom(int64_t* results) const
{
    // Custom dice keep their rolling order; the drop rule applies to it.
    int64_t total = modifier;
    for (Count i = 0; i < count; ++i)
    {
        const int64_t value = customDie->Roll();
        if (results)
            results[i] = value;
        if (Counts(i))
            total += value;
    }
    return total;
}

int64_t DiceRoll::RollSplit(int64_t*& kept, int64_t*& dropped) const
{
    if (count <= 0)
        return Roll();
    // The budget is checked before the buffer is had.
    RollBudget::Scope scope;
    RollBudget::Require(LeastWork());
    // Zero-filled, so dice that roll nothing (sides 0) still write defined values.
    std::vector<int64_t> values(static_cast<size_t>(count), 0);
    const int64_t total = Roll(values.data());
    // kept and dropped may name the same cursor; write through them one at a time.
    for (Count i = 0; i < count; ++i)
    {
        if (Counts(i))
            *kept++ = values[i];
        else
            *dropped++ = values[i];
    }
    return total;
}

wxString DiceRoll::RollText() const
{
    if (sides < 0 && !text.empty())
        return CustomDiceManager::Get().ExpandText(text);
    if (sides < 0 && customDie)
        return customDie->RollText();
    return wxString();
}

wxString DiceRoll::SidesText() const
{
    if (sides >= 0)
        return wxString::Format("%ld", long(sides));
    return customDie ? customDie->GetLongName() : wxString("0");
}

bool DiceRoll::IsTextRoll() const
{
    return sides < 0 && (!text.empty() || (customDie && customDie->textTable));
}
