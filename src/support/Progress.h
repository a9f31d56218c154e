#pragma once

#include <functional>

// Told the share of a long command done (0 to 1) now and then; returns false
// to cancel it. Every long command of the program reports through this.
using Progress = std::function<bool(double done)>;
