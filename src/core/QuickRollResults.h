#pragma once

#include <functional>
#include <wx/string.h>

class QuickRollSet;

// One click of a QuickRoll window's button, and how much room its results
// are expected to need, without the window.
namespace QuickRollResults
{
// Rolls every roll its number of times. Numeric results are listed as
// "9, 4, 12", text results one per line; with several rolls each roll's line
// starts with its name (or text) and ": ". With sumRolls, " (=total)" of
// every numeric result follows.
wxString Roll(const QuickRollSet& rolls, bool sumRolls);

// A text's extent in the result area's font, in pixels.
struct Extent
{
    int width = 0;
    int height = 0;
};
using MeasureText = std::function<Extent(const wxString& text)>;

// The result area's minimum size: wide enough for the longest line up to
// 600 pixels (numeric results are expected to wrap there), and one line per
// text result and per 600 pixels of numeric results. Rolls the text rolls
// once each to measure a typical result. The width is -1 for no rolls.
Extent EstimateSize(const QuickRollSet& rolls, bool sumRolls, const MeasureText& measure);

// Decimal digits of the largest total m; a total of 0 or less counts one.
int DigitCount(int64_t m);
} // namespace QuickRollResults
