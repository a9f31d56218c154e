#include "core/quickroll/QuickRollResults.h"

#include "core/quickroll/QuickRollSet.h"
#include "core/dice/CustomDice.h"
#include "core/dice/RollBudget.h"
#include "support/Saturating.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>

namespace QuickRollResults
{
namespace
{
// Results wrap at this width, and the area never asks for more.
constexpr int64_t kWrapWidth = 600;
// An X window cannot be taller than this, whatever a huge count asks for.
constexpr int64_t kMaxHeight = 32767;

void CleanEnd(wxString& out)
{
    if (out.length() >= 2 && out.EndsWith(", "))
        out.RemoveLast(2);
    else if (!out.empty() && out.Last() == '\n')
        out.RemoveLast();
}

// Throws when out has grown beyond what a click may show.
void CheckLength(const wxString& out)
{
    if (out.length() > kMaxLength)
        throw TooManyResults();
}

// The least a click must spend, and the fewest characters its results
// take (a digit and ", " or a line break each); throws before anything is
// rolled when either is out of reach.
int64_t CheckAffordable(const QuickRollSet& rolls)
{
    int64_t work = 0;
    int64_t results = 0;
    for (const auto& [roll, entry] : rolls)
    {
        work = std::min<int64_t>(work + RollBudget::Times(entry.times, roll.LeastWork()), INT64_MAX / 2);
        results += std::max<Count>(entry.times, 0);
    }
    if (results > int64_t(kMaxLength / 2))
        throw TooManyResults();
    RollBudget::Require(work);
    return work;
}

// Past this many characters a result is wider than the area ever gets.
constexpr size_t kSampleCharacters = 256;

// The longest text among the table's slots, as written.
wxString LongestSlotText(const CustomDice& table)
{
    const wxString* longest = nullptr;
    for (const CustomDiceSlot& slot : table.slots)
        if (slot.chance > 0 && (!longest || slot.text.length() > longest->length()))
            longest = &slot.text;
    return longest ? longest->Left(kSampleCharacters) : wxString();
}

// A text as a result of it may look, made without rolling anything: each
// embedded roll shows as the digits of its largest total, or as the longest
// text of the table it rolls, left as written.
wxString WithoutRolling(const wxString& text)
{
    wxString shown;
    size_t at = 0;
    while (at < text.length() && shown.length() < kSampleCharacters)
    {
        const size_t open = text.find("[[", at);
        shown.append(text, at, open == wxString::npos ? wxString::npos : open - at);
        if (open == wxString::npos)
            break;
        const size_t close = text.find("]]", open + 2);
        const size_t end = close == wxString::npos ? text.length() : close;
        at = close == wxString::npos ? text.length() : close + 2;
        DiceRoll embedded;
        if (!embedded.Parse(text.substr(open + 2, std::min(end - open - 2, kSampleCharacters))))
            continue;
        if (embedded.sides < 0 && embedded.customDie && embedded.customDie->textTable)
            shown += LongestSlotText(*embedded.customDie);
        else
            shown += wxString(size_t(DigitCount(RollExpression(embedded).LargestTotal())), '0');
    }
    return shown.Left(kSampleCharacters);
}

// One result of a text roll to measure, made without rolling: a sample
// rolled only to be measured is never shown, and can take as long or grow
// as large as one command may.
wxString SampleText(const RollExpression& expression)
{
    // Only a plain roll has text results; typed expressions give totals.
    if (!expression.IsPlain())
        return wxString();
    const DiceRoll& roll = expression.Plain();
    if (roll.sides < 0 && !roll.text.empty())
        return WithoutRolling(roll.text.Left(kSampleCharacters * 4));
    if (roll.sides < 0 && roll.customDie && roll.customDie->textTable)
        return WithoutRolling(LongestSlotText(*roll.customDie));
    return wxString();
}

// The largest total the roll can give.
int64_t LargestTotal(const RollExpression& roll)
{
    return roll.LargestTotal();
}
} // namespace

TooManyResults::TooManyResults()
    : CommandRefused("Rolling stopped: the results of this click would run beyond " + GroupedNumber(kMaxLength) +
                     " characters, more than the window can show. Roll fewer times.")
{
}

wxString Roll(const QuickRollSet& rolls, bool sumRolls, const Progress& progress)
{
    return RollWithDetails(rolls, sumRolls, nullptr, progress).results;
}

Click RollWithDetails(const QuickRollSet& rolls, bool sumRolls, const RollWithLine& withLine, const Progress& progress)
{
    // One click, one budget. Its progress is measured in budget units against
    // the least the click must spend.
    int64_t leastWork = 0;
    int64_t spentBefore = 0;
    RollBudget::Progress reportRolling;
    if (progress)
        reportRolling = [&](int64_t spent) {
            return progress(leastWork > 0 ? std::min(double(spent - spentBefore) / double(leastWork), 1.0) : 0.0);
        };
    RollBudget::Scope budget(RollBudget::kDefaultLimit, reportRolling);
    spentBefore = RollBudget::Spent();
    leastWork = CheckAffordable(rolls);

    wxString out;
    // The detailed results follow `out` piece by piece while they are short
    // enough to show; past that the totals alone are rolled.
    wxString detailed;
    bool detailing = static_cast<bool>(withLine);
    const auto both = [&](const wxString& piece) {
        out << piece;
        if (detailing)
            detailed << piece;
        detailing = detailing && detailed.length() <= kMaxDetailLength;
    };
    int64_t sum = 0;
    bool first = true;
    const bool labelled = rolls.size() > 1;
    for (const auto& [roll, entry] : rolls)
    {
        if (labelled)
        {
            if (!first)
                both("\n");
            first = false;
            both(RollName(roll, entry) + ": ");
        }
        const bool text = roll.IsTextRoll();
        for (Count i = 0; i < entry.times; ++i)
        {
            if (text)
            {
                both(roll.RollText() + "\n");
            }
            else
            {
                std::string line;
                const int64_t total = detailing ? withLine(roll, line) : roll.Roll();
                sum += total;
                out << wxString::Format("%lld, ", static_cast<long long>(total));
                if (detailing)
                    detailed << wxString::FromUTF8(line.data(), line.size()) << ", ";
                detailing = detailing && detailed.length() <= kMaxDetailLength;
            }
            CheckLength(out);
        }
        CheckLength(out); // a long name alone
        CleanEnd(out);
        if (detailing)
            CleanEnd(detailed);
    }
    if (sumRolls)
        both(wxString::Format(" (=%lld)", static_cast<long long>(sum)));
    if (withLine && (!detailing || detailed.length() > kMaxDetailLength))
        detailed = detailed.Left(kMaxDetailLength) + wxString::FromUTF8("\u2026");
    return Click{out, detailed};
}

int DigitCount(int64_t m)
{
    int digits = 1;
    for (; m >= 10; m /= 10)
        ++digits;
    return digits;
}

Extent EstimateSize(const QuickRollSet& rolls, bool sumRolls, const MeasureText& measure)
{
    const Extent zero = measure("0");
    const int64_t d = zero.width;
    const int64_t c = measure(", ").width;
    const int64_t sumWidth = sumRolls ? measure(" (=)").width : 0;
    const bool labelled = rolls.size() > 1;

    int64_t maxW = -1;
    int64_t lines = 0;
    for (const auto& [roll, entry] : rolls)
    {
        // A roll that is never rolled shows no results.
        const Count times = std::max<Count>(entry.times, 0);
        int64_t w = labelled ? measure(RollName(roll, entry) + ": ").width : 0;
        w += 10 + sumWidth;
        if (roll.IsTextRoll())
        {
            w += int64_t(measure(SampleText(roll)).width) * 5 / 4;
            lines += times;
        }
        else
        {
            const int64_t m = LargestTotal(roll);
            w += std::max<int64_t>(times - 1, 0) * c + times * DigitCount(m) * d;
            lines += (w + kWrapWidth - 1) / kWrapWidth;
            if (sumRolls)
                w += DigitCount(SaturatedTimes<int64_t>(times, std::max<int64_t>(m, 0))) * d;
        }
        maxW = std::max(maxW, std::min(w, kWrapWidth));
    }
    const int64_t height = std::min(SaturatedTimes<int64_t>(lines, zero.height), kMaxHeight - 5) + 5;
    return Extent{int(maxW), int(height)};
}
} // namespace QuickRollResults
