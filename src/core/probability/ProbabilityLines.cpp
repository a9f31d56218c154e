/*
 * Serves a shared distribution's lines to a list, building each line's ASCII text only when asked
 * and caching the widest line's length after its first lookup.
 */
#include "core/probability/ProbabilityLines.h"

ProbabilityLines::ProbabilityLines(std::shared_ptr<const ProbabilityDistribution> lines)
    : distribution(std::move(lines)), widest(0)
{
}

wxString ProbabilityLines::GetLine(size_t index) const
{
    // An index past the end gives an empty string instead of reaching Line.
    if (index >= distribution->LineCount())
        return wxString();
    const std::string line = distribution->Line(index);
    return wxString::FromAscii(line.data(), line.size());
}

size_t ProbabilityLines::GetWidestLine() const
{
    if (!widestKnown)
    {
        widest = distribution->LongestLine();
        widestKnown = true;
    }
    return widest;
}
