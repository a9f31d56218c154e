#include "core/dice/RepeatPrefix.h"

#include "core/text/NumberText.h"

namespace
{
const wxString kOf = " of ";

// Splits at the first " of ": prefix before it, rest after it.
bool SplitAtOf(const wxString& text, wxString& prefix, wxString& rest)
{
    const int of = text.Find(kOf);
    if (of == wxNOT_FOUND)
        return false;
    prefix = text.Left(of);
    rest = text.Mid(of + kOf.length());
    return true;
}
} // namespace

wxString RepeatPrefix(long times)
{
    return wxString::Format("%ld", times) + kOf;
}

wxString FormatRollLabel(long rolls, const wxString& description)
{
    return RepeatPrefix(rolls) + description;
}

long SplitSavedRollLabel(const wxString& entry, wxString& rollText)
{
    rollText = entry;
    long rolls = 0;
    wxString prefix, rest;
    if (SplitAtOf(entry, prefix, rest) && ReadWholeLong(prefix, rolls))
        rollText = rest;
    else
        rolls = 0;
    return rolls == 0 ? 1 : rolls;
}

long ReadAddedRollPrefix(const wxString& text, wxString& rollText)
{
    rollText = text;
    long count = 0;
    wxString prefix, rest;
    if (SplitAtOf(text, prefix, rest))
    {
        bool whole = false;
        count = ReadNumber(prefix, whole);
        if (whole)
            rollText = rest;
    }
    return count == 0 ? 1 : count;
}

bool ReadChangedRollPrefix(const wxString& answer, long& times, wxString& rollText)
{
    rollText = answer;
    wxString prefix, rest;
    if (!SplitAtOf(answer, prefix, rest))
        return false;
    bool whole = false;
    const long count = ReadNumber(prefix, whole);
    if (!whole)
        return false;
    times = count;
    rollText = rest;
    return true;
}

long ReadFileRollPrefix(const wxString& rest, wxString& rollText)
{
    rollText = rest;
    wxString prefix, after;
    if (!SplitAtOf(rest, prefix, after))
        return 1;
    TrimTrailingSpace(prefix);
    bool whole = false;
    const long count = ReadNumber(prefix, whole);
    if (!whole)
        return 1;
    rollText = after;
    return count == 0 ? 1 : count;
}
