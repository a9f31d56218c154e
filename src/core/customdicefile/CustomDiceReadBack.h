#pragma once

#include "core/dice/CustomDice.h"
#include "support/RefPtr.h"

#include <vector>
#include <wx/string.h>

// Whether the file at path reads back, by the loader's rules, to the dice
// that were written to it.
bool FileHoldsDice(const wxString& path, const std::vector<RefPtr<CustomDice>>& dice);
