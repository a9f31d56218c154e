// QuickRollWindow: saving its rolls to a QuickRoll file and opening one in
// a new window, and keeping unsaved rolls when the window closes.

#include "ui/quickroll/QuickRollWindow.h"

#include "core/quickroll/QuickRollFile.h"
#include "core/quickroll/UnsavedQuickRolls.h"

#include <cstdio>
#include <utility>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

bool QuickRollWindow::SaveFile(const wxString& path) const
{
    // Writes the rolls only; the window's path and saved state are left to the caller, as
    // SaveWithDialog marks them after a good save.
    return QuickRollFile::Save(path, rolls);
}

void QuickRollWindow::LoadFile(const wxString& path)
{
    wxBusyCursor busy;
    QuickRollFile::Load(path, rolls);
    // The loaded rolls become the saved state, so HasUnsavedChanges is false right after loading.
    document.MarkKept(rolls, path);
    UpdateDisplay();
}

void QuickRollWindow::TakeFile(QuickRollSet&& fileRolls, const wxString& path)
{
    // The file's rolls replace the window's whole set, the roll the constructor held included.
    rolls = std::move(fileRolls);
    document.MarkKept(rolls, path);
    UpdateDisplay();
}

void QuickRollWindow::OnSave(wxCommandEvent&)
{
    SaveWithDialog();
}

bool QuickRollWindow::SaveWithDialog()
{
    // The window's own file is offered, where it has one.
    const wxFileName own(GetFilePath());
    // With no file of its own the dialog opens in the toolkit's default folder, and the suggested
    // name is empty too.
    wxFileDialog dialog(this, "Save QuickRoll Window", GetFilePath().empty() ? wxString() : own.GetPath(),
                        own.GetFullName(), "QuickRoll Files (*.qr)|*.qr", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Cancel or an empty path saves nothing and returns false, which MayClose takes as the window
    // staying open.
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return false;
    wxString path = dialog.GetPath();
    // A name typed without the extension gets it, e.g. "party" becomes "party.qr".
    if (!path.EndsWith(".qr"))
    {
        path += ".qr";
        // The dialog asked about the name as typed, not about this one.
        if (wxFileName::Exists(path) &&
            wxMessageBox(wxString::Format("\"%s\" already exists.\nDo you want to replace it?", path),
                         "Save QuickRoll Window", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
            return false;
    }
    // On a failed write the document keeps its old path and changed state, so the window still
    // counts as unsaved.
    if (!SaveFile(path))
    {
        wxMessageBox(wxString::Format("The rolls could not be saved to \"%s\".", path), "Save QuickRoll Window",
                     wxOK | wxICON_ERROR, this);
        return false;
    }
    document.MarkKept(rolls, path);
    return true;
}

bool QuickRollWindow::MayClose()
{
    // A window with nothing to lose closes without a question.
    if (!HasUnsavedChanges())
        return true;
    // Shown first, so that the question is plainly about this window.
    Raise();
    // A window with no file is named by its rolls' summary, or "QuickRoll" when it has none; one
    // with a file by that file's name, as in the changes to "party.qr".
    const wxString what = GetFilePath().empty()
                              ? "the rolls of the QuickRoll window \"" + (rolls.empty() ? wxString("QuickRoll") : GetSummary()) + "\""
                              : "the changes to \"" + wxFileName(GetFilePath()).GetFullName() + "\"";
    wxMessageDialog question(this, "Save " + what + " before closing?", "Close QuickRoll Window",
                             wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    question.SetExtendedMessage("Rolls, names or counts changed since the window was opened or last saved. If you "
                                "don't save, the changes are lost.");
    question.SetYesNoCancelLabels("&Save", "Do&n't Save", "&Cancel");
    // Save makes closing wait on the save dialog's result; Cancel, or the dialog closed any other
    // way, falls to default and keeps the window open.
    switch (question.ShowModal())
    {
    case wxID_YES:
        return SaveWithDialog();
    case wxID_NO:
        return true;
    default:
        return false;
    }
}

void QuickRollWindow::KeepChangesAside(const wxString& folder)
{
    if (!HasUnsavedChanges())
        return;
    // An empty path back from Keep means the rolls were not written.
    if (UnsavedQuickRolls::Keep(folder, rolls).empty())
        std::fprintf(stderr, "tessaro: the unsaved rolls of the QuickRoll window \"%s\" could not be kept in %s\n",
                     static_cast<const char*>(GetSummary().utf8_str()), static_cast<const char*>(folder.utf8_str()));
    // Closed without a question either way: nobody is there to answer.
    document.MarkKept(rolls, GetFilePath());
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
    // A file OpenQuickRollWindow refuses is thrown on to this function's caller.
    OpenQuickRollWindow(dialog.GetPath());
}

QuickRollWindow* OpenQuickRollWindow(const wxString& path)
{
    QuickRollSet rolls;
    {
        // The busy cursor lasts only while the file is read and ends before the window is built.
        wxBusyCursor busy;
        // A file that cannot be read as rolls is refused before any window.
        QuickRollFile::Open(path, rolls);
    }
    // The roll the constructor takes is replaced at once by the file's rolls in TakeFile, before
    // the window shows.
    QuickRollWindow* window = new QuickRollWindow(DiceRoll(), wxDefaultPosition, wxDefaultSize);
    window->TakeFile(std::move(rolls), path);
    window->Show();
    return window;
}

namespace
{
std::vector<QuickRollWindow*> OpenQuickRollWindows()
{
    std::vector<QuickRollWindow*> windows;
    // Windows already being deleted are left out, so a window that has closed is neither asked nor
    // kept.
    for (wxWindow* window : wxTopLevelWindows)
        if (QuickRollWindow* quickRoll = dynamic_cast<QuickRollWindow*>(window))
            if (!quickRoll->IsBeingDeleted())
                windows.push_back(quickRoll);
    return windows;
}
} // namespace

bool MayCloseQuickRollWindows()
{
    // Windows are asked in wxTopLevelWindows order; the first that stays open stops the rest from
    // being asked, and those already saved stay saved.
    for (QuickRollWindow* quickRoll : OpenQuickRollWindows())
        if (!quickRoll->MayClose())
            return false;
    return true;
}

void KeepUnsavedQuickRollWindows(const wxString& folder)
{
    // Every window is tried; one whose rolls could not be written only prints to standard error,
    // and the next still goes.
    for (QuickRollWindow* quickRoll : OpenQuickRollWindows())
        quickRoll->KeepChangesAside(folder);
}

void NameKeptQuickRollFiles(wxWindow* parent, const wxString& folder)
{
    const std::vector<wxString> kept = UnsavedQuickRolls::TakeNoted(folder);
    // An empty list shows no message.
    if (!kept.empty())
        wxMessageBox(UnsavedQuickRolls::Message(folder, kept), "Unsaved QuickRoll Windows",
                     wxOK | wxICON_INFORMATION, parent);
}
