// DicerWindow: the typed roll box. A roll the fields can show is put into
// them and rolled as usual; any other typed roll ("1d8+2d6+3", "6d10>=7")
// becomes the roll in use, under the roll label, until the fields change.

#include "ui/mainwindow/DicerWindow.h"
#include "ui/widgets/VirtualTextList.h"

#include "core/dice/RepeatPrefix.h"
#include "ui/widgets/StaticTextDragSource.h"

#include <algorithm>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace
{
// The most rolls one command makes, as the rolls field allows.
constexpr Count kMaxRolls = 10000;
} // namespace

void DicerWindow::OnTypedRoll(wxCommandEvent&)
{
    const wxString text = typedBox->GetValue();
    wxString rollText;
    Count rolls = SplitSavedRollLabel(text, rollText);
    RollExpression expression;
    wxString error;
    if (!expression.Parse(rollText, error))
    {
        wxMessageBox(RefusedRollMessage(rollText, error), "Typed Roll", wxOK | wxICON_WARNING, this);
        return;
    }
    // Without "N of" the rolls field says how many times.
    if (rollText == text)
        BuildRoll(rolls, true);
    rolls = std::clamp<Count>(rolls, 0, kMaxRolls);

    if (expression.IsPlain() && fields.Restore(FormatRollLabel(rolls, expression.Format())))
    {
        ShowFields();
        wxCommandEvent event;
        OnRoll(event);
        return;
    }
    UseTypedRoll(expression, rolls);
    RollIntoResults(typedRoll, typedRolls);
}

void DicerWindow::UseTypedRoll(const RollExpression& expression, Count rolls)
{
    typedRoll = expression;
    typedRolls = rolls;
    typedActive = true;
    rollLabel = FormatRollLabel(rolls, expression.Format());
    if (!savedLabel.empty() && savedLabel != rollLabel)
    {
        saveBox->SetSelection(wxNOT_FOUND);
        savedLabel.clear();
    }
    labelValidator->TransferToWindow();
    rollLabelCtrl->Refresh();
    // The probability of a total is for plain rolls; Distribution takes this one.
    EnableControl(ID_PROBABILITY, false);
    GetMenuBar()->Enable(ID_PROBABILITY, false);
}

bool DicerWindow::RestoreTypedRoll(const wxString& entry)
{
    wxString rollText;
    const Count rolls = SplitSavedRollLabel(entry, rollText);
    RollExpression expression;
    if (!expression.Parse(rollText) || expression.IsPlain())
        return false;
    typedBox->ChangeValue(entry);
    UseTypedRoll(expression, std::clamp<Count>(rolls, 0, kMaxRolls));
    savedLabel = rollLabel;
    return true;
}

void DicerWindow::ShowRollInBox()
{
    if (!typedBox)
        return;
    Count rolls = 0;
    fields.BuildRoll(rolls);
    // Rolled once, the roll's text alone; otherwise with its count.
    typedBox->ChangeValue(rolls == 1 ? roll.Format() : rollLabel);
}
