#pragma once

#include "UiTestSupport.h"

#include <vector>
#include <wx/timer.h>
#include <wx/uiaction.h>

// The middle of a window on the screen.
inline wxPoint Centre(const wxWindow& window)
{
    const wxRect rect = window.GetScreenRect();
    return rect.GetPosition() + rect.GetSize() / 2;
}

// A drag with the real mouse, from the centre of a drag source to a point on
// the screen. The press on a drag source runs the drag in an event loop of
// its own until the button comes up, so the test cannot send the rest of the
// gesture after the press: a timer firing inside that loop moves the pointer
// to the target in steps, optionally presses Escape, and releases the button.
// The timer waits until the source has seen the press: on a busy machine the
// press may be handled late, and a release sent before the drag loop starts
// would leave that loop waiting for a button that is already up.
class MouseDrag : public wxTimer
{
public:
    MouseDrag(wxWindow& source, wxPoint to, bool cancel) : source(source), cancel(cancel)
    {
        const wxPoint from = Centre(source);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i)
            path.push_back(from + (to - from) * i / steps);
        sim.MouseMove(from);
    }

    // True once the button is up again and the drag, if one started, is over.
    bool Run()
    {
        source.Bind(wxEVT_LEFT_DOWN, &MouseDrag::OnPress, this);
        Start(30);
        sim.MouseDown();
        const bool done = WaitFor([this] { return released; }, 10000);
        Stop();
        source.Unbind(wxEVT_LEFT_DOWN, &MouseDrag::OnPress, this);
        return done;
    }

private:
    void OnPress(wxMouseEvent& event)
    {
        pressed = true;
        event.Skip(); // the source's own handler starts the drag
    }

    void Notify() override
    {
        if (!pressed || released)
            return;
        if (next < path.size())
        {
            sim.MouseMove(path[next++]);
            return;
        }
        if (cancel)
            sim.Char(WXK_ESCAPE);
        sim.MouseUp();
        released = true;
    }

    wxWindow& source;
    wxUIActionSimulator sim;
    std::vector<wxPoint> path;
    size_t next = 0;
    bool cancel;
    bool pressed = false;
    bool released = false;
};
