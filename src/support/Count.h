#pragma once

#include <cstdint>

// How many: the dice of a roll ("4" of "4d6") and the times a roll is taken
// ("3" of "3 of 4d6"). Wide enough for every count a roll text, a file or the
// command line can give, so no count narrows on its way from the reader that
// holds it to its range to the code that rolls, stores or shows it: each
// reader keeps its own range, and nothing after it wraps.
using Count = int64_t;
