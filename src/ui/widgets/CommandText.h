#pragma once

#include <climits>
#include <cstddef>
#include <wx/string.h>

// The most text a command makes in one piece: the clipboard hands text over
// with its length in an int, and a table saved to a file is held whole
// before it replaces the file, so the same bound serves both.
constexpr size_t kMaxCommandText = INT_MAX;

// "1.9 GB": a size of text as a user reads it.
wxString TextSizeText(size_t bytes);
