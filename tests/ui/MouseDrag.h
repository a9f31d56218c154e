#pragma once

// Real mouse drags for the window tests.

#include "UiTestSupport.h"

#include <vector>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

// A drag with the real mouse. The press on a drag source runs the drag in an
// event loop of its own until the button comes up, so the test cannot send
// the rest of the gesture after the press: a timer firing inside that loop
// moves the pointer to the target in steps, optionally presses Escape, and
// releases the button.
class MouseDrag : public wxTimer
{
public:
    MouseDrag(wxPoint from, wxPoint to, bool cancel) : cancel(cancel)
    {
        const int steps = 10;
        for (int i = 1; i <= steps; ++i)
            path.push_back(from + (to - from) * i / steps);
        sim.MouseMove(from);
    }

    // True once the button is up again and the drag, if one started, is over.
    bool Run()
    {
        Start(30);
        sim.MouseDown();
        return WaitFor([this] { return released; }, 5000);
    }

private:
    void Notify() override
    {
        if (next < path.size())
        {
            sim.MouseMove(path[next++]);
            return;
        }
        Stop();
        if (cancel)
            sim.Char(WXK_ESCAPE);
        sim.MouseUp();
        released = true;
    }

    wxUIActionSimulator sim;
    std::vector<wxPoint> path;
    size_t next = 0;
    bool cancel;
    bool released = false;
};

// The middle of a window on the screen.
inline wxPoint Centre(const wxWindow& window)
{
    const wxRect rect = window.GetScreenRect();
    return rect.GetPosition() + rect.GetSize() / 2;
}
