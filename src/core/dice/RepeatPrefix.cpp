/*
 * Writes and reads the "N of " repeat prefix of roll texts. Every reader cuts at the first " of "
 * through SplitAtOf. The readers differ only in how strict they are about the number before it,
 * and in what a count of 0 becomes.
 */
#include "core/dice/RepeatPrefix.h"

#include "core/text/NumberText.h"

namespace
{
const wxString kOf = " of ";

// Splits at the first " of ": prefix before it, rest after it.
bool SplitAtOf(const wxString& text, wxString& prefix, wxString& rest)
{
    // Only the first " of " splits, so in "2 of 3 of 4d6" the prefix is "2" and the rest is "3 of
    // 4d6".
    const int of = text.Find(kOf);
    if (of == wxNOT_FOUND)
        return false;
    prefix = text.Left(of);
    rest = text.Mid(of + kOf.length());
    return true;
}
} // namespace

wxString RepeatPrefix(Count times)
{
    // Written through long long so any Count prints whole; 3 gives "3 of ".
    return wxString::Format("%lld", static_cast<long long>(times)) + kOf;
}

wxString FormatRollLabel(Count rolls, const wxString& description)
{
    return RepeatPrefix(rolls) + description;
}

Count SplitSavedRollLabel(const wxString& entry, wxString& rollText)
{
    rollText = entry;
    Count rolls = 0;
    wxString prefix, rest;
    // A prefix that is not a whole number, as in "x of 2d6", leaves the entry uncut and the count
    // 0.
    if (SplitAtOf(entry, prefix, rest) && ReadWholeLong(prefix, rolls))
        rollText = rest;
    else
        rolls = 0;
    // Zero, whether read or defaulted, becomes one roll.
    return rolls == 0 ? 1 : rolls;
}

Count ReadAddedRollPrefix(const wxString& text, wxString& rollText)
{
    rollText = text;
    Count count = 0;
    wxString prefix, rest;
    if (SplitAtOf(text, prefix, rest))
    {
        bool whole = false;
        // ReadNumber yields the leading number even when the prefix is not whole. So "3 x of 2d6"
        // counts 3 but keeps the full text.
        count = ReadNumber(prefix, whole);
        if (whole)
            rollText = rest;
    }
    return count == 0 ? 1 : count;
}

bool ReadChangedRollPrefix(const wxString& answer, Count& times, wxString& rollText)
{
    rollText = answer;
    wxString prefix, rest;
    if (!SplitAtOf(answer, prefix, rest))
        return false;
    bool whole = false;
    const Count count = ReadNumber(prefix, whole);
    if (!whole)
        return false;
    times = count;
    rollText = rest;
    return true;
}

Count ReadFileRollPrefix(const wxString& rest, wxString& rollText)
{
    rollText = rest;
    wxString prefix, after;
    if (!SplitAtOf(rest, prefix, after))
        return 1;
    // With "3  of 4d6" the prefix is "3 ", and trimming lets it read as whole.
    TrimTrailingSpace(prefix);
    bool whole = false;
    const Count count = ReadNumber(prefix, whole);
    if (!whole)
        return 1;
    rollText = after;
    return count == 0 ? 1 : count;
}
