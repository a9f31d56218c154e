#pragma once

#include "app/DicerApp.h"
#include "app/DicerWindow.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <thread>
#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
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
    void StartProgram()
    {
        stopped = false;
        window = TheApp().Start();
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
