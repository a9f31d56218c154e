#pragma once

#include <cstdint>
#include <optional>
#include <wx/string.h>

// Every reading of a number from a text. The places that read numbers do not
// all follow one rule (which blanks may stand around the number, what a
// number beyond 32 bits becomes), and files written under one rule must read
// back under the same one; so each rule has its name here, and the writer
// and the reader of a format use that name.

// White space as the C library's isspace sees it: blank, tab, line ends,
// vertical tab, form feed.
bool IsSpaceChar(wxUniChar c);

// Cuts white space (IsSpaceChar) off the end of text.
void TrimTrailingSpace(wxString& text);

// A whole text read the way the C library's strtoul and strtol read a number
// that fills it: white space first, an optional sign, then only digits.
struct WholeNumber
{
    bool readable = false;
    bool negative = false;
    // Stops growing once it is far beyond 32 bits; that is all callers ask.
    uint64_t magnitude = 0;
};
WholeNumber ReadWholeNumber(const wxString& text);

// What a 32-bit strtoul makes of a minus sign: the negative of magnitude
// modulo 2^32, so "-1" reads as 4294967295. magnitude is at most 2^32.
uint32_t NegatedAsUnsigned(uint64_t magnitude);

// A whole signed number held to the 32-bit range.
std::optional<int32_t> ReadSigned(const wxString& text);

// A whole number of 0 or more that fits 32 bits unsigned. A minus sign makes
// it no number (the unsigned reading would make "-3" about four billion).
std::optional<uint32_t> ReadBaseSize(const wxString& text);

// A whole unsigned number the way the files store it: a minus sign wraps as
// NegatedAsUnsigned does, a number beyond 32 bits reads as 4294967295.
bool ReadWholeUnsigned(const wxString& text, uint32_t& value);

// A chance typed in the editor: 1 when the text is empty, not a number or 0.
// A positive number is held at 4294967295; a negative one keeps its unsigned
// reading, and however far below -largest it goes it stays above largest, so
// it never wraps round to a small chance that looks valid.
uint32_t ReadChance(const wxString& text, uint32_t largest);

// A number of a roll text: strtol's reading (white space and a sign first),
// ended by the text's end or by white space and anything after it; values
// beyond 32 bits clamp to the 32-bit range, to which a roll text's numbers
// (its count among them) have always been held.
bool ParseLong(const wxString& text, int32_t& value);

// The C library's 64-bit strtol reading of a number: leading white space and
// a sign allowed, values beyond 64 bits clamped. `whole` tells whether the
// number took up the entire, non-empty text.
int64_t ReadNumber(const wxString& text, bool& whole);

// The toolkit's reading: the whole, non-empty text is a number within 64
// bits; false otherwise.
bool ReadWholeLong(const wxString& text, int64_t& value);

// A whole number (ReadWholeLong) within [low, high]; 0 otherwise.
int64_t ReadInRange(const wxString& text, int64_t low, int64_t high);
