#include "ui/widgets/LongCommandProgress.h"

#include <algorithm>
#include <wx/utils.h>

namespace
{
bool appearAtOnce = false;

// A progress dialog that opens in the middle of the work: its elapsed and
// remaining times count from the start of the work, not from its opening.
class LateProgressDialog : public wxProgressDialog
{
public:
    LateProgressDialog(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style,
                       long startedMsAgo)
        : wxProgressDialog(title, message, maximum, parent, style)
    {
        m_timeStart -= static_cast<unsigned long>(std::min(startedMsAgo / 1000, static_cast<long>(m_timeStart)));
    }
};
} // namespace

LongCommandProgress::LongCommandProgress(wxWindow* parent, const wxString& title, const wxString& message)
    : LongCommandProgress(parent, title, message, Style())
{
}

LongCommandProgress::LongCommandProgress(wxWindow* parentWindow, const wxString& dialogTitle,
                                         const wxString& dialogMessage, const Style& dialogStyle)
    : parent(parentWindow), title(dialogTitle), message(dialogMessage), style(dialogStyle)
{
}

LongCommandProgress::~LongCommandProgress() = default;

void LongCommandProgress::AppearAtOnce(bool atOnce)
{
    appearAtOnce = atOnce;
}

bool LongCommandProgress::ShouldAppear(double done) const
{
    if (appearAtOnce)
        return true;
    const long elapsed = watch.Time();
    if (elapsed < style.delayMs)
        return false;
    // Work about to end needs no dialog: the elapsed time over the share done
    // estimates the whole.
    return style.minTotalMs <= 0 || (done > 0 && elapsed / done >= style.minTotalMs);
}

bool LongCommandProgress::Update(double done)
{
    if (!dialog)
    {
        if (!ShouldAppear(done))
            return true;
        dialog = std::make_unique<LateProgressDialog>(title, message, style.range, parent, style.flags, watch.Time());
    }
    // The full range would turn the dialog into a finished one waiting to be
    // closed (or hide it); the command closes it itself when it ends.
    return dialog->Update(std::clamp(static_cast<int>(done * style.range), 0, style.range - 1));
}
