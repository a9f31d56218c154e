#pragma once

#include "core/probability/DistributionFormats.h"

#include <ostream>
#include <string>
#include <wx/string.h>

// "tessaro --distribution ROLL" (CommandLine): prints the distribution of one
// typed roll (RollExpression, "1d8+2d6+3", "6d10>=7"; DistributionTable) in one of its formats, tab-separated text with a
// line of headings by default, written as it is made. A repeat prefix ("3 of
// 4d6") is read as the window reads it: the figures are those of one roll.
// Custom dice come from the registry as it is.
//
// Returns the exit status: 0 with the table printed; 2 for a text that is no
// roll or holds a number beyond a roll (ReadCommandRoll); 1 for a roll that
// cannot be computed (too large, or no number where one is needed) or a
// table that could not be written; each failure with one line on `err`.
int PrintDistribution(const wxString& rollText, std::ostream& out, std::ostream& err,
                      DistributionFormat format = DistributionFormat::TabSeparated);
