#pragma once

#include <memory>
#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/string.h>

class wxWindow;

// Progress with Cancel for a command that may run long. Most commands end in
// a blink, and a dialog that flashes up and away for them would only
// distract, so the dialog appears only once the command has run a while
// (about a second, unless its Style says otherwise). It is app-modal while it
// shows, and goes with this object.
class LongCommandProgress
{
public:
    // How the dialog looks and when it appears.
    struct Style
    {
        int range = 1000; // the dialog's maximum
        long flags = wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME;
        // The dialog appears no sooner than this ...
        long delayMs = 1000;
        // ... and then only for work that, judged by how far it has come,
        // takes at least this long in all (0: whatever is left of it).
        long minTotalMs = 0;
    };

    LongCommandProgress(wxWindow* parent, const wxString& title, const wxString& message);
    LongCommandProgress(wxWindow* parent, const wxString& title, const wxString& message, const Style& style);
    ~LongCommandProgress();
    LongCommandProgress(const LongCommandProgress&) = delete;
    LongCommandProgress& operator=(const LongCommandProgress&) = delete;

    // Reports the share of the work done, 0 to 1, and lets the dialog
    // respond; false once the user has cancelled.
    bool Update(double done);

    // For tests: the dialog appears at the first report, however short the
    // work, so that a test can click its Cancel button.
    static void AppearAtOnce(bool atOnce);

private:
    bool ShouldAppear(double done) const;

    wxWindow* parent;
    wxString title;
    wxString message;
    Style style;
    wxStopWatch watch;
    std::unique_ptr<wxProgressDialog> dialog;
};
