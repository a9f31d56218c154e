#pragma once

#include "core/text/LineSource.h"
#include "core/probability/ProbabilityDistribution.h"

#include <memory>

// The lines of a distribution for a list: each is made when the list asks
// for it, so a list shows the 50,001 lines of 10000d6 (680 MB if they were
// all made) by making the few in view.
class ProbabilityLines : public LineSource
{
public:
    explicit ProbabilityLines(std::shared_ptr<const ProbabilityDistribution> distribution);

    size_t GetLineCount() const override { return distribution->LineCount(); }
    wxString GetLine(size_t index) const override;
    // Found once, when first asked: a list asks again whenever it is resized.
    size_t GetWidestLine() const override;

private:
    std::shared_ptr<const ProbabilityDistribution> distribution;
    mutable size_t widest;
    mutable bool widestKnown = false;
};
