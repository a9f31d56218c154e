#pragma once

#include "core/text/LineSource.h"

#include <memory>
#include <wx/dataview.h>

// A list of text lines that asks its line source only for the rows it
// draws, so it shows 10000 lines of thousands of characters (or 50000 that
// are never built all at once) without building a row per line. It is the
// toolkit's native list underneath, so it looks, scrolls and reads out to
// assistive tools like the program's list boxes: one column as wide as the
// widest line, no header, a horizontal scroll bar to reach the end of a long
// line, single selection. Like a list box, it sends wxEVT_LISTBOX with the
// selected index when the user selects a line; selecting in code sends none.
class VirtualTextList : public wxDataViewCtrl
{
public:
    VirtualTextList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~VirtualTextList() override;

    // Shows the source's lines (none without a source). The list keeps the
    // source; after its lines change, call LinesChanged.
    void SetSource(std::shared_ptr<const LineSource> newSource);
    void LinesChanged();

    long GetItemCount() const;
    wxString GetItemText(long index) const;
    int GetColumnWidth() const;
    // The row's rectangle in the list's client coordinates; false when the
    // row is not in the list.
    bool GetRowRect(long index, wxRect& rect) const;
    // The row at a point in client coordinates, or -1.
    long RowAt(const wxPoint& point) const;

    // The selected line, or -1.
    long GetSelection() const;
    // Selects and shows the line at index; -1 selects none.
    void SetSelection(long index);
    // Scrolls the line at index into view without selecting it.
    void ShowLine(long index);

private:
    class Model;

    void FitColumn();
    void OnSize(wxSizeEvent& event);
    void OnSelectionChanged(wxDataViewEvent& event);

    std::shared_ptr<const LineSource> source;
    Model* model;
    wxDataViewColumn* column;
    bool selectingInCode = false;
};
