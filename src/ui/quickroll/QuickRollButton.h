#pragma once

#include "ui/quickroll/QuickRollPopupControl.h"

#include <wx/button.h>

// The QuickRoll window's one button: a click rolls every roll; a right click
// opens the window's menu; roll texts may be dropped on it.
class QuickRollButton : public QuickRollPopupControl<wxButton>
{
public:
    QuickRollButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                    long style, const wxValidator& validator, const wxString& name)
        : QuickRollPopupControl(parent, id, label, pos, size, style, validator, name)
    {
    }
};
