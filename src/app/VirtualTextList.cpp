#include "VirtualTextList.h"

#include <algorithm>
#include <gtk/gtk.h>

VirtualTextList::VirtualTextList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, id, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_THEME | wxHSCROLL)
{
    InsertColumn(0, wxString());
    Bind(wxEVT_SIZE, &VirtualTextList::OnSize, this);

    // Classic scroll bars. The list keeps room for its vertical bar beside
    // the rows, which an overlay bar leaves empty; and an overlay bar fades in
    // over the rows when the list scrolls, redrawing them on every frame of
    // it: with lines of thousands of characters a redraw takes tens of
    // milliseconds, and the first sideways scroll a second.
    if (GtkWidget* widget = GetHandle(); widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}

void VirtualTextList::SetSource(std::shared_ptr<const LineSource> newSource)
{
    source = std::move(newSource);
    LinesChanged();
}

void VirtualTextList::LinesChanged()
{
    SetItemCount(source ? static_cast<long>(source->GetLineCount()) : 0);
    FitColumn();
    Refresh();
}

long VirtualTextList::GetSelection() const
{
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void VirtualTextList::SetSelection(long index)
{
    const long selected = GetSelection();
    if (selected >= 0 && selected != index)
        SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (index >= 0 && index < GetItemCount())
    {
        SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(index);
    }
}

wxString VirtualTextList::OnGetItemText(long item, long) const
{
    if (!source || item < 0 || static_cast<size_t>(item) >= source->GetLineCount())
        return wxString();
    return source->GetLine(static_cast<size_t>(item));
}

// The one column is as wide as the widest line (so the list scrolls
// sideways to its end) and never narrower than the rows' visible width,
// which a vertical scroll bar takes part of: a column wider than that would
// make short lines scroll sideways.
void VirtualTextList::FitColumn()
{
    int width = 0;
    if (source && source->GetLineCount() > 0)
        GetTextExtent(source->GetLine(source->GetWidestLine()), &width, nullptr);
    const int margin = FromDIP(12);
    SetColumnWidth(0, std::max(width + margin, RowsWindow().GetClientSize().GetWidth()));
}

// The window the rows are drawn in, inside the list's border: the list's one
// child, since the list has no header.
wxWindow& VirtualTextList::RowsWindow() const
{
    return *GetChildren().front();
}

void VirtualTextList::OnSize(wxSizeEvent& event)
{
    event.Skip();
    CallAfter(&VirtualTextList::FitColumn);
}
