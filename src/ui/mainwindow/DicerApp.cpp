#include "ui/mainwindow/DicerApp.h"
#include "ui/widgets/ErrorReport.h"
#include "support/Version.h"

#include "ui/mainwindow/DicerWindow.h"
#include "ui/mainwindow/EndSignals.h"
#include "ui/mainwindow/FolderInstance.h"
#include "ui/widgets/TopLevelWindows.h"
#include "core/cli/CommandLineFiles.h"
#include "core/customdicefile/CustomDiceFile.h"
#include "core/dice/CustomDiceManager.h"
#include "core/dice/RegistrySession.h"
#include "ui/quickroll/QuickRollWindow.h"
#include "resources/SmallDie.xpm"
#include "support/CleanupTask.h"
#include "support/CommonSingletonManager.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <new>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

int DicerApp::handOffStatus = -1;

DicerApp::DicerApp()
{
    endTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &DicerApp::OnEndTimer, this, endTimer.GetId());
}

DicerApp::~DicerApp() = default;

bool DicerApp::OnInit()
{
    // The toolkit has taken its own options out of argv by now.
    std::vector<wxString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    // A start that handed its files to the folder's program ends here.
    return Start(arguments) != nullptr;
}

int DicerApp::OnExit()
{
    Finish();
    return 0;
}


DicerWindow* DicerApp::Start(const std::vector<wxString>& arguments)
{
    const std::vector<wxString> files = QuickRollFilesToOpen(arguments, std::cerr);
    folder = std::make_unique<FolderInstance>();
    const bool first = folder->Claim([this](const std::vector<wxString>& paths) {
        // Out of the socket's own callback: opening a file may show a message.
        CallAfter([this, paths] { OpenHandedFiles(paths); });
    });
    if (!first)
    {
        handOffStatus = folder->HandOff(files, std::cerr) ? 0 : 1;
        folder.reset();
        return nullptr;
    }
    handOffStatus = -1;

    session = std::make_unique<RegistrySession>();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    CustomDiceManager& registry = CustomDiceManager::Get();
    customDice = std::make_unique<CustomDiceFile>();
    if (!customDice->Load(registry, "CustomDice.xml"))
        registry.CreateDefaults();

    DicerWindow* window = new DicerWindow("Tessaro " TESSARO_VERSION, wxPoint(50, 50), wxSize(450, 340));
    window->SetIcon(wxIcon(smalldie_xpm));
    window->Show(true);
    SetTopWindow(window);
    if (customDice->ReadInPart())
        wxMessageBox("Some of what \"CustomDice.xml\" holds could not be read, and the custom dice do not have it. "
                     "Before the custom dice are next saved, the file as it is now will be kept as \"" +
                         wxFileName(customDice->PartlyReadCopyName()).GetFullName() + "\".",
                     "Custom Dice", wxOK | wxICON_WARNING, window);

    NameKeptQuickRollFiles(window, wxGetCwd());

    // Each file in a window of its own, as if opened with Open QuickRoll; a
    // file that cannot be read opens no window, and a message says why.
    for (const wxString& path : files)
    {
        try
        {
            OpenQuickRollWindow(path);
        }
        catch (const std::exception&)
        {
            ReportCurrentError(window);
        }
    }
    CatchEndSignals();
    endPending = false;
    endTimer.Start(100);
    return window;
}

bool DicerApp::SaveCustomDice(wxString* warning)
{
    // A window made without the program's start (a benchmark's) has no file
    // loaded: it saves as a first run would.
    DicerApp* app = dynamic_cast<DicerApp*>(wxTheApp);
    CustomDiceFile unloaded;
    CustomDiceFile& file = app && app->customDice ? *app->customDice : unloaded;
    return file.Save(CustomDiceManager::Get(), "CustomDice.xml", warning);
}

void DicerApp::Finish()
{
    endTimer.Stop();
    ReleaseEndSignals();
    // The windows are gone by now: a file that could not be saved is said on
    // standard error, as the command line would say it.
    wxString warning;
    SaveCustomDice(&warning);
    if (!warning.empty())
        std::fprintf(stderr, "%s\n", static_cast<const char*>(warning.utf8_str()));
    customDice.reset();
    session.reset();
    // Only now may another program take the folder: the files are written.
    folder.reset();
}

namespace
{
DicerWindow* FindMainWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (DicerWindow* main = dynamic_cast<DicerWindow*>(window))
            if (!main->IsBeingDeleted())
                return main;
    return nullptr;
}

void BringToFront(wxTopLevelWindow* window)
{
    if (window->IsIconized())
        window->Iconize(false);
    window->Show();
    window->Raise();
}
} // namespace

void DicerApp::OpenHandedFiles(const std::vector<wxString>& paths)
{
    DicerWindow* main = FindMainWindow();
    wxTopLevelWindow* front = main;
    for (const wxString& path : paths)
    {
        try
        {
            front = OpenQuickRollWindow(path);
        }
        catch (const std::exception&)
        {
            ReportCurrentError(main);
        }
    }
    // The main window, or with it closed the window opened last.
    if (main)
        front = main;
    if (front)
        BringToFront(front);
}

void DicerApp::OnEndTimer(wxTimerEvent&)
{
    KeepCatchingEndSignals();
    if (!EndRequested() && !endPending)
        return;
    // A modal dialog runs a loop of its own: it is cancelled first, and the
    // Quit follows at the next tick, once its command has returned.
    endPending = false;
    for (wxWindow* window : wxTopLevelWindows)
    {
        wxDialog* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
        {
            dialog->EndModal(wxID_CANCEL);
            endPending = true;
        }
    }
    if (endPending)
        return;
    // Nobody is there to answer the close question: unsaved QuickRoll
    // windows go to files of their own instead.
    KeepUnsavedQuickRollWindows(wxGetCwd());
    if (DicerWindow* main = FindMainWindow())
    {
        wxCommandEvent quit(wxEVT_MENU, DicerWindow::ID_QUIT);
        quit.SetEventObject(main);
        main->GetEventHandler()->ProcessEvent(quit);
    }
    else
    {
        DestroyOtherTopLevelWindows(nullptr);
    }
}

void DicerApp::HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const
{
    try
    {
        wxApp::HandleEvent(handler, func, event);
    }
    catch (const std::exception&)
    {
        wxWindow* window = dynamic_cast<wxWindow*>(handler);
        ReportCurrentError(window ? wxGetTopLevelParent(window) : nullptr);
    }
}

bool DicerApp::OnExceptionInMainLoop()
{
    try
    {
        throw;
    }
    catch (const std::exception&)
    {
        ReportCurrentError(nullptr);
        return true;
    }
}
