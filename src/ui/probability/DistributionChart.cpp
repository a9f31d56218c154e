/*
 * Draws a distribution table as bars and maps clicks back to its lines. The constructor copies
 * each line's share, finds the largest share before any "beyond" line and trims thin tails off
 * both ends, which fixes the range [firstBar, endBar). Slots and BarExtent turn a line into an x
 * position. OnPaint and LineAt both go through them, so what is drawn and what is hit agree.
 * OnPaint lays out the plot, draws the axes and then the bars over the grid lines. Highlight
 * stores a line and repaints.
 */
#include "ui/probability/DistributionChart.h"

#include <algorithm>
#include <cmath>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/settings.h>

namespace
{
const wxColour kBar(70, 130, 180);
const wxColour kChosen(24, 62, 99);
const wxColour kBeyond(200, 85, 61);
const wxColour kGrid(222, 222, 222);
// Bars lower than this share of the highest are left off the ends of the axis.
constexpr double kVisible = 1e-3;

// 1, 2 or 5 times a power of ten, at least `rough`.
double NiceStep(double rough)
{
    // A zero or negative step, as for a chart whose shares are all zero, falls back to 1 so that
    // the axis loops still advance.
    if (rough <= 0)
        return 1;
    // For rough 0.03 the power is 0.01; 0.01 and 0.02 are too small, so 0.05 is returned. For
    // rough 7 the power is 1; 1, 2 and 5 are too small, so 10 is returned.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}
} // namespace

// beyondLine and highlighted start at LineCount(), which stands for no line. firstBar, endBar and
// largest are set in the body.
DistributionChart::DistributionChart(wxWindow* parent, std::shared_ptr<const DistributionTable> shown)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, "chart"),
      table(std::move(shown)), beyondLine(table->LineCount()), highlighted(table->LineCount())
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const size_t lines = table->LineCount();
    // Only the last line can be the "beyond" line.
    if (lines > 0 && table->IsBeyondLine(lines - 1))
        beyondLine = lines - 1;
    shares.reserve(lines);
    for (size_t line = 0; line < lines; ++line)
    {
        shares.push_back(table->Share(line));
        // The beyond line is left out of largest, so the axis scales to the ordinary bars.
        // heightOf caps a taller beyond bar at the top of the axis.
        if (line < beyondLine)
            largest = std::max(largest, shares.back());
    }
    endBar = beyondLine;
    if (!table->IsText())
    {
        // Text tables keep every result. For totals, bars under a thousandth of the highest are
        // dropped from each end only, so thin lines inside the range keep their slots. When
        // largest is 0, nothing is trimmed.
        while (firstBar < endBar && shares[firstBar] < largest * kVisible)
            ++firstBar;
        while (endBar > firstBar && shares[endBar - 1] < largest * kVisible)
            --endBar;
    }
    Bind(wxEVT_PAINT, &DistributionChart::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &DistributionChart::OnLeftDown, this);
}

void DistributionChart::Highlight(size_t line)
{
    highlighted = line;
    Refresh();
}

// Places along the axis: every total from the first bar's to the last's, or
// every result.
size_t DistributionChart::Slots() const
{
    // Ranges over each slot, gaps included: totals 3, 5 and 7 give 7 − 3 + 1 = 5 slots. Two of
    // those slots stay empty.
    if (endBar == firstBar)
        return 0;
    if (table->IsText())
        return endBar - firstBar;
    return static_cast<size_t>(table->TotalOf(endBar - 1) - table->TotalOf(firstBar)) + 1;
}

DistributionChart::Plot DistributionChart::PlotArea() const
{
    const wxSize size = GetClientSize();
    const int text = GetCharHeight();
    Plot plot;
    // The left margin leaves room for a y label as wide as "0.0000" plus a gap.
    plot.left = GetTextExtent("0.0000").GetWidth() + FromDIP(12);
    plot.top = text / 2 + FromDIP(6);
    // Width and height are kept at least 1, so the divisions by them in the drawing code stay
    // finite in a tiny window.
    plot.width = std::max(1.0, size.GetWidth() - plot.left - FromDIP(12));
    plot.height = std::max(1.0, size.GetHeight() - plot.top - text - FromDIP(10));
    return plot;
}

bool DistributionChart::BarExtent(const Plot& plot, size_t line, double& x, double& width) const
{
    // The "beyond" bar stands apart at the right, with room for its label.
    const bool hasBeyond = beyondLine < table->LineCount();
    // Room is set aside at the right only when there is a beyond line. The ordinary slots share
    // what is left.
    const double beyondRoom = hasBeyond ? GetTextExtent("beyond").GetWidth() + FromDIP(16) : 0;
    const double axisWidth = std::max(1.0, plot.width - beyondRoom);
    const size_t slots = Slots();
    const double slotWidth = slots > 0 ? axisWidth / static_cast<double>(slots) : axisWidth;
    if (line == beyondLine)
    {
        // The beyond bar is as wide as a slot but at least 6 DIP. It never takes more than half
        // its room and is centred in that room.
        width = std::min(beyondRoom / 2, std::max<double>(slotWidth, FromDIP(6)));
        x = plot.left + plot.width - beyondRoom / 2 - width / 2;
        // Without a beyond line, beyondLine equals LineCount(), so this branch reports no bar.
        return hasBeyond;
    }
    width = slotWidth;
    // Lines trimmed off the axis get a width but no bar.
    if (line < firstBar || line >= endBar)
        return false;
    const double slot = table->IsText() ? static_cast<double>(line - firstBar)
                                        : static_cast<double>(table->TotalOf(line) - table->TotalOf(firstBar));
    x = plot.left + slot * width;
    return true;
}

size_t DistributionChart::LineAt(int x) const
{
    const Plot plot = PlotArea();
    const size_t none = table->LineCount();
    double left = 0, width = 0;
    // The beyond bar's hit area is widened by 4 DIP on each side, so a narrow bar is still easy to
    // click.
    if (BarExtent(plot, beyondLine, left, width) && x >= left - FromDIP(4) && x < left + width + FromDIP(4))
        return beyondLine;
    if (!BarExtent(plot, firstBar, left, width))
        return none;
    // first is the slot under the pixel's left edge. Pixels left or right of the axis hit nothing.
    const double first = (x - left) / width;
    if (first < 0 || first >= static_cast<double>(Slots()))
        return none;
    if (table->IsText())
        return firstBar + static_cast<size_t>(first);
    // Of all totals under this pixel, the likeliest.
    const double last = std::max((x + 1 - left) / width, std::floor(first) + 1);
    const int64_t lowest = table->TotalOf(firstBar);
    size_t chosen = none;
    // At 0.25 px per slot, with x − left = 10, first is 40 and last is 44, so totals lowest+40 to
    // lowest+43 compete and the one with the largest share wins. At 20 px per slot, with x − left
    // = 45, last rises to 3, so only slot 2 counts. A slot with no line, a gap, yields none.
    for (size_t line = table->LineAtOrAfter(lowest + static_cast<int64_t>(std::floor(first)));
         line < endBar && static_cast<double>(table->TotalOf(line) - lowest) < last; ++line)
        if (chosen == none || shares[line] > shares[chosen])
            chosen = line;
    return chosen;
}

void DistributionChart::DrawAxes(wxGraphicsContext& gc, const Plot& plot) const
{
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    gc.SetFont(GetFont(), ink);
    // With largest 1/6, the step is NiceStep(0.0417) = 0.05 and yMax = ceil(3.33) × 0.05 = 0.2.
    // The −1e-9 keeps an exact multiple such as 0.2 from rounding up one more step. DrawBars
    // repeats the same sums so bars and grid match.
    const double step = NiceStep(largest / 4);
    const double yMax = std::max(step, std::ceil(largest / step - 1e-9) * step);
    gc.SetPen(wxPen(kGrid));
    // The half-step slack lets rounding in k * step still draw the top grid line.
    for (int k = 0; k * step <= yMax + step / 2; ++k)
    {
        const double y = plot.top + plot.height - k * step / yMax * plot.height;
        gc.StrokeLine(plot.left, y, plot.left + plot.width, y);
        const wxString label = wxString::Format("%g", k * step);
        double w = 0, h = 0;
        gc.GetTextExtent(label, &w, &h);
        gc.DrawText(label, plot.left - w - FromDIP(6), y - h / 2);
    }
    gc.SetPen(wxPen(ink));
    gc.StrokeLine(plot.left, plot.top + plot.height, plot.left + plot.width, plot.top + plot.height);

    // Under the axis: totals at round steps, results where they fit, "beyond".
    const double baseline = plot.top + plot.height + FromDIP(3);
    // Centres a label under a bar at the fixed baseline and returns its width.
    const auto centred = [&](const wxString& label, double centre) {
        double w = 0, h = 0;
        gc.GetTextExtent(label, &w, &h);
        gc.DrawText(label, centre - w / 2, baseline);
        return w;
    };
    double x = 0, width = 0;
    if (table->IsText())
    {
        for (size_t line = firstBar; line < endBar; ++line)
        {
            const wxString label = wxString::FromUTF8(table->Cell(line, DistributionTable::TotalColumn));
            BarExtent(plot, line, x, width);
            // A result's label is drawn only where it fits its bar with 4 DIP to spare, so
            // neighbours never overlap.
            if (GetTextExtent(label).GetWidth() + FromDIP(4) <= width)
                centred(label, x + width / 2);
        }
    }
    else if (endBar > firstBar)
    {
        const int64_t lowest = table->TotalOf(firstBar), highest = table->TotalOf(endBar - 1);
        BarExtent(plot, firstBar, x, width);
        // Labels are spaced for the wider of the two end totals, as either may be the longest,
        // e.g. "-12" against "7".
        const double labelWidth =
            std::max(GetTextExtent(wxString::Format("%lld", static_cast<long long>(highest))).GetWidth(),
                     GetTextExtent(wxString::Format("%lld", static_cast<long long>(lowest))).GetWidth()) +
            FromDIP(10);
        // At 3 px per slot and a 30 px label, NiceStep(10) = 10, so every tenth total is labelled.
        // The division is at least 1, so every is at least 1.
        const int64_t every = static_cast<int64_t>(NiceStep(std::max(1.0, labelWidth / width)));
        // The first label falls on a multiple of every at or below lowest; one below lowest is
        // skipped. Each label sits at the centre of its total's slot.
        for (int64_t total = (lowest / every) * every; total <= highest; total += every)
            if (total >= lowest)
                centred(wxString::Format("%lld", static_cast<long long>(total)),
                        x + (static_cast<double>(total - lowest) + 0.5) * width);
    }
    if (BarExtent(plot, beyondLine, x, width))
        centred("beyond", x + width / 2);
}

void DistributionChart::DrawBars(wxGraphicsContext& gc, const Plot& plot) const
{
    // With no positive share there is no scale, and the yMax sums would divide by zero.
    if (largest <= 0)
        return;
    const double step = NiceStep(largest / 4);
    const double yMax = std::max(step, std::ceil(largest / step - 1e-9) * step);
    const double bottom = plot.top + plot.height;
    const auto heightOf = [&](double share) { return std::min(share, yMax) / yMax * plot.height; };

    wxGraphicsPath bars = gc.CreatePath();
    double x = 0, width = 0;
    // Bars a pixel wide or wider are drawn one per line, all text results included. A 1-unit gap
    // parts bars of 4 or more. Narrower bars fall to the per-pixel branch below.
    if (BarExtent(plot, firstBar, x, width) && (width >= 1 || table->IsText()))
    {
        const double gap = width >= 4 ? 1 : 0;
        for (size_t line = firstBar; line < endBar; ++line)
        {
            BarExtent(plot, line, x, width);
            const double h = heightOf(shares[line]);
            bars.AddRectangle(x + gap / 2, bottom - h, width - gap, h);
        }
    }
    else if (endBar > firstBar)
    {
        // More totals than pixels: the likeliest total of each pixel column.
        std::vector<double> columns(static_cast<size_t>(std::ceil(plot.width)) + 1, 0.0);
        // Each line's share goes to the pixel column its left edge falls in, clamped into the
        // vector, and each column keeps its highest share.
        for (size_t line = firstBar; line < endBar; ++line)
        {
            BarExtent(plot, line, x, width);
            double& column = columns[std::min(columns.size() - 1, static_cast<size_t>(std::max(0.0, x - plot.left)))];
            column = std::max(column, shares[line]);
        }
        for (size_t px = 0; px < columns.size(); ++px)
            if (columns[px] > 0)
                bars.AddRectangle(plot.left + px, bottom - heightOf(columns[px]), 1, heightOf(columns[px]));
    }
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(kBar));
    gc.FillPath(bars);

    // The beyond bar and the highlighted bar are painted over the filled path in their own
    // colours. At least 1 unit wide, they still show among sub-pixel bars.
    const auto drawOne = [&](size_t line, const wxColour& colour) {
        if (!BarExtent(plot, line, x, width))
            return;
        const double h = heightOf(shares[line]);
        gc.SetBrush(wxBrush(colour));
        gc.DrawRectangle(x, bottom - h, std::max(width, 1.0), h);
    };
    // A highlighted beyond bar gets a darker shade of its own colour rather than the chosen
    // colour.
    drawOne(beyondLine, kBeyond);
    if (highlighted < table->LineCount())
        drawOne(highlighted, highlighted == beyondLine ? kBeyond.ChangeLightness(70) : kChosen);
}

void DistributionChart::OnPaint(wxPaintEvent&)
{
    // The buffered DC relies on the wxBG_STYLE_PAINT set in the constructor, so the background is
    // not erased first and repaints do not flicker.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    const Plot plot = PlotArea();
    // The axes come first so that the bars cover the grid lines.
    DrawAxes(*gc, plot);
    DrawBars(*gc, plot);
}

void DistributionChart::OnLeftDown(wxMouseEvent& event)
{
    const size_t line = LineAt(event.GetX());
    if (line < table->LineCount() && onChoose)
        onChoose(line);
    // Skip lets the window's default click handling, such as taking focus, still run.
    event.Skip();
}
