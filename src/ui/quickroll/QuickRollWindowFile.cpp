// QuickRollWindow: saving its rolls to a QuickRoll file and opening one in
// a new window.

#include "ui/quickroll/QuickRollWindow.h"

#include "core/quickroll/QuickRollFile.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

bool QuickRollWindow::SaveFile(const wxString& path) const
{
    return QuickRollFile::Save(path, rolls);
}

void QuickRollWindow::LoadFile(const wxString& path)
{
    wxBusyCursor busy;
    QuickRollFile::Load(path, rolls);
    UpdateDisplay();
}

void QuickRollWindow::OnSave(wxCommandEvent&)
{
    wxFileDialog dialog(this, "Save QuickRoll Window", wxString(), wxString(), "QuickRoll Files (*.qr)|*.qr",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    wxString path = dialog.GetPath();
    if (!path.EndsWith(".qr"))
    {
        path += ".qr";
        // The dialog asked about the name as typed, not about this one.
        if (wxFileName::Exists(path) &&
            wxMessageBox(wxString::Format("\"%s\" already exists.\nDo you want to replace it?", path),
                         "Save QuickRoll Window", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
            return;
    }
    if (!SaveFile(path))
        wxMessageBox(wxString::Format("The rolls could not be saved to \"%s\".", path), "Save QuickRoll Window",
                     wxOK | wxICON_ERROR, this);
}

void QuickRollWindow::OnOpen(wxCommandEvent&)
{
    OpenQuickRollFile(this);
}

void OpenQuickRollFile(wxWindow* parent)
{
    wxFileDialog dialog(parent, "Open QuickRoll Window", wxString(), wxString(),
                        "QuickRoll Files (*.qr)|*.qr|All Files|*.*", wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    OpenQuickRollWindow(dialog.GetPath());
}

QuickRollWindow* OpenQuickRollWindow(const wxString& path)
{
    QuickRollWindow* window = new QuickRollWindow(DiceRoll(), wxDefaultPosition, wxDefaultSize);
    try
    {
        window->LoadFile(path);
    }
    catch (...)
    {
        // A window nobody sees would keep the program running.
        window->Destroy();
        throw;
    }
    window->Show();
    return window;
}
