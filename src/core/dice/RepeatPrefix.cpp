#include "core/dice/RepeatPrefix.h"

#include <cstdlib>

namespace
{
const wxString kOf = " of ";

// The C library's reading of a base-10 number: leading blanks and a sign
// allowed, out-of-range values clamped. `whole` tells whether the number
// took up the entire, non-empty text.
long ReadNumber(const wxString& text, bool& whole)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    const char* start = bytes.data();
    char* end = nullptr;
    const long number = std::strtol(start, &end, 10);
    whole = !text.empty() && *end == '\0';
    return number;
}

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

void TrimTrailingSpace(wxString& text)
{
    size_t end = text.length();
    while (end > 0)
    {
        const wxUniChar c = text[end - 1];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            break;
        --end;
    }
    text.Truncate(end);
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
