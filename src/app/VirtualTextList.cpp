#include "VirtualTextList.h"

#include "ListSelection.h"

#include <algorithm>

VirtualTextList::VirtualTextList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, id, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_THEME | wxHSCROLL)
{
    InsertColumn(0, wxString());
    Bind(wxEVT_SIZE, &VirtualTextList::OnSize, this);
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
    return SelectedItem(*this);
}

void VirtualTextList::SetSelection(long index)
{
    SelectItem(*this, index);
}

wxString VirtualTextList::OnGetItemText(long item, long) const
{
    if (!source || item < 0 || static_cast<size_t>(item) >= source->GetLineCount())
        return wxString();
    return source->GetLine(static_cast<size_t>(item));
}

// The one column is as wide as the widest line (so the list scrolls
// sideways to its end) and never narrower than the list itself.
void VirtualTextList::FitColumn()
{
    int width = 0;
    if (source && source->GetLineCount() > 0)
        GetTextExtent(source->GetLine(source->GetWidestLine()), &width, nullptr);
    const int margin = FromDIP(12);
    SetColumnWidth(0, std::max(width + margin, GetClientSize().GetWidth()));
}

void VirtualTextList::OnSize(wxSizeEvent& event)
{
    event.Skip();
    CallAfter(&VirtualTextList::FitColumn);
}
