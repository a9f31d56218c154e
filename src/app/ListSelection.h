#pragma once

#include <wx/listctrl.h>

// The one selected item of a single-selection report list, as a list box
// has it.

// The selected item, or -1.
inline long SelectedItem(const wxListCtrl& list)
{
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// Selects and shows the item at index; -1 selects none.
inline void SelectItem(wxListCtrl& list, long index)
{
    const long selected = SelectedItem(list);
    if (selected >= 0 && selected != index)
        list.SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (index >= 0 && index < list.GetItemCount())
    {
        list.SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list.EnsureVisible(index);
    }
}
