/*
 * Keeps a window's rolls in a map ordered by RollOrder, so the same roll added twice lands in one
 * entry and positions follow that order, not the order rolls were added. Edits by position find
 * their entry with MutableAt; a position past the end returns false and changes nothing. Every
 * count goes through ClampTimes or AddTimes, and every name through StorableRollName. Typed text
 * has its count prefix read first, then is tried whole before it is read as "name: roll".
 */
#include "core/quickroll/QuickRollSet.h"

#include "core/dice/RepeatPrefix.h"
#include "core/text/NumberText.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace
{
// A window's counts stay within 32 bits, as its files have always held
// them; what a file or a drop asks for beyond that is held at the nearest
// end.
Count ClampTimes(Count times)
{
    // A count of 5'000'000'000 is held as 2147483647; one of -5'000'000'000 is held as INT32_MIN.
    return std::clamp<Count>(times, INT32_MIN, INT32_MAX);
}

Count AddTimes(Count times, Count step)
{
    // Any step beyond 2^32 takes a 32-bit count to the same end.
    constexpr int64_t kFar = int64_t(1) << 32;
    // The step is clamped before adding so the sum cannot overflow: INT32_MAX plus a step of
    // INT64_MAX becomes INT32_MAX plus 2^32, which fits and is then clamped to INT32_MAX.
    return ClampTimes(int64_t(times) + std::clamp<int64_t>(step, -kFar, kFar));
}
} // namespace

// Rolls that compare equal here share one entry. Custom dice are compared by the address of their
// CustomDice, so two separate objects are two rolls even with the same slots.
bool RollOrder::operator()(const DiceRoll& a, const DiceRoll& b) const
{
    if (a.count != b.count)
        return a.count < b.count;
    if (a.sides != b.sides)
        return a.sides < b.sides;
    if (a.sides < 0 && a.customDie.Get() != b.customDie.Get())
        return std::less<const CustomDice*>()(a.customDie.Get(), b.customDie.Get());
    // Two different fixed texts ("Loot: [[1d6]] gold", "Trap: [[1d4]]") are
    // two rolls, each with its own name and count.
    if (a.sides < 0 && a.text != b.text)
        return a.text.compare(b.text) < 0;
    if (a.modifier != b.modifier)
        return a.modifier < b.modifier;
    // Custom dice, fixed texts and constants stop here; only ordinary dice go on to compare their
    // drops.
    if (a.sides <= 0)
        return false;
    // The dice a roll drops, as rolling reads the drop count: a count below 0
    // drops none, and with none dropped the direction means nothing. Rolls
    // that differ in nothing else are the same roll, with the same text.
    const Count droppedA = a.DroppedDice();
    const Count droppedB = b.DroppedDice();
    if (droppedA != droppedB)
        return droppedA < droppedB;
    // With the same number dropped, drop-low orders before drop-high; the same direction on both
    // is equal.
    return droppedA > 0 && !a.dropHigh && b.dropHigh;
}

// Plain rolls order before typed ones; typed ones with the same Format text are one entry.
bool RollOrder::operator()(const RollExpression& a, const RollExpression& b) const
{
    if (a.IsPlain() && b.IsPlain())
        return (*this)(a.Plain(), b.Plain());
    if (a.IsPlain() != b.IsPlain())
        return a.IsPlain();
    return a.Format() < b.Format();
}

QuickRollSet::const_iterator QuickRollSet::At(size_t position) const
{
    return position < rolls.size() ? std::next(rolls.begin(), position) : rolls.end();
}

QuickRollSet::Map::iterator QuickRollSet::MutableAt(size_t position)
{
    return position < rolls.size() ? std::next(rolls.begin(), position) : rolls.end();
}

void QuickRollSet::Add(const RollExpression& roll, Count times)
{
    // operator[] makes a default entry for a roll not yet held; adding "2 of 1d6" twice gives that
    // entry a count of 4.
    QuickRollEntry& entry = rolls[roll];
    entry.times = AddTimes(entry.times, times);
}

void QuickRollSet::Set(const RollExpression& roll, Count times, const wxString& name)
{
    QuickRollEntry& entry = rolls[roll];
    // Unlike Add, this replaces the count and the name outright.
    entry.times = ClampTimes(times);
    entry.name = name;
}

bool QuickRollSet::AddRollText(const wxString& text, wxString* error)
{
    wxString rollText;
    const Count times = ReadAddedRollPrefix(text, rollText);
    RollExpression roll;
    wxString refusal;
    // On refusal nothing is added; error is written only when given.
    if (!roll.Parse(rollText, refusal))
    {
        if (error)
            *error = refusal;
        return false;
    }
    Add(roll, times);
    return true;
}

bool QuickRollSet::AddTypedRoll(const wxString& text, wxString* error, wxString* refusedText)
{
    wxString rollText;
    Count times = ReadAddedRollPrefix(text, rollText);
    RollExpression roll;
    wxString refusal;
    wxString name, rest;
    // A text that reads whole keeps its meaning ("HP: [[1d6]]" is a fixed
    // text); only one that does not is read for a name.
    bool read = roll.Parse(rollText, refusal);
    // The prefix is read again from the text after the name, so "Attack: 3 of 1d20" gives the name
    // Attack and the count 3.
    if (!read && SplitRollName(text, name, rest))
    {
        times = ReadAddedRollPrefix(rest, rollText);
        read = roll.Parse(rollText, refusal);
    }
    if (!read)
    {
        if (error)
            *error = refusal;
        if (refusedText)
            *refusedText = rollText;
        return false;
    }
    Add(roll, times);
    // The name is set after Add, so a roll already held is renamed and has its count added to.
    if (!name.empty())
        rolls[roll].name = StorableRollName(name);
    return true;
}

bool QuickRollSet::RemoveRoll(size_t position)
{
    const Map::iterator roll = MutableAt(position);
    if (roll == rolls.end())
        return false;
    rolls.erase(roll);
    return true;
}

bool QuickRollSet::AdjustTimes(size_t position, int step)
{
    const Map::iterator roll = MutableAt(position);
    if (roll == rolls.end())
        return false;
    const Count times = AddTimes(roll->second.times, step);
    // A step that takes the count to 0 or below removes the roll; a step up is capped at
    // kMaxTimes.
    if (times <= 0)
        rolls.erase(roll);
    else
        roll->second.times = std::min(times, kMaxTimes);
    return true;
}

bool QuickRollSet::SetTimes(size_t position, Count times)
{
    const Map::iterator roll = MutableAt(position);
    // A negative count is refused, and 0 removes the roll.
    if (roll == rolls.end() || times < 0)
        return false;
    if (times == 0)
        rolls.erase(roll);
    else
        roll->second.times = ClampTimes(times);
    return true;
}

bool QuickRollSet::RenameRoll(size_t position, const wxString& name)
{
    const Map::iterator roll = MutableAt(position);
    const wxString storable = StorableRollName(name);
    // A name that comes out empty once mended is refused, so a rename never clears a name.
    if (roll == rolls.end() || storable.empty())
        return false;
    roll->second.name = storable;
    return true;
}

bool QuickRollSet::ChangeRoll(size_t position, const wxString& answer, wxString* error, wxString* refusedText)
{
    const Map::iterator roll = MutableAt(position);
    // An empty answer, or the roll's own text, changes nothing.
    if (roll == rolls.end() || answer.empty() || answer == roll->first.Format())
        return false;

    Count times = roll->second.times;
    wxString rollText;
    // counted tells whether the answer gave its own count; without one, times keeps the current
    // count.
    bool counted = ReadChangedRollPrefix(answer, times, rollText);
    RollExpression changed;
    wxString refusal;
    wxString name, rest;
    bool read = changed.Parse(rollText, refusal);
    if (!read && SplitRollName(answer, name, rest))
    {
        // Reset so that the count from the failed first reading does not carry into this one.
        times = roll->second.times;
        counted = ReadChangedRollPrefix(rest, times, rollText);
        read = changed.Parse(rollText, refusal);
    }
    // The count is applied even when the roll text is refused, and the return value then says
    // whether that count changed anything.
    if (counted)
        roll->second.times = ClampTimes(times);
    if (!read)
    {
        if (error)
            *error = refusal;
        if (refusedText)
            *refusedText = rollText;
        return counted;
    }
    // The entry is copied before erase, which invalidates the iterator.
    QuickRollEntry entry = roll->second;
    if (!name.empty())
        entry.name = StorableRollName(name);
    rolls.erase(roll);
    // A roll the set already holds keeps its own count and name.
    rolls.emplace(changed, entry);
    return true;
}

wxString QuickRollSet::GetSummary() const
{
    wxString summary;
    for (const auto& [roll, entry] : rolls)
    {
        // Gives text such as "3 of 1d6, Attack"; rolls with a count of 0 or less are left out.
        if (entry.times > 1)
            summary << RepeatPrefix(entry.times);
        if (entry.times > 0)
            summary << RollName(roll, entry) << ", ";
    }
    if (!summary.empty())
        summary.RemoveLast(2);
    return summary;
}

wxString RollName(const RollExpression& roll, const QuickRollEntry& entry)
{
    return entry.name.empty() ? roll.Format() : entry.name;
}

wxString PopupLabel(const RollExpression& roll, const QuickRollEntry& entry)
{
    wxString label = entry.name.empty() ? wxString("Roll") : entry.name;
    label << ": ";
    if (entry.times > 1)
        label << RepeatPrefix(entry.times);
    if (entry.times > 0)
        label << roll.Format();
    return label;
}

bool SplitRollName(const wxString& line, wxString& name, wxString& rest)
{
    // The split is at the first colon: "Hit : 1d6" gives "Hit" and "1d6", and "a:b:c" gives "a"
    // and "b:c".
    const int colon = line.Find(':');
    if (colon == wxNOT_FOUND)
        return false;
    name = line.Left(colon);
    TrimTrailingSpace(name);
    rest = line.Mid(colon + 1);
    if (rest.StartsWith(" "))
        rest.Remove(0, 1);
    return true;
}

wxString StorableRollName(const wxString& name)
{
    wxString storable = name;
    // A colon becomes ";" so that a name read back never splits its line at the wrong place.
    storable.Replace(":", ";");
    storable.Replace("\r", " ");
    storable.Replace("\n", " ");
    TrimTrailingSpace(storable);
    return storable;
}
