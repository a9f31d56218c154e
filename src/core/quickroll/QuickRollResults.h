#pragma once

#include "support/CommandRefused.h"
#include "support/Progress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <wx/string.h>

class QuickRollSet;
class RollExpression;

// One click of a QuickRoll window's button, and how much room its results
// are expected to need, without the window.
namespace QuickRollResults
{
// The longest results one click may show. A label far longer takes the
// toolkit seconds to lay out and the user could not read it anyway, while
// counts from files and drops may ask for billions of results.
constexpr size_t kMaxLength = 1'000'000;

// A click would give more results than the window can show.
class TooManyResults : public CommandRefused
{
public:
    TooManyResults();
};

// Rolls every roll its number of times. Numeric results are listed as
// "9, 4, 12", text results one per line; with several rolls each roll's line
// starts with its name (or text) and ": ". With sumRolls, " (=total)" of
// every numeric result follows.
// The click is one command of the roll budget: what it cannot afford throws
// RollBudgetExceeded before anything is rolled, as do results beyond
// kMaxLength (TooManyResults) where the counts alone show it; a Progress
// that asks to stop throws Cancelled.
wxString Roll(const QuickRollSet& rolls, bool sumRolls, const Progress& progress = nullptr);

// Rolls a numeric roll once and writes its result line as the main window
// lists it ("14 ( 9 )+5"); returns the total. The windows pass
// RollResults::RollOnce.
using RollWithLine = std::function<int64_t(const RollExpression& roll, std::string& line)>;

// The most of the detailed results kept: a tooltip far longer could not be
// shown on any screen.
constexpr size_t kMaxDetailLength = 4000;

struct Click
{
    wxString results; // as Roll gives them
    // The same results with each total written as its result line ("Attack:
    // 14 ( 9 )+5, 22 ( 17 )+5"), so that the dice of each can be read; cut
    // off with "…" beyond kMaxDetailLength.
    wxString detailed;
};
// Roll, keeping the detailed results as well.
Click RollWithDetails(const QuickRollSet& rolls, bool sumRolls, const RollWithLine& withLine,
                      const Progress& progress = nullptr);

// A text's extent in the result area's font, in pixels.
struct Extent
{
    int width = 0;
    int height = 0;
};
using MeasureText = std::function<Extent(const wxString& text)>;

// The result area's minimum size: wide enough for the longest line up to
// 600 pixels (numeric results are expected to wrap there), and one line per
// text result and per 600 pixels of numeric results. A text roll is
// measured by a result made without rolling (SampleText in the .cpp): its
// embedded rolls as the digits of their largest totals, a table as its
// longest slot text, at most 256 characters.
// The width is -1 for no rolls.
Extent EstimateSize(const QuickRollSet& rolls, bool sumRolls, const MeasureText& measure);

// Decimal digits of the largest total m; a total of 0 or less counts one.
int DigitCount(int64_t m);
} // namespace QuickRollResults
