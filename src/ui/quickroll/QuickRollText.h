#pragma once

#include "ui/quickroll/QuickRollPopupControl.h"

#include <wx/stattext.h>

// The QuickRoll window's results of the last click; a right click opens the
// window's menu; roll texts may be dropped on it.
class QuickRollText : public QuickRollPopupControl<wxStaticText>
{
public:
    QuickRollText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name)
        : QuickRollPopupControl(parent, id, label, pos, size, style, name)
    {
    }
};
