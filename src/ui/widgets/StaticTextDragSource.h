#pragma once

#include "ui/widgets/DragSourceControl.h"

#include <wx/stattext.h>

// A label whose left press drags its data object (the roll label's text).
class StaticTextDragSource : public DragSourceControl<wxStaticText>
{
public:
    StaticTextDragSource(wxWindow* parent, wxWindowID id, const wxString& label,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = 0, const wxString& name = wxStaticTextNameStr)
        : DragSourceControl(parent, id, label, pos, size, style, name)
    {
    }
};
