#pragma once

#include "ui/mainwindow/DicerApp.h"
#include "ui/mainwindow/DicerWindow.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

// Test failures show a wxString as its text.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_str() << '"';
}

// Lets the toolkit work until condition holds or the time runs out.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxYield();
        wxTheApp->ProcessIdle(); // also deletes windows whose Destroy() is pending
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Gives control the keyboard focus, ready for simulated keys. Keys go to the
// active window; without a window manager nothing makes a frame active but
// asking for it, and keys typed before the frame knows it is active are lost.
inline bool FocusForKeys(wxWindow& control)
{
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&control));
    if (!top)
        return false;
    top->Raise();
    if (!WaitFor([&] { return top->IsActive(); }))
        return false;
    control.SetFocus();
    return WaitFor([&] { return wxWindow::FindFocus() == &control; });
}

// A control and the name a test reports it by.
using NamedControl = std::pair<wxWindow*, std::string>;

// Gives the first control the focus and presses Tab `presses` times, as the
// user does; returns the name of the control that has the focus first and
// after each press (one that holds the focused widget, such as a spin
// control's entry, counts), "(another control)" for one not named.
inline std::vector<std::string> WalkWithTab(const std::vector<NamedControl>& controls, size_t presses)
{
    std::vector<std::string> walked;
    if (controls.empty() || !FocusForKeys(*controls.front().first))
        return walked;
    // The toolkit's own focus widget, inside a control's widget (a drop-down
    // choice's button is no window of ours).
    const auto focused = [&controls]() -> std::string {
        wxWindow* top = wxGetTopLevelParent(controls.front().first);
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
        for (const NamedControl& control : controls)
        {
            GtkWidget* widget = control.first->GetHandle();
            if (focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)))
                return control.second;
        }
        return "(another control)";
    };
    walked.push_back(focused());
    wxUIActionSimulator sim;
    for (size_t press = 0; press < presses; ++press)
    {
        wxWindow* before = wxWindow::FindFocus();
        if (!sim.Char(WXK_TAB))
            break;
        WaitFor([before] { return wxWindow::FindFocus() != before; }, 1000);
        walked.push_back(focused());
    }
    return walked;
}

// Presses key with modifiers (Ctrl by default) while control has the focus,
// as the user does.
inline void PressKey(wxWindow& control, int key, int modifiers = wxMOD_CONTROL)
{
    ASSERT_TRUE(FocusForKeys(control));
    wxUIActionSimulator sim;
    ASSERT_TRUE(sim.Char(key, modifiers));
}

inline void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
}

// The file's bytes; none when it cannot be read.
inline std::string ReadBytes(const wxString& path)
{
    std::string bytes;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    return bytes;
}

// The text on the clipboard, or "(nothing)" when it holds no text.
inline wxString ClipboardText()
{
    wxClipboardLocker clipboard;
    if (!clipboard || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return "(nothing)";
    wxTextDataObject data;
    wxTheClipboard->GetData(data);
    return data.GetText();
}

inline void SetClipboardText(const wxString& text)
{
    wxClipboardLocker clipboard;
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

// Whether the dialog shows this text in one of its labels.
inline bool ShowsText(wxWindow* window, const wxString& text)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (wxStaticText* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabelText() == text)
            return true;
        if (ShowsText(child, text))
            return true;
    }
    return false;
}

// Lowers the process's address-space limit to what it uses now plus a
// margin, so that a large allocation fails the way it does on a machine that
// has no memory left; the old limit comes back at the end of the scope.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(size_t marginBytes)
    {
        if (getrlimit(RLIMIT_AS, &saved) != 0)
            return;
        const size_t inUse = CurrentSize();
        if (inUse == 0)
            return;
        rlimit lowered = saved;
        lowered.rlim_cur = inUse + marginBytes;
        // A hard limit lower still does the job by itself.
        if (saved.rlim_max != RLIM_INFINITY && lowered.rlim_cur > saved.rlim_max)
            lowered.rlim_cur = saved.rlim_max;
        active = setrlimit(RLIMIT_AS, &lowered) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (active)
            setrlimit(RLIMIT_AS, &saved);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool IsActive() const { return active; }

private:
    // VmSize from /proc/self/status, in bytes.
    static size_t CurrentSize()
    {
        const std::string status = ReadBytes("/proc/self/status");
        const size_t at = status.find("VmSize:");
        if (at == std::string::npos)
            return 0;
        return static_cast<size_t>(std::strtoull(status.c_str() + at + 7, nullptr, 10)) * 1024;
    }

    rlimit saved{};
    bool active = false;
};

// Runs each test in a new empty working directory, where the program's files land.
class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = wxGetCwd();
        char pattern[] = "/tmp/tessaro-ui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        ASSERT_TRUE(wxSetWorkingDirectory(directory));
    }
    void TearDown() override
    {
        wxSetWorkingDirectory(previous);
        wxFileName::Rmdir(directory, wxPATH_RMDIR_RECURSIVE);
    }

    wxString Path(const wxString& name) const { return directory + "/" + name; }

    wxString previous;
    wxString directory;
};

inline DicerApp& TheApp()
{
    return *static_cast<DicerApp*>(wxTheApp);
}

// Closes every top-level window and waits until the toolkit has deleted them.
inline bool CloseAllWindows()
{
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    return WaitFor([] { return wxTopLevelWindows.empty(); });
}

// A started program: the real start-up in a fresh directory, and at the end
// the real shutdown after every window is gone.
class ProgramTest : public TempDirTest
{
protected:
    void StartProgram(const std::vector<wxString>& arguments = {})
    {
        stopped = false;
        window = TheApp().Start(arguments);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitFor([this] { return window->IsShownOnScreen(); }));
    }
    void StopProgram()
    {
        if (!stopped)
        {
            EXPECT_TRUE(CloseAllWindows());
            TheApp().Finish();
            stopped = true;
        }
        window = nullptr;
    }
    void TearDown() override
    {
        StopProgram();
        TempDirTest::TearDown();
    }

    DicerWindow* window = nullptr;
    bool stopped = true;
};
