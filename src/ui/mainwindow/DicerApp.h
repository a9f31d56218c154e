#pragma once

#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/string.h>

class DicerWindow;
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
    DicerWindow* Start(const std::vector<wxString>& arguments = {});
    void Finish();

    // No error ends the program: one that escapes a command is shown in a
    // message box and the program goes on.
    void HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const override;
    bool OnExceptionInMainLoop() override;

private:
    std::unique_ptr<RegistrySession> session; // from Start to Finish
};
