/*
 * Reads numbers from text under several separate rules. ReadWholeNumber is a hand-made reader in
 * strtol's layout, and the 32-bit readers build on it. ParseLong and ReadNumber use strtoll, while
 * ReadWholeLong and ReadInRange use the toolkit's ToLongLong. The rules differ in the blanks they
 * allow and in what a value beyond 32 bits becomes.
 */
#include "core/text/NumberText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

bool IsSpaceChar(wxUniChar c)
{
    // '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void TrimTrailingSpace(wxString& text)
{
    size_t end = text.length();
    while (end > 0 && IsSpaceChar(text[end - 1]))
        --end;
    text.Truncate(end);
}

WholeNumber ReadWholeNumber(const wxString& text)
{
    WholeNumber number;
    auto it = text.begin();
    while (it != text.end() && IsSpaceChar(*it))
        ++it;
    if (it != text.end() && (*it == '+' || *it == '-'))
    {
        number.negative = *it == '-';
        ++it;
    }
    // Empty text, blanks alone or a sign alone stay unreadable; a blank after the digits is a
    // non-digit and also leaves the text unreadable.
    if (it == text.end())
        return number;
    for (; it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c < '0' || c > '9')
            return number;
        // Past 2^40 further digits are still checked but no longer added, so the magnitude cannot
        // overflow and stays well beyond 32 bits.
        if (number.magnitude < (uint64_t(1) << 40))
            number.magnitude = number.magnitude * 10 + (c - '0');
    }
    number.readable = true;
    return number;
}

uint32_t NegatedAsUnsigned(uint64_t magnitude)
{
    // Magnitude 1 gives 2^32 - 1 = 4294967295; magnitude 2^32 gives 2^32, which truncates to 0.
    return uint32_t((uint64_t(1) << 32) - magnitude);
}

std::optional<int32_t> ReadSigned(const wxString& text)
{
    const WholeNumber number = ReadWholeNumber(text);
    if (!number.readable)
        return std::nullopt;
    const int64_t value = number.negative ? -int64_t(number.magnitude) : int64_t(number.magnitude);
    // The magnitude stays below 2^44, so negating it in 64 bits cannot overflow; "-5000000000"
    // clamps to INT32_MIN.
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::optional<uint32_t> ReadBaseSize(const wxString& text)
{
    const WholeNumber number = ReadWholeNumber(text);
    if (!number.readable || number.negative || number.magnitude > UINT32_MAX)
        return std::nullopt;
    return uint32_t(number.magnitude);
}

bool ReadWholeUnsigned(const wxString& text, uint32_t& value)
{
    const WholeNumber number = ReadWholeNumber(text);
    if (!number.readable)
        return false;
    // Checked before the sign, so "-5000000000" reads as 4294967295 rather than wrapping.
    if (number.magnitude > UINT32_MAX)
        value = UINT32_MAX;
    else
        value = number.negative ? NegatedAsUnsigned(number.magnitude) : uint32_t(number.magnitude);
    return true;
}

uint32_t ReadChance(const wxString& text, uint32_t largest)
{
    const WholeNumber number = ReadWholeNumber(text);
    if (!number.readable || number.magnitude == 0)
        return 1;
    if (!number.negative)
        return uint32_t(std::min<uint64_t>(number.magnitude, UINT32_MAX));
    // With largest 6, "-3" gives 4294967293, and "-9999999999" is held at magnitude 7, giving
    // 4294967289, still above 6.
    return NegatedAsUnsigned(std::min<uint64_t>(number.magnitude, uint64_t(largest) + 1));
}

bool ParseLong(const wxString& text, int32_t& value)
{
    if (text.empty())
        return false;
    const wxScopedCharBuffer buffer = text.utf8_str();
    const char* start = buffer.data();
    char* end = nullptr;
    const long long number = std::strtoll(start, &end, 10);
    // Accepted when strtoll used the whole text, or stopped at a blank after reading something:
    // "12 d6" gives 12, while "12x", " " and "-" fail.
    const bool ok = *end == '\0' || (end != start && IsSpaceChar(static_cast<unsigned char>(*end)));
    if (!ok)
        return false;
    // Roll fields are 32 bits wide; clamp like a 32-bit strtol would.
    value = static_cast<int32_t>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
    return true;
}

int64_t ReadNumber(const wxString& text, bool& whole)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    const char* start = bytes.data();
    char* end = nullptr;
    const long long number = std::strtoll(start, &end, 10);
    // A trailing blank makes the number not whole; strtoll itself clamps values beyond 64 bits.
    whole = !text.empty() && *end == '\0';
    return number;
}

bool ReadWholeLong(const wxString& text, int64_t& value)
{
    wxLongLong_t number = 0;
    if (!text.ToLongLong(&number))
        return false;
    value = number;
    return true;
}

int64_t ReadInRange(const wxString& text, int64_t low, int64_t high)
{
    int64_t value = 0;
    // An unreadable or out-of-range text gives 0, the same as a text of "0".
    if (!ReadWholeLong(text, value) || value < low || value > high)
        return 0;
    return value;
}
