#include "ui/widgets/VirtualTextList.h"

#include <algorithm>

VirtualTextList::VirtualTextList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : VirtualRowList(parent, id, pos, size, wxDV_SINGLE | wxDV_NO_HEADER, wxDataViewCtrlNameStr, 1,
                     [this](size_t row, unsigned) { return GetItemText(static_cast<long>(row)); })
{
    column = AppendTextColumn(wxString(), 0, wxDATAVIEW_CELL_INERT, size.GetWidth(), wxALIGN_LEFT, 0);
    // Shortening a line of thousands of characters to the column's width
    // costs the text layout many times over; the column is as wide as the
    // widest line anyway.
    column->GetRenderer()->DisableEllipsize();
    Bind(wxEVT_SIZE, &VirtualTextList::OnSize, this);
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &VirtualTextList::OnSelectionChanged, this);
}

VirtualTextList::~VirtualTextList() = default;

void VirtualTextList::SetSource(std::shared_ptr<const LineSource> newSource)
{
    source = std::move(newSource);
    LinesChanged();
}

void VirtualTextList::LinesChanged()
{
    selectingInCode = true;
    SetRowCount(source ? source->GetLineCount() : 0);
    selectingInCode = false;
    FitColumn();
    Refresh();
}

// The source as it is now: between a change of its lines and LinesChanged
// the list may still ask for a row it no longer has.
wxString VirtualTextList::GetItemText(long index) const
{
    if (!source || index < 0 || static_cast<size_t>(index) >= source->GetLineCount())
        return wxString();
    return source->GetLine(static_cast<size_t>(index));
}

int VirtualTextList::GetColumnWidth() const
{
    return column->GetWidth();
}

bool VirtualTextList::GetRowRect(long index, wxRect& rect) const
{
    if (index < 0 || index >= GetItemCount())
        return false;
    rect = GetItemRect(ItemOfRow(index), column);
    return !rect.IsEmpty();
}

long VirtualTextList::RowAt(const wxPoint& point) const
{
    wxDataViewItem item;
    wxDataViewColumn* hitColumn = nullptr;
    HitTest(point, item, hitColumn);
    return RowOfItem(item);
}

void VirtualTextList::SetSelection(long index)
{
    selectingInCode = true;
    VirtualRowList::SetSelection(index);
    selectingInCode = false;
}

// A list box tells its window which line the user chose; so does this list.
void VirtualTextList::OnSelectionChanged(wxDataViewEvent&)
{
    const long selected = GetSelection();
    if (selectingInCode || selected < 0)
        return;
    wxCommandEvent chosen(wxEVT_LISTBOX, GetId());
    chosen.SetEventObject(this);
    chosen.SetInt(static_cast<int>(selected));
    chosen.SetString(GetItemText(selected));
    chosen.SetExtraLong(1);
    ProcessWindowEvent(chosen);
}

// The one column is as wide as the widest line (so the list scrolls
// sideways to its end) and never narrower than the list itself.
void VirtualTextList::FitColumn()
{
    int width = 0;
    if (GetItemCount() > 0)
        GetTextExtent(source->GetLine(source->GetWidestLine()), &width, nullptr);
    const int margin = FromDIP(12);
    column->SetWidth(std::max(width + margin, GetClientSize().GetWidth()));
}

void VirtualTextList::OnSize(wxSizeEvent& event)
{
    event.Skip();
    CallAfter(&VirtualTextList::FitColumn);
}
