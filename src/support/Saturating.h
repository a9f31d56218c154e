#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// Arithmetic held at the top of the range instead of wrapping round, for
// counts and estimates that an absurd roll may push beyond any integer: such
// a number must never wrap into a small one that looks reasonable. The
// operands are never negative.

template <class T>
constexpr T SaturatedTimes(T a, T b)
{
    static_assert(std::is_integral_v<T>, "integers only");
    constexpr T top = std::numeric_limits<T>::max();
    return b != 0 && a > top / b ? top : a * b;
}

template <class T>
constexpr T SaturatedPlus(T a, T b)
{
    static_assert(std::is_integral_v<T>, "integers only");
    constexpr T top = std::numeric_limits<T>::max();
    return a > top - b ? top : a + b;
}

// An estimate made in floating point (which does not overflow), rounded up
// into 64 bits.
inline uint64_t SaturatedCeil(long double value)
{
    return value >= 1.8e19L ? UINT64_MAX : static_cast<uint64_t>(std::ceil(value));
}
