#pragma once

#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/string.h>
#include <wx/timer.h>

class CustomDiceFile;
class DicerWindow;
class FolderInstance;
class RegistrySession;

// The application: prepares the dice registry, opens the main window, and at
// the end saves the custom dice and tears the services down.
class DicerApp : public wxApp
{
public:
    DicerApp();
    ~DicerApp() override;

    bool OnInit() override;
    int OnExit() override;

    // The start-up and shutdown sequences themselves, also used by the tests.
    // `arguments` are the command line's, without the program's name: the
    // QuickRoll files to open beside the main window (QuickRollFilesToOpen).
    // When another program runs in this folder, Start hands the files to it
    // and returns nullptr without having read or written anything.
    DicerWindow* Start(const std::vector<wxString>& arguments = {});
    void Finish();

    // After a start that handed its files on: the process's exit status (0
    // when they were handed on); -1 when the program ran itself.
    static int HandOffStatus() { return handOffStatus; }

    // Saves the custom dice to "CustomDice.xml" by the rules of the file the
    // program loaded (one read in part is kept aside first), as every change
    // of the dice and the end of the program do. False when they could not
    // be saved; `warning` as CustomDiceFile::Save.
    static bool SaveCustomDice(wxString* warning = nullptr);

    // No error ends the program: one that escapes a command is shown in a
    // message box and the program goes on.
    void HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const override;
    bool OnExceptionInMainLoop() override;

private:
    // Files another start in this folder handed over: each in a QuickRoll
    // window, then the main window comes to the front.
    void OpenHandedFiles(const std::vector<wxString>& paths);
    // A signal that ends the program: Quit, once no dialog is modal.
    void OnEndTimer(wxTimerEvent& event);

    std::unique_ptr<RegistrySession> session; // from Start to Finish
    std::unique_ptr<CustomDiceFile> customDice; // the same
    std::unique_ptr<FolderInstance> folder;
    wxTimer endTimer;
    bool endPending = false;
    static int handOffStatus;
};
