#pragma once

// Watches for a long command's progress dialog and, if asked to, clicks its
// Cancel button with the mouse once the dialog is painted on screen. The
// command runs inside the test's own call, so the watching is done from the
// events the dialog processes while it runs.

#include "UiTestSupport.h"

#include <chrono>
#include <wx/eventfilter.h>
#include <wx/progdlg.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

class ProgressDialogWatcher : public wxEventFilter
{
public:
    explicit ProgressDialogWatcher(bool cancel) : cancel(cancel), started(Clock::now())
    {
        wxEvtHandler::AddFilter(this);
    }
    ~ProgressDialogWatcher() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        // Not wxDynamicCast, which converts the pointer to the class before
        // it checks that the object is one.
        wxGenericProgressDialog* dialog = dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject());
        if (!dialog || event.GetEventType() != wxEVT_PAINT)
            return Event_Skip;
        if (!seen)
        {
            seen = true;
            shownAfter = Clock::now() - started;
            title = dialog->GetTitle();
            message = dialog->GetMessage();
            range = dialog->GetRange();
            busy = wxIsBusy();
            showsElapsedTime = ShowsText(dialog, "Elapsed time:");
            showsRemainingTime = ShowsText(dialog, "Remaining time:");
        }
        // Click again if a click went astray; the dialog goes with the first
        // one that lands.
        if (cancel && (clicks == 0 || Clock::now() - lastClick > std::chrono::milliseconds(500)))
            ClickCancel(*dialog);
        return Event_Skip;
    }

    bool seen = false;
    std::chrono::steady_clock::duration shownAfter{};
    wxString title;
    wxString message;
    int range = 0;
    bool busy = false; // the busy cursor was on when the dialog showed
    bool showsElapsedTime = false;
    bool showsRemainingTime = false;
    int clicks = 0;

private:
    using Clock = std::chrono::steady_clock;

    void ClickCancel(wxWindow& dialog)
    {
        wxWindow* button = dialog.FindWindow(wxID_CANCEL);
        if (!button)
            return;
        // The simulator yields after each event, which it may not do inside
        // the dialog's own yield; with asserts off for the moment that yield
        // just does nothing, and the dialog takes the click when it next
        // yields.
        const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
        mouse.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        mouse.MouseClick();
        wxSetAssertHandler(handler);
        ++clicks;
        lastClick = Clock::now();
    }

    const bool cancel;
    const Clock::time_point started;
    Clock::time_point lastClick;
    wxUIActionSimulator mouse;
};

inline bool AnyProgressDialogLeft()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<wxGenericProgressDialog*>(window))
            return true;
    return false;
}
