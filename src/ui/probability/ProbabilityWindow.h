#pragma once

#include <cstdint>
#include <memory>
#include <wx/frame.h>

class ProbabilityDistribution;
class VirtualTextList;
class wxPanel;

// A window that lists how likely each total of a roll is, one line per
// total, as the main window's Probability command computed it. The lines are
// made as the list draws them, so the window of 10000d6 opens as fast as the
// one of 2d6. Ctrl+C copies every line, Ctrl+W closes the window; it has no
// menu bar. Each command opens a window of its own, a child of the main
// window that goes with it.
class ProbabilityWindow : public wxFrame
{
public:
    // The most totals (lines) a window lists. The native list keeps some 65
    // bytes and a microsecond of work of its own for every line, however few
    // it draws: a table of a few dice with tens of millions of sides, small
    // as the table is, would take the list minutes and gigabytes. This many
    // open in a second or two; every table of 10000 dice that fits in memory
    // has fewer (10000d34 has 330,001 totals).
    static constexpr int64_t kMaxLines = 2000000;

    // Created hidden; the window keeps the size that gives its list
    // 240 x 240 pixels, which is also the smallest it can be made.
    ProbabilityWindow(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);

    // The lines the window shows and copies.
    void SetDistribution(std::shared_ptr<const ProbabilityDistribution> shown);

    // The lines of the distribution, one per total, lowest total first.
    VirtualTextList* distributionList = nullptr;

    void OnCopy(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

private:
    wxPanel* panel = nullptr;
    std::shared_ptr<const ProbabilityDistribution> distribution;

    wxDECLARE_EVENT_TABLE();
};
