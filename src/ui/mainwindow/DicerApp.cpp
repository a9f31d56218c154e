#include "ui/mainwindow/DicerApp.h"
#include "ui/widgets/ErrorReport.h"
#include "support/Version.h"

#include "ui/mainwindow/DicerWindow.h"
#include "core/cli/CommandLineFiles.h"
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
#include <wx/icon.h>
#include <wx/msgdlg.h>

bool DicerApp::OnInit()
{
    // The toolkit has taken its own options out of argv by now.
    std::vector<wxString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    Start(arguments);
    return true;
}

int DicerApp::OnExit()
{
    Finish();
    return 0;
}

DicerApp::DicerApp() = default;
DicerApp::~DicerApp() = default;

DicerWindow* DicerApp::Start(const std::vector<wxString>& arguments)
{
    session = std::make_unique<RegistrySession>();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    CustomDiceManager& registry = CustomDiceManager::Get();
    if (!registry.Load("CustomDice.xml"))
        registry.CreateDefaults();

    DicerWindow* window = new DicerWindow("Tessaro " TESSARO_VERSION, wxPoint(50, 50), wxSize(450, 340));
    window->SetIcon(wxIcon(smalldie_xpm));
    window->Show(true);
    SetTopWindow(window);

    // Each file in a window of its own, as if opened with Open QuickRoll; a
    // file that cannot be read opens an empty window, as there.
    for (const wxString& path : QuickRollFilesToOpen(arguments, std::cerr))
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
    return window;
}

void DicerApp::Finish()
{
    // The windows are gone by now: a file that could not be saved is said on
    // standard error, as the command line would say it.
    wxString warning;
    CustomDiceManager::Get().Save("CustomDice.xml", &warning);
    if (!warning.empty())
        std::fprintf(stderr, "%s\n", static_cast<const char*>(warning.utf8_str()));
    session.reset();
}

void DicerApp::HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const
{
    try
    {
        wxApp::HandleEvent(handler, func, event);
    }
    catch (const std::exception&)
    {
        wxWindow* window = wxDynamicCast(handler, wxWindow);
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
