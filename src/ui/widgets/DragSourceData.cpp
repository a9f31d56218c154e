#include "ui/widgets/DragSourceData.h"

#include "ui/widgets/StaticTextDataObject.h"

#include <wx/dnd.h>

DragSourceData::~DragSourceData()
{
    Set(nullptr, false);
}

void DragSourceData::Set(StaticTextDataObject* data, bool owned)
{
    if (ownsData && dataObject && dataObject != data)
        delete dataObject;
    dataObject = data;
    ownsData = owned;
}

void RunTextDrag(StaticTextDataObject* data, wxWindow* window)
{
    if (!data)
        return;
    wxDropSource source(*data, window);
    source.DoDragDrop(wxDrag_AllowMove);
}
