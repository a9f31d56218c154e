#pragma once

#include <wx/dialog.h>

// Names the program and its version, under a picture of dice.
class AboutDialog : public wxDialog
{
public:
    explicit AboutDialog(wxWindow* parent);

private:
    void OnOK(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
