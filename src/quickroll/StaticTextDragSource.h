#pragma once

#include "DragSourceData.h"

#include <wx/stattext.h>

// A label that starts a drag of its data object on a left press.
class StaticTextDragSource : public wxStaticText
{
public:
    StaticTextDragSource(wxWindow* parent, wxWindowID id, const wxString& label,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = 0, const wxString& name = wxStaticTextNameStr);

    void SetDataObject(StaticTextDataObject* data, bool owned) { data_.Set(data, owned); }
    StaticTextDataObject* GetDataObject() const { return data_.Get(); }

private:
    void OnLeftDown(wxMouseEvent& event);

    DragSourceData data_;

    wxDECLARE_EVENT_TABLE();
};
