#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A command the program refuses because it would go beyond one of its
// limits. The message is meant for the user, and names the limit as
// GroupedNumber writes its constant.
class CommandRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "1,000,000": a limit the user can read at a glance.
inline std::string GroupedNumber(int64_t number)
{
    std::string digits = std::to_string(number);
    const int first = number < 0 ? 1 : 0;
    for (int at = static_cast<int>(digits.size()) - 3; at > first; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}
