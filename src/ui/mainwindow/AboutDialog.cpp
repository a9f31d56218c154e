/*
 * Builds the modal About box: a picture, the program's name with its version and a short text, and
 * an OK button, stacked in one vertical sizer that sizes the dialog to its content and centres it.
 * Pressing OK ends the modal loop with wxID_OK, which ShowModal then returns to the caller.
 */
#include "ui/mainwindow/AboutDialog.h"
#include "support/Version.h"

#include "resources/AboutPicture.xpm"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
    EVT_BUTTON(wxID_OK, AboutDialog::OnOK)
wxEND_EVENT_TABLE()

AboutDialog::AboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Tessaro", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(aboutpicture_xpm)), 0, wxALIGN_CENTRE);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Tessaro " TESSARO_VERSION "\n"
                                "Dice for the tabletop: any roll, any die.\n"
                                "Written by the Tessaro developers."),
               0, wxALL | wxALIGN_LEFT, 10);
    sizer->Add(CreateButtonSizer(wxOK), 0, wxALL, 10);
    // CreateButtonSizer makes the OK button with the id wxID_OK, so it is found here; without it
    // no tooltip would be set.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetToolTip("Close this dialog (Enter or Escape)");

    SetAutoLayout(true);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    sizer->Fit(this);
    Centre(wxBOTH);
}

void AboutDialog::OnOK(wxCommandEvent&)
{
    EndModal(wxID_OK);
}
