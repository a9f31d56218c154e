/*
 * Supplies the label's current text to a drag on demand and refuses incoming data; with no label
 * it offers an empty text.
 */
#include "ui/widgets/StaticTextDataObject.h"

#include "ui/widgets/StaticTextDragSource.h"

StaticTextDataObject::StaticTextDataObject(StaticTextDragSource* labelSource)
    : wxTextDataObject(wxString()), source(labelSource)
{
}

size_t StaticTextDataObject::GetTextLength() const
{
    // The extra one counts a terminating null, as the base class does.
    return GetText().length() + 1;
}

wxString StaticTextDataObject::GetText() const
{
    return source ? source->GetLabel() : wxString();
}

bool StaticTextDataObject::SetData(size_t, const void*)
{
    return false;
}

bool StaticTextDataObject::SetData(const wxDataFormat&, size_t, const void*)
{
    return false;
}
