#pragma once

#include <cstddef>
#include <functional>
#include <wx/dataview.h>

// Every large list of the program: the toolkit's native list over one model
// that asks for a cell's text only when its row is drawn, so a list of
// 50,000 lines of thousands of characters opens at once and nothing is made
// for rows never seen. Being the native list, it reads out to assistive
// tools. The plain text lists (VirtualTextList) and the distribution's table
// (DistributionList) are both one of these; they differ only in their
// columns and in where a cell's text comes from.
class VirtualRowList : public wxDataViewCtrl
{
public:
    // The text of a cell, for a row below the count last given to
    // SetRowCount.
    using Cell = std::function<wxString(size_t row, unsigned column)>;

    VirtualRowList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name, unsigned columns, Cell cell);
    ~VirtualRowList() override;

    long GetItemCount() const { return static_cast<long>(rowCount); }

    // The selected row, or -1.
    long GetSelection() const;
    // Selects the row and scrolls it into view; -1, or any row not in the
    // list, selects none.
    void SetSelection(long row);
    // Scrolls the row into view without selecting it.
    void ShowLine(long row);

protected:
    // The list now has `rows` rows, every one to be asked for anew; the
    // selection goes.
    void SetRowCount(size_t rows);
    // The row's item; not IsOk() for a row not in the list.
    wxDataViewItem ItemOfRow(long row) const;
    // The item's row, or -1.
    long RowOfItem(const wxDataViewItem& item) const;

private:
    class Model;

    Model* model;
    size_t rowCount = 0;
};
