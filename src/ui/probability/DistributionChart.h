#pragma once

#include "core/probability/DistributionTable.h"

#include <functional>
#include <memory>
#include <vector>
#include <wx/window.h>

class wxGraphicsContext;

// A bar chart of a distribution's probabilities, drawn with the toolkit's
// own graphics: one bar per total, placed along the totals so that gaps show
// (totals no outcome gives), or one per result of a text roll, and the
// "beyond" outcomes apart at the right in a colour of their own. The axis
// runs over the totals whose bars are at least a thousandth as high as the
// highest: tails too thin to see (an exploding die's, up to hundreds) would
// only squeeze the rest. Where there are more totals than pixels, each column
// of pixels shows the likeliest of its totals. A click on a bar chooses its
// line; the chosen line's bar is drawn darker.
class DistributionChart : public wxWindow
{
public:
    DistributionChart(wxWindow* parent, std::shared_ptr<const DistributionTable> table);

    // Called with the line of a bar the user clicks.
    void SetOnChoose(std::function<void(size_t line)> choose) { onChoose = std::move(choose); }
    // Marks the bar of a line (LineCount() or more: none).
    void Highlight(size_t line);

    // The line whose bar is drawn at x in the window, or the table's
    // LineCount() when there is none.
    size_t LineAt(int x) const;

private:
    struct Plot
    {
        double left, top, width, height;
    };
    Plot PlotArea() const;
    // The horizontal extent of line i's bar in the plot (for many totals
    // per pixel, a bar may be narrower than a pixel); false for a line
    // without a bar.
    bool BarExtent(const Plot& plot, size_t line, double& x, double& width) const;
    size_t Slots() const;
    void DrawAxes(wxGraphicsContext& gc, const Plot& plot) const;
    void DrawBars(wxGraphicsContext& gc, const Plot& plot) const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    std::shared_ptr<const DistributionTable> table;
    std::vector<double> shares; // each line's probability
    double largest = 0;         // the largest of them
    // The lines with bars along the axis, [firstBar, endBar); the beyond
    // line, or LineCount() when there is none.
    size_t firstBar = 0;
    size_t endBar = 0;
    size_t beyondLine;
    size_t highlighted;
    std::function<void(size_t)> onChoose;
};
