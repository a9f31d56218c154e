#include "core/text/NumberText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

bool ReadWholeSigned(const wxString& text, long& value)
{
    if (text.empty())
        return false;
    const wxScopedCharBuffer buffer = text.utf8_str();
    char* end = nullptr;
    const long number = std::strtol(buffer.data(), &end, 10);
    if (*end != '\0' || end == buffer.data())
        return false;
    value = number < INT32_MIN ? INT32_MIN : number > INT32_MAX ? INT32_MAX : number;
    return true;
}

bool ReadWholeUnsigned(const wxString& text, uint32_t& value)
{
    if (text.empty())
        return false;
    const wxScopedCharBuffer buffer = text.utf8_str();
    const char* start = buffer.data();
    char* end = nullptr;
    errno = 0;
    // Read the magnitude ourselves so "-1" means 4294967295 on every platform.
    const char* digits = start;
    while (*digits == ' ' || (*digits >= '\t' && *digits <= '\r'))
        ++digits;
    const bool negative = *digits == '-';
    if (*digits == '-' || *digits == '+')
        ++digits;
    if (*digits < '0' || *digits > '9')
        return false;
    const unsigned long long magnitude = std::strtoull(digits, &end, 10);
    if (*end != '\0')
        return false;
    if (errno == ERANGE || magnitude > UINT32_MAX)
        value = UINT32_MAX;
    else
        value = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude))
                         : static_cast<uint32_t>(magnitude);
    return true;
}
