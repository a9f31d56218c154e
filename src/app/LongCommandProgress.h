#pragma once

#include <memory>
#include <wx/stopwatch.h>
#include <wx/string.h>

class wxProgressDialog;
class wxWindow;

// Progress with Cancel for a command that may run long. Most commands end in
// a blink, and a dialog that flashes up and away for them would only
// distract, so the dialog appears once the command has run for about a
// second. It is app-modal while it shows, and goes with this object.
class LongCommandProgress
{
public:
    static constexpr long kDelayMs = 1000;

    LongCommandProgress(wxWindow* parent, const wxString& title, const wxString& message);
    ~LongCommandProgress();
    LongCommandProgress(const LongCommandProgress&) = delete;
    LongCommandProgress& operator=(const LongCommandProgress&) = delete;

    // Reports the share of the work done, 0 to 1, and lets the dialog
    // respond; false once the user has cancelled.
    bool Update(double done);

private:
    wxWindow* parent;
    wxString title;
    wxString message;
    wxStopWatch watch;
    std::unique_ptr<wxProgressDialog> dialog;
};
