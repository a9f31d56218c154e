/*
 * Holds the Roll command's result lines as UTF-8 strings in a virtual, headerless report list, so
 * the control asks for text only for the rows it draws, through OnGetItemText. SetLines replaces
 * the whole set, notes the longest line, sets the item count and fits the single column to that
 * line; a resize refits the column once the size event has been handled.
 */
#include "ResultsList.h"

#include <algorithm>

ResultsList::ResultsList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, id, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_THEME | wxHSCROLL)
{
    InsertColumn(0, wxString());
    Bind(wxEVT_SIZE, &ResultsList::OnSize, this);
}

void ResultsList::SetLines(std::vector<std::string> newLines)
{
    // Clears the selection while the old count still applies, so it cannot point into the new
    // lines.
    SetSelection(-1);
    lines = std::move(newLines);
    widest = 0;
    // Widest is by byte count, not drawn width; ties keep the first line, and an empty set leaves
    // 0, which FitColumn guards.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].size() > lines[widest].size())
            widest = i;
    SetItemCount(static_cast<long>(lines.size()));
    FitColumn();
    Refresh();
}

void ResultsList::Clear()
{
    SetLines({});
}

std::vector<std::string> ResultsList::TakeLines()
{
    std::vector<std::string> taken;
    // The swap leaves lines empty, and SetLines then resets the count and the column.
    taken.swap(lines);
    SetLines({});
    return taken;
}

wxString ResultsList::GetLine(size_t index) const
{
    // An index past the end gives an empty text.
    if (index >= lines.size())
        return wxString();
    return wxString::FromUTF8(lines[index].data(), lines[index].size());
}

long ResultsList::GetSelection() const
{
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void ResultsList::SetSelection(long index)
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

wxString ResultsList::OnGetItemText(long item, long) const
{
    return GetLine(static_cast<size_t>(item));
}

// The one column is as wide as the widest line (so the list scrolls
// sideways to it) and never narrower than the list itself.
void ResultsList::FitColumn()
{
    int width = 0;
    if (!lines.empty())
        GetTextExtent(GetLine(widest), &width, nullptr);
    const int margin = FromDIP(12);
    SetColumnWidth(0, std::max(width + margin, GetClientSize().GetWidth()));
}

void ResultsList::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Deferred because the new client size is in place only after this event has been processed.
    CallAfter(&ResultsList::FitColumn);
}
