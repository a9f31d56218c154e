#include "LongCommandProgress.h"

#include <algorithm>
#include <wx/progdlg.h>

namespace
{
constexpr int kRange = 1000;
} // namespace

LongCommandProgress::LongCommandProgress(wxWindow* parentWindow, const wxString& dialogTitle,
                                         const wxString& dialogMessage)
    : parent(parentWindow), title(dialogTitle), message(dialogMessage)
{
}

LongCommandProgress::~LongCommandProgress() = default;

bool LongCommandProgress::Update(double done)
{
    if (!dialog)
    {
        if (watch.Time() < kDelayMs)
            return true;
        dialog = std::make_unique<wxProgressDialog>(
            title, message, kRange, parent,
            wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    }
    // The full range would turn the dialog into a finished one waiting to be
    // closed; the command closes it itself when it ends.
    return dialog->Update(std::clamp(static_cast<int>(done * kRange), 0, kRange - 1));
}
