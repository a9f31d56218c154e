/*
 * Two static controls, a label and a picture, that each start a text drag on a left press. Each
 * keeps its data object in a DragSourceData member filled through SetDataObject, and passes the
 * object it holds to RunTextDrag, with itself as the drag's window.
 */
#include "StaticBitmapDragSource.h"
#include "StaticTextDragSource.h"

wxBEGIN_EVENT_TABLE(StaticTextDragSource, wxStaticText)
    EVT_LEFT_DOWN(StaticTextDragSource::OnLeftDown)
wxEND_EVENT_TABLE()

StaticTextDragSource::StaticTextDragSource(wxWindow* parent, wxWindowID id, const wxString& label,
                                           const wxPoint& pos, const wxSize& size, long style,
                                           const wxString& name)
    : wxStaticText(parent, id, label, pos, size, style, name)
{
}

// The press is not passed on: on these controls it only ever starts a drag.
void StaticTextDragSource::OnLeftDown(wxMouseEvent&)
{
    RunTextDrag(data_.Get(), this);
}

wxBEGIN_EVENT_TABLE(StaticBitmapDragSource, wxStaticBitmap)
    EVT_LEFT_DOWN(StaticBitmapDragSource::OnLeftDown)
wxEND_EVENT_TABLE()

StaticBitmapDragSource::StaticBitmapDragSource(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                               const wxPoint& pos, const wxSize& size, long style,
                                               const wxString& name)
    : wxStaticBitmap(parent, id, bitmap, pos, size, style, name)
{
}

// This handler does not call Skip either, so the picture also keeps the press to itself.
void StaticBitmapDragSource::OnLeftDown(wxMouseEvent&)
{
    RunTextDrag(data_.Get(), this);
}
