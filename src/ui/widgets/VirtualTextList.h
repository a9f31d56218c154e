#pragma once

#include "core/text/LineSource.h"
#include "ui/widgets/VirtualRowList.h"

#include <memory>

// A list of text lines that asks its line source only for the rows it
// draws, so it shows 10000 lines of thousands of characters (or 50000 that
// are never built all at once) without building a row per line. It is a
// VirtualRowList, so it looks, scrolls and reads out to assistive tools like
// the program's list boxes: one column as wide as the
// widest line, no header, a horizontal scroll bar to reach the end of a long
// line, single selection. Like a list box, it sends wxEVT_LISTBOX with the
// selected index when the user selects a line; selecting in code sends none.
class VirtualTextList : public VirtualRowList
{
public:
    VirtualTextList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~VirtualTextList() override;

    // Shows the source's lines (none without a source). The list keeps the
    // source; after its lines change, call LinesChanged.
    void SetSource(std::shared_ptr<const LineSource> newSource);
    void LinesChanged();

    wxString GetItemText(long index) const;
    int GetColumnWidth() const;
    // The row's rectangle in the list's client coordinates; false when the
    // row is not in the list.
    bool GetRowRect(long index, wxRect& rect) const;
    // The row at a point in client coordinates, or -1.
    long RowAt(const wxPoint& point) const;

    // Selects and shows the line at index; -1 selects none. Sends no event.
    void SetSelection(long index);

private:
    void FitColumn();
    void OnSize(wxSizeEvent& event);
    void OnSelectionChanged(wxDataViewEvent& event);

    std::shared_ptr<const LineSource> source;
    wxDataViewColumn* column;
    bool selectingInCode = false;
};
