#pragma once

#include <wx/string.h>

// The custom dice file is XML 1.0, which cannot hold every character a string
// can: not the control characters other than tab, line feed and carriage
// return, not U+FFFE and U+FFFF, not a lone half of a surrogate pair. A file
// holding one would not load at all, so such characters are dropped when dice
// are written, and the editor refuses them as they are typed.
inline bool IsStorableChar(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// `text` without the characters the file cannot hold.
inline wxString StorableText(const wxString& text)
{
    wxString::const_iterator c = text.begin();
    while (c != text.end() && IsStorableChar(*c))
        ++c;
    if (c == text.end())
        return text;
    wxString kept(text.begin(), c);
    for (; c != text.end(); ++c)
        if (IsStorableChar(*c))
            kept += *c;
    return kept;
}
