/*
 * Wraps a data view control around a virtual list model whose rows are only a count, fetching each
 * cell's text through a callback when it is drawn. The control and this class share the model by
 * reference count: the constructor creates and associates it, and the destructor drops its own
 * reference. Rows map to items through the model, with -1 and an invalid item standing for none.
 */
#include "ui/widgets/VirtualRowList.h"

#include <utility>

// Hands the list a cell's text when its row is drawn.
class VirtualRowList::Model : public wxDataViewVirtualListModel
{
public:
    Model(unsigned columns, Cell cell) : wxDataViewVirtualListModel(0), columns(columns), cell(std::move(cell)) {}

    unsigned GetColumnCount() const override { return columns; }
    wxString GetColumnType(unsigned) const override { return "string"; }
    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override
    {
        value = cell(row, column);
    }
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

private:
    unsigned columns;
    Cell cell;
};

VirtualRowList::VirtualRowList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name, unsigned columns, Cell cell)
    : wxDataViewCtrl(parent, id, pos, size, style, wxDefaultValidator, name),
      model(new Model(columns, std::move(cell)))
{
    AssociateModel(model);
}

VirtualRowList::~VirtualRowList()
{
    // AssociateModel takes its own reference, so this release leaves the model to the control.
    model->DecRef();
}

void VirtualRowList::SetRowCount(size_t rows)
{
    // The selection is dropped before Reset because its items may name rows that no longer exist.
    UnselectAll();
    rowCount = rows;
    model->Reset(static_cast<unsigned>(rows));
}

wxDataViewItem VirtualRowList::ItemOfRow(long row) const
{
    if (row < 0 || row >= GetItemCount())
        return wxDataViewItem();
    return model->GetItem(static_cast<unsigned>(row));
}

long VirtualRowList::RowOfItem(const wxDataViewItem& item) const
{
    return item.IsOk() ? static_cast<long>(model->GetRow(item)) : -1;
}

long VirtualRowList::GetSelection() const
{
    return RowOfItem(wxDataViewCtrl::GetSelection());
}

void VirtualRowList::SetSelection(long row)
{
    const wxDataViewItem item = ItemOfRow(row);
    if (item.IsOk())
    {
        Select(item);
        EnsureVisible(item);
    }
    else
    {
        UnselectAll();
    }
}

void VirtualRowList::ShowLine(long row)
{
    const wxDataViewItem item = ItemOfRow(row);
    if (item.IsOk())
        EnsureVisible(item);
}
