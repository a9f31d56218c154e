/*
 * Reads roll texts into DiceRoll records, formats them back and rolls them. Parse tries, in order,
 * a fixed text holding "[[", a custom die named by the whole text, then the "N d S ± M drop
 * high|low K" dice form, whose sides token may also name a custom die. Roll writes numeric dice in
 * sorted order, by tally or by sort, and Counts then picks by position which dice enter the total.
 * RollSplit and RollText build on Roll and on the custom die.
 */
#include "DiceRoll.h"

#include "custom/CustomDice.h"
#include "custom/CustomDiceManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <vector>

namespace
{
bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

// Splits at runs of spaces and tabs; leading and trailing runs give no token.
std::vector<wxString> SplitTokens(const wxString& text)
{
    std::vector<wxString> tokens;
    wxString current;
    for (wxUniChar c : text)
    {
        if (IsBlank(c))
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

// Above this a tally of faces costs more memory than sorting saves.
constexpr int32_t kMaxCountedSides = 1 << 16;

// The sign comes from the number: "2d6" with 3 gives "2d6+3", with -3 "2d6-3" since %ld prints the
// minus, and with 0 stays "2d6".
wxString WithModifier(const wxString& base, long modifier)
{
    if (modifier > 0)
        return wxString::Format("%s+%ld", base, modifier);
    if (modifier < 0)
        return wxString::Format("%s%ld", base, modifier);
    return base;
}
} // namespace

DiceRoll::DiceRoll() : sides(0), count(0), modifier(0), dropCount(0), dropHigh(false) {}
DiceRoll::DiceRoll(const DiceRoll& other) = default;
DiceRoll& DiceRoll::operator=(const DiceRoll& other) = default;
DiceRoll::~DiceRoll() = default;

bool DiceRoll::ParseLong(const wxString& text, long& value)
{
    if (text.empty())
        return false;
    const wxScopedCharBuffer buffer = text.utf8_str();
    const char* start = buffer.data();
    char* end = nullptr;
    long number = std::strtol(start, &end, 10);
    // A number counts when strtol stopped at the end, or at a blank after at least one digit: "12
    // x" gives 12, while "12x" and " " fail.
    const bool ok = *end == '\0' || (end != start && std::isspace(static_cast<unsigned char>(*end)));
    if (!ok)
        return false;
    // Roll fields are 32 bits wide; clamp like a 32-bit strtol would.
    value = std::clamp<long>(number, INT32_MIN, INT32_MAX);
    return true;
}

bool DiceRoll::Parse(const wxString& source)
{
    // The whole text is kept, with sides -1, for RollText to expand on every roll.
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

bool DiceRoll::ParseDiceForm(const wxString& source)
{
    // Fields are reset first so a failed parse leaves no numbers from an earlier one; dropHigh is
    // only changed by a drop clause.
    sides = count = modifier = dropCount = 0;

    const int d = source.Find('d');
    if (d == wxNOT_FOUND || d == 0)
        return false;
    long number = 0;
    if (!ParseLong(source.Left(d), number))
        return false;

    // The sides token ends at the first blank or sign: "3d6+2" and "3d6 drop low 1" both give "6".
    size_t tokenEnd = d + 1;
    while (tokenEnd < source.length())
    {
        const wxUniChar c = source[tokenEnd];
        if (IsBlank(c) || c == '+' || c == '-')
            break;
        ++tokenEnd;
    }
    wxString sidesToken = source.Mid(d + 1, tokenEnd - d - 1);
    sidesToken.Trim(true).Trim(false);

    bool customRoll = false;
    // A custom die fills in the record itself; customRoll notes whether it left sides negative, so
    // that the die is kept at the end.
    RefPtr<CustomDice> die = CustomDiceManager::Get().FindByName(sidesToken);
    if (die)
    {
        die->ApplyTo(*this);
        customRoll = sides < 0;
    }
    else
    {
        long sidesNumber = 0;
        if (!ParseLong(sidesToken, sidesNumber))
            return false;
        sides = static_cast<int32_t>(sidesNumber);
    }
    count = static_cast<int32_t>(number);

    const std::vector<wxString> tokens = SplitTokens(source.Mid(tokenEnd));
    size_t next = 0;
    // A modifier is the first token after the dice if it starts with a sign: "- 2" takes the next
    // token and "-2" the rest, both giving -2; a lone sign at the end fails to parse and leaves 0.
    if (next < tokens.size() && (tokens[next][0] == '+' || tokens[next][0] == '-'))
    {
        const wxUniChar sign = tokens[next][0];
        wxString numberText;
        if (tokens[next].length() == 1 && next + 1 < tokens.size())
        {
            numberText = tokens[next + 1];
            next += 2;
        }
        else
        {
            numberText = tokens[next].length() == 1 ? tokens[next] : tokens[next].Mid(1);
            next += 1;
        }
        if (sign == '-')
            numberText.Prepend("-");
        long modifierNumber = 0;
        if (ParseLong(numberText, modifierNumber))
            modifier = static_cast<int32_t>(modifierNumber);
    }

    // Custom-die rolls have no drop clause.
    if (sides >= 0 && next < tokens.size() && tokens[next].IsSameAs("drop", false))
    {
        ++next;
        // "drop" must be followed by "high" or "low" in any case and then a count; without a
        // direction dropCount stays 0.
        bool haveDirection = true;
        if (next < tokens.size() && tokens[next].IsSameAs("high", false))
            dropHigh = true;
        else if (next < tokens.size() && tokens[next].IsSameAs("low", false))
            dropHigh = false;
        else
            haveDirection = false;
        ++next;
        long dropNumber = 0;
        if (haveDirection && next < tokens.size() && ParseLong(tokens[next], dropNumber))
            dropCount = static_cast<int32_t>(dropNumber);
    }

    text.clear();
    if (!customRoll)
        customDie.Reset();
    return true;
}

wxString DiceRoll::Format() const
{
    if (sides >= 0)
    {
        // No sides, or dropping every die, formats as the modifier alone: "3d6 drop low 3" gives
        // "0".
        if (sides > 0 && count > dropCount)
        {
            wxString result = WithModifier(wxString::Format("%ldd%ld", long(count), long(sides)), modifier);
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
        return WithModifier(wxString::Format("%ldd%s", long(count), customDie->GetName()), modifier);
    }
    return text;
}

bool DiceRoll::Counts(int32_t position) const
{
    if (dropCount <= 0)
        return true;
    // Positions are in sorted order: of 4 dice, dropping low 1 skips position 0, dropping high 1
    // skips position 3 (4 - 1).
    return dropHigh ? position < count - dropCount : position >= dropCount;
}

int32_t DiceRoll::Roll(int32_t* results) const
{
    // Nothing is rolled and results is not written; only the modifier is returned.
    if (count <= 0 || sides == 0 || (sides < 0 && !customDie))
        return modifier;

    std::vector<int32_t> temporary;
    int32_t* values = results;
    if (!values)
    {
        temporary.resize(count);
        values = temporary.data();
    }

    // Tallying is used only when there are at least as many dice as sides and the sides fit
    // kMaxCountedSides.
    if (sides > 0 && sides <= count && sides <= kMaxCountedSides)
    {
        // Many dice of few sides: tally the faces and write them out in
        // order, which sorts in one pass.
        thread_local std::vector<int32_t> tally;
        tally.assign(static_cast<size_t>(sides) + 1, 0);
        for (int32_t i = 0; i < count; ++i)
            ++tally[std::rand() % sides + 1];
        // fill_n returns the end of what it wrote: tallies 2, 0, 3, 1 for faces 1 to 4 write 1 1 3
        // 3 3 4.
        int32_t* out = values;
        for (int32_t face = 1; face <= sides; ++face)
            out = std::fill_n(out, tally[face], face);
    }
    else if (sides > 0)
    {
        for (int32_t i = 0; i < count; ++i)
            values[i] = std::rand() % sides + 1;
        std::sort(values, values + count);
    }
    else
    {
        // Custom dice keep their rolling order; the drop rule applies to it.
        for (int32_t i = 0; i < count; ++i)
            values[i] = static_cast<int32_t>(customDie->Roll());
    }

    // Summed wide so that huge dice wrap predictably instead of overflowing.
    int64_t total = modifier;
    for (int32_t i = 0; i < count; ++i)
        if (Counts(i))
            total += values[i];
    return static_cast<int32_t>(total);
}

int32_t DiceRoll::RollSplit(int32_t*& kept, int32_t*& dropped) const
{
    if (count <= 0)
        return Roll();
    // Zero-filled, so dice that roll nothing (sides 0) still write defined values.
    std::vector<int32_t> values(count, 0);
    const int32_t total = Roll(values.data());
    // kept and dropped may name the same cursor; write through them one at a time.
    for (int32_t i = 0; i < count; ++i)
    {
        // The cursor the position picks takes the value and advances, so the caller's pointers end
        // behind the values written.
        if (Counts(i))
            *kept++ = values[i];
        else
            *dropped++ = values[i];
    }
    return total;
}

wxString DiceRoll::RollText() const
{
    // A fixed text is expanded by the registry on each call, a custom die rolls its own text, and
    // any other roll gives an empty text.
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
