#include "ui/widgets/VirtualTextList.h"

#include <algorithm>

// Hands the list the source's line for a row when the row is drawn.
class VirtualTextList::Model : public wxDataViewVirtualListModel
{
public:
    explicit Model(const VirtualTextList& owner) : wxDataViewVirtualListModel(0), owner(owner) {}

    unsigned GetColumnCount() const override { return 1; }
    wxString GetColumnType(unsigned) const override { return "string"; }
    void GetValueByRow(wxVariant& value, unsigned row, unsigned) const override
    {
        value = owner.GetItemText(static_cast<long>(row));
    }
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

private:
    const VirtualTextList& owner;
};

VirtualTextList::VirtualTextList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxDataViewCtrl(parent, id, pos, size, wxDV_SINGLE | wxDV_NO_HEADER), model(new Model(*this))
{
    AssociateModel(model);
    column = AppendTextColumn(wxString(), 0, wxDATAVIEW_CELL_INERT, size.GetWidth(), wxALIGN_LEFT, 0);
    // Shortening a line of thousands of characters to the column's width
    // costs the text layout many times over; the column is as wide as the
    // widest line anyway.
    column->GetRenderer()->DisableEllipsize();
    Bind(wxEVT_SIZE, &VirtualTextList::OnSize, this);
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &VirtualTextList::OnSelectionChanged, this);
}

VirtualTextList::~VirtualTextList()
{
    model->DecRef();
}

void VirtualTextList::SetSource(std::shared_ptr<const LineSource> newSource)
{
    source = std::move(newSource);
    LinesChanged();
}

void VirtualTextList::LinesChanged()
{
    selectingInCode = true;
    UnselectAll();
    model->Reset(static_cast<unsigned>(GetItemCount()));
    selectingInCode = false;
    FitColumn();
    Refresh();
}

long VirtualTextList::GetItemCount() const
{
    return source ? static_cast<long>(source->GetLineCount()) : 0;
}

wxString VirtualTextList::GetItemText(long index) const
{
    if (index < 0 || index >= GetItemCount())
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
    rect = GetItemRect(model->GetItem(static_cast<unsigned>(index)), column);
    return !rect.IsEmpty();
}

long VirtualTextList::RowAt(const wxPoint& point) const
{
    wxDataViewItem item;
    wxDataViewColumn* hitColumn = nullptr;
    HitTest(point, item, hitColumn);
    return item.IsOk() ? static_cast<long>(model->GetRow(item)) : -1;
}

long VirtualTextList::GetSelection() const
{
    const wxDataViewItem item = wxDataViewCtrl::GetSelection();
    return item.IsOk() ? static_cast<long>(model->GetRow(item)) : -1;
}

void VirtualTextList::SetSelection(long index)
{
    selectingInCode = true;
    if (index >= 0 && index < GetItemCount())
    {
        const wxDataViewItem item = model->GetItem(static_cast<unsigned>(index));
        Select(item);
        EnsureVisible(item);
    }
    else
    {
        UnselectAll();
    }
    selectingInCode = false;
}

void VirtualTextList::ShowLine(long index)
{
    if (index >= 0 && index < GetItemCount())
        EnsureVisible(model->GetItem(static_cast<unsigned>(index)));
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
