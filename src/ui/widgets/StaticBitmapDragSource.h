#pragma once

#include "ui/widgets/DragSourceControl.h"

#include <wx/statbmp.h>

// A picture whose left press drags its data object (the roll label's text).
class StaticBitmapDragSource : public DragSourceControl<wxStaticBitmap>
{
public:
    StaticBitmapDragSource(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = 0, const wxString& name = wxStaticBitmapNameStr)
        : DragSourceControl(parent, id, bitmap, pos, size, style, name)
    {
    }
};
