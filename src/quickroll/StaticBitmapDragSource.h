#pragma once

#include "DragSourceData.h"

#include <wx/statbmp.h>

// A picture that starts a drag of its data object on a left press.
class StaticBitmapDragSource : public wxStaticBitmap
{
public:
    StaticBitmapDragSource(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = 0, const wxString& name = wxStaticBitmapNameStr);

    void SetDataObject(StaticTextDataObject* data, bool owned) { data_.Set(data, owned); }
    StaticTextDataObject* GetDataObject() const { return data_.Get(); }

private:
    void OnLeftDown(wxMouseEvent& event);

    DragSourceData data_;

    wxDECLARE_EVENT_TABLE();
};
