#pragma once

#include "core/LineSource.h"

#include <memory>
#include <wx/listctrl.h>

// A list of text lines that asks its line source only for the rows it
// draws, so it shows 10000 lines of thousands of characters (or 50000 that
// are never built all at once) as fast as ten short ones. It looks like a
// single-selection list box: one column as wide as the widest line, no
// header, and a horizontal scroll bar to reach the end of a long line.
class VirtualTextList : public wxListCtrl
{
public:
    VirtualTextList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Shows the source's lines (none without a source). The list keeps the
    // source; after its lines change, call LinesChanged.
    void SetSource(std::shared_ptr<const LineSource> newSource);
    void LinesChanged();

    // The selected line, or -1.
    long GetSelection() const;
    // Selects and shows the line at index; -1 selects none.
    void SetSelection(long index);

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    wxWindow& RowsWindow() const;
    void FitColumn();
    void OnSize(wxSizeEvent& event);

    std::shared_ptr<const LineSource> source;
};
