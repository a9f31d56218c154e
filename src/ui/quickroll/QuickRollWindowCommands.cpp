// QuickRollWindow: the commands that change the rolls: Add New Roll, Sum
// Rolls and the per-roll commands of the popup menu, and drops.

#include "ui/quickroll/QuickRollDrop.h"
#include "ui/quickroll/QuickRollWindow.h"
#include "ui/widgets/ErrorReport.h"

#include <exception>

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/textdlg.h>

// Holds only the window; each text dropped on the target goes to that window's AddRollText.
QuickRollDrop::QuickRollDrop(QuickRollWindow* window) : window(window) {}

bool QuickRollDrop::OnDropText(wxCoord, wxCoord, const wxString& text)
{
    // The toolkit calls this from inside the drag, where no error may pass
    // and no message box belongs: an error is shown once the drop is over.
    try
    {
        // True tells the toolkit the text was taken; false when AddRollText found no roll in it.
        return window->AddRollText(text);
    }
    catch (...)
    {
        QuickRollWindow* target = window;
        // The exception is captured here and rethrown inside a call queued on the window, so
        // ReportCurrentError finds it as the current exception once the drag has returned; the
        // lambda holds the window pointer, not the drop target.
        target->CallAfter([target, error = std::current_exception()] {
            try
            {
                std::rethrow_exception(error);
            }
            catch (...)
            {
                ReportCurrentError(target);
            }
        });
        // The drop counts as refused while its error waits to be shown.
        return false;
    }
}

// A text that is refused is shown with why, then asked for again as it was
// typed, for correcting; "Attack: 1d20+5" adds a roll named Attack.
void QuickRollWindow::OnAddRoll(wxCommandEvent&)
{
    // The first question offers 1d4; each later one offers the previous answer as typed, so a
    // refused text can be corrected rather than retyped.
    wxString answer = "1d4";
    for (;;)
    {
        answer = wxGetTextFromUser("Enter the new roll to be added:", "New Roll", answer, this, wxDefaultCoord,
                                   wxDefaultCoord, true);
        // An empty answer, which Cancel also gives, ends the loop; the display is still rebuilt
        // after it.
        if (answer.empty())
            break;
        wxString error, refused;
        // When AddTypedRoll does not take the text, it fills error with the reason and refused
        // with the text that ShowRefusedRoll quotes.
        if (rolls.AddTypedRoll(answer, &error, &refused))
            break;
        ShowRefusedRoll(refused, error, "New Roll");
    }
    UpdateDisplay();
}

void QuickRollWindow::OnSumRolls(wxCommandEvent&)
{
    sumRolls = !sumRolls;
    // The menu item's check mark is kept in step with the flag before the display is rebuilt.
    sumRollsItem->Check(sumRolls);
    UpdateDisplay();
}

void QuickRollWindow::OnRollCommand(wxCommandEvent& event)
{
    size_t position = 0;
    RollCommand command = REMOVE_ROLL;
    // Identifiers that are not a roll's command are passed on with Skip for other handlers.
    if (!ReadRollCommandId(event.GetId(), position, command))
    {
        event.Skip(); // some other menu's item
        return;
    }
    // A position past the last roll does nothing.
    if (position >= rolls.size())
        return;
    switch (command)
    {
    case REMOVE_ROLL:
        RemoveRoll(position);
        break;
    case RENAME_ROLL:
        RenameRoll(position);
        break;
    case CHANGE_ROLL:
        ChangeRoll(position);
        break;
    case INCREASE_ROLLS:
        AdjustTimes(position, +1);
        break;
    case DECREASE_ROLLS:
        AdjustTimes(position, -1);
        break;
    case SET_ROLLS:
        SetTimes(position);
        break;
    // ROLL_COMMANDS counts the commands and is no command of its own.
    case ROLL_COMMANDS:
        break;
    }
}

void QuickRollWindow::RemoveRoll(size_t position)
{
    rolls.RemoveRoll(position);
    UpdateDisplay();
}

void QuickRollWindow::AdjustTimes(size_t position, int step)
{
    rolls.AdjustTimes(position, step);
    UpdateDisplay();
}

void QuickRollWindow::SetTimes(size_t position)
{
    const auto& [roll, entry] = *rolls.At(position);
    // The dialog starts at the roll's current count and allows 0 up to QuickRollSet::kMaxTimes.
    const Count answer = wxGetNumberFromUser("Set the roll " + RollName(roll, entry) + " to how many rolls?",
                                          wxString(), "Set Rolls", entry.times, 0, QuickRollSet::kMaxTimes, this);
    rolls.SetTimes(position, answer);
    UpdateDisplay();
}

void QuickRollWindow::RenameRoll(size_t position)
{
    const QuickRollEntry& entry = rolls.At(position)->second;
    const wxString answer =
        wxGetTextFromUser("Enter the roll name:", "Name Roll", entry.name, this, wxDefaultCoord, wxDefaultCoord, true);
    // The display is rebuilt only when RenameRoll returns true.
    if (rolls.RenameRoll(position, answer))
        UpdateDisplay();
}

void QuickRollWindow::ChangeRoll(size_t position)
{
    const auto& [roll, entry] = *rolls.At(position);
    // The current form is kept to tell an unchanged answer from a new one.
    const wxString current = roll.Format();
    const wxString message = "Change " + RollName(roll, entry) + " to what roll?";
    wxString answer = current;
    for (;;)
    {
        answer = wxGetTextFromUser(message, "Change Roll", answer, this, wxDefaultCoord, wxDefaultCoord, true);
        // Cancel, an empty answer or the same text leaves the roll as it was.
        if (answer.empty() || answer == current)
            return;
        wxString error, refused;
        rolls.ChangeRoll(position, answer, &error, &refused);
        UpdateDisplay();
        // Only an empty error ends the loop here; the display was already rebuilt, so it is up to
        // date before any refusal is shown.
        if (error.empty())
            return;
        // The loop then asks again, offering the answer as typed for correcting.
        ShowRefusedRoll(refused, error, "Change Roll");
    }
}

void QuickRollWindow::ShowRefusedRoll(const wxString& text, const wxString& error, const wxString& caption)
{
    wxMessageBox(RefusedRollMessage(text, error), caption, wxOK | wxICON_WARNING, this);
}
