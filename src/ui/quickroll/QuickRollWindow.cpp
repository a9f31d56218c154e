// QuickRollWindow: construction, the display, the popup menu, rolling, the
// clipboard, Close and Quit.

#include "ui/quickroll/QuickRollWindow.h"

#include "ui/quickroll/QuickRollButton.h"
#include "ui/quickroll/QuickRollDrop.h"
#include "ui/quickroll/QuickRollText.h"
#include "ui/widgets/KeyCommands.h"
#include "ui/widgets/LongCommandProgress.h"
#include "ui/widgets/TopLevelWindows.h"
#include "core/quickroll/QuickRollResults.h"
#include "core/dice/RollBudget.h"
#include "resources/SmallDie.xpm"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(QuickRollWindow, wxFrame)
    EVT_BUTTON(QuickRollWindow::ID_ROLL, QuickRollWindow::OnRoll)
    EVT_MENU(wxID_COPY, QuickRollWindow::OnCopy)
    EVT_MENU(wxID_CUT, QuickRollWindow::OnCut)
    EVT_MENU(wxID_CLEAR, QuickRollWindow::OnClear)
    EVT_MENU(wxID_CLOSE, QuickRollWindow::OnClose)
    EVT_MENU(wxID_EXIT, QuickRollWindow::OnQuit)
    EVT_MENU(QuickRollWindow::ID_SAVE, QuickRollWindow::OnSave)
    EVT_MENU(QuickRollWindow::ID_OPEN, QuickRollWindow::OnOpen)
    EVT_MENU(QuickRollWindow::ID_ADD_ROLL, QuickRollWindow::OnAddRoll)
    EVT_MENU(QuickRollWindow::ID_SUM_ROLLS, QuickRollWindow::OnSumRolls)
    EVT_MENU_RANGE(QuickRollWindow::ID_ROLL_COMMANDS, QuickRollWindow::ID_ROLL_COMMANDS_LAST,
                   QuickRollWindow::OnRollCommand)
    EVT_MENU_RANGE(wxID_AUTO_LOWEST, wxID_AUTO_HIGHEST, QuickRollWindow::OnRollCommand)
wxEND_EVENT_TABLE()

namespace
{
// Menu labels take "&" as a mnemonic and a tab as the start of a shortcut;
// a roll's name or text shows as it is.
wxString MenuText(wxString text)
{
    text.Replace("&", "&&");
    text.Replace("\t", " ");
    return text;
}

wxSize Grown(const wxSize& size, const wxSize& text, int extraWidth, int extraHeight)
{
    return wxSize(std::max(size.x, text.x + extraWidth), std::max(size.y, text.y + extraHeight));
}
} // namespace

const QuickRollWindow::RollMenuIdSet& QuickRollWindow::RollMenuIds(size_t position)
{
    // Menu items take identifiers below 0x7fff or from the toolkit's own
    // range, never a number made from a position: a file of thousands of
    // rolls would pass the limit, and a submenu item numbered by its
    // position would share its number with a command.
    while (rollMenuIds.size() <= position)
    {
        const size_t next = rollMenuIds.size();
        RollMenuIdSet ids;
        for (int command = 0; command < ROLL_COMMANDS; ++command)
        {
            if (next < kFirstRollsPositions)
            {
                ids[command] = ID_ROLL_COMMANDS + int(next) * ROLL_COMMANDS + command;
                continue;
            }
            ids[command] = NewControlId();
            rollCommandIds.emplace(ids[command], std::make_pair(next, RollCommand(command)));
        }
        ids[ROLL_COMMANDS] = NewControlId();
        rollMenuIds.push_back(ids);
    }
    return rollMenuIds[position];
}

bool QuickRollWindow::ReadRollCommandId(int id, size_t& position, RollCommand& command) const
{
    if (id >= ID_ROLL_COMMANDS && id <= ID_ROLL_COMMANDS_LAST)
    {
        position = size_t((id - ID_ROLL_COMMANDS) / ROLL_COMMANDS);
        command = RollCommand((id - ID_ROLL_COMMANDS) % ROLL_COMMANDS);
        return true;
    }
    const auto found = rollCommandIds.find(id);
    if (found == rollCommandIds.end())
        return false;
    position = found->second.first;
    command = found->second.second;
    return true;
}

QuickRollWindow::QuickRollWindow(const DiceRoll& roll, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, "QuickRoll", pos, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    SetIcon(wxIcon(smalldie_xpm));
    rolls.Add(roll, 1);

    // The accelerator table, which also reaches its commands whichever
    // control has the focus.
    RouteKeyCommands(*this, {
                                {wxACCEL_CTRL, 'C', wxID_COPY},
                                {wxACCEL_CTRL, WXK_INSERT, wxID_COPY},
                                {wxACCEL_CTRL, 'X', wxID_CUT},
                                {wxACCEL_NORMAL, WXK_DELETE, wxID_CLEAR},
                                {wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE},
                                {wxACCEL_CTRL, 'Q', wxID_EXIT},
                                {wxACCEL_CTRL, 'W', wxID_CLOSE},
                                {wxACCEL_CTRL, 'N', ID_ADD_ROLL},
                                {wxACCEL_CTRL, 'S', ID_SAVE},
                                {wxACCEL_CTRL, 'O', ID_OPEN},
                            });

    popupMenu = new wxMenu;
    BuildPopupMenu();
    SetTitle(GetSummary() + " QuickRoll");
    CreateControls();
}

QuickRollWindow::~QuickRollWindow()
{
    delete popupMenu;
    for (size_t position = 0; position < rollMenuIds.size(); ++position)
        for (size_t item = position < kFirstRollsPositions ? size_t(ROLL_COMMANDS) : 0; item <= ROLL_COMMANDS; ++item)
            UnreserveControlId(rollMenuIds[position][item]);
}

void QuickRollWindow::CreateControls()
{
    wxPanel* panel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    const wxString label = "Roll " + GetSummary();
    QuickRollButton* button = new QuickRollButton(panel, ID_ROLL, wxString(), wxPoint(0, 0), wxSize(150, 20), 0,
                                                  wxDefaultValidator, "button");
    button->SetLabelText(label);
    button->SetPopupMenu(popupMenu);
    button->SetDropTarget(new QuickRollDrop(this));
    wxFont buttonFont = button->GetFont();
    buttonFont.SetPointSize(buttonFont.GetPointSize() * 5 / 3);
    button->SetFont(buttonFont);
    button->SetMinSize(Grown(wxSize(150, 20), button->GetTextExtent(label), 6, 5));
    column->Add(button, 0, wxEXPAND);
    column->AddSpacer(4);

    resultText = new QuickRollText(panel, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(150, 24),
                                   wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "staticText");
    resultText->SetPopupMenu(popupMenu);
    resultText->SetDropTarget(new QuickRollDrop(this));
    wxFont resultFont = resultText->GetFont();
    resultFont.SetPointSize(resultFont.GetPointSize() * 2);
    resultText->SetFont(resultFont);
    const wxSize digit = resultText->GetTextExtent("0");
    resultText->SetMinSize(wxSize(150, std::max(24, digit.y + 2)));
    column->Add(resultText, 1, wxEXPAND);

    // The sizer belongs to the panel, whose children it arranges; the frame
    // is fitted around the panel and cannot be made smaller than it needs.
    panel->SetSizer(column);
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    SetAutoLayout(true);
    frameSizer->SetSizeHints(this);
}

wxString QuickRollWindow::GetSummary() const
{
    return rolls.GetSummary();
}

wxString QuickRollWindow::GetResults() const
{
    return resultText->GetLabelText();
}

void QuickRollWindow::ShowResults(const wxString& results)
{
    resultText->SetLabelText(results);
}

bool QuickRollWindow::AddRollText(const wxString& text)
{
    if (!rolls.AddRollText(text))
        return false;
    UpdateDisplay();
    return true;
}

void QuickRollWindow::UpdateDisplay()
{
    QuickRollButton* button = static_cast<QuickRollButton*>(FindWindow(ID_ROLL));
    const wxString summary = GetSummary();
    const wxString label = rolls.empty() ? wxString("Roll") : "Roll " + summary;
    button->SetLabelText(label);
    button->Enable(!rolls.empty());

    if (rolls.empty())
    {
        SetTitle("QuickRoll");
    }
    else
    {
        wxSizer* column = button->GetContainingSizer();
        column->SetItemMinSize(button, Grown(wxSize(0, 0), button->GetTextExtent(label), 6, 5));
        const QuickRollResults::Extent area = QuickRollResults::EstimateSize(
            rolls, sumRolls, [this](const wxString& text) {
                const wxSize extent = resultText->GetTextExtent(text);
                return QuickRollResults::Extent{extent.x, extent.y};
            });
        column->SetItemMinSize(resultText, area.width, area.height);
        GetSizer()->SetSizeHints(this);
        SetTitle(summary + " QuickRoll");
    }

    BuildPopupMenu();
    // A disabled button cannot take the focus; the panel takes it then, so
    // that the window's keys still reach it.
    wxWindow* panel = button->GetParent();
    panel->SetCanFocus(!button->IsEnabled());
    (button->IsEnabled() ? static_cast<wxWindow*>(button) : panel)->SetFocus();
}

void QuickRollWindow::BuildPopupMenu()
{
    while (popupMenu->GetMenuItemCount() > 0)
        popupMenu->Destroy(popupMenu->FindItemByPosition(0));

    size_t position = 0;
    for (const auto& [roll, entry] : rolls)
    {
        const RollMenuIdSet& ids = RollMenuIds(position);
        wxMenu* commands = new wxMenu;
        commands->Append(ids[REMOVE_ROLL], "Remove roll");
        commands->Append(ids[INCREASE_ROLLS], "Increase rolls");
        commands->Append(ids[DECREASE_ROLLS], "Decrease rolls");
        commands->Append(ids[SET_ROLLS], "Set # of rolls...");
        commands->Append(ids[RENAME_ROLL], "Rename roll..");
        commands->Append(ids[CHANGE_ROLL], "Change roll..");
        // The submenu's own item issues no command.
        popupMenu->Append(ids[ROLL_COMMANDS], MenuText(PopupLabel(roll, entry)), commands);
        ++position;
    }
    if (!rolls.empty())
        popupMenu->AppendSeparator();

    popupMenu->Append(ID_OPEN, "Open Roll Window...\tCtrl-O");
    popupMenu->Append(ID_ADD_ROLL, "Add New Roll...\tCtrl-N");
    popupMenu->Append(ID_SAVE, "Save Roll Window...\tCtrl-S");
    popupMenu->AppendSeparator();
    sumRollsItem = popupMenu->AppendCheckItem(ID_SUM_ROLLS, "Sum Rolls");
    sumRollsItem->Check(sumRolls);
    popupMenu->AppendSeparator();
    popupMenu->Append(wxID_COPY, "Copy\tCtrl-C");
    popupMenu->Append(wxID_CUT, "Cut\tCtrl-X");
    popupMenu->Append(wxID_CLEAR, "Clear");
    popupMenu->AppendSeparator();
    popupMenu->Append(wxID_CLOSE, "Close\tCtrl-W");
    popupMenu->Append(wxID_EXIT, "Quit\tCtrl-Q");
}

// A roll beyond what one click may do throws past here, and the
// application shows its message; the last results stay.
void QuickRollWindow::OnRoll(wxCommandEvent&)
{
    wxBusyCursor busy;
    wxString results;
    {
        LongCommandProgress progress(this, "Rolling", "Rolling " + GetSummary() + "...");
        try
        {
            results = QuickRollResults::Roll(rolls, sumRolls, [&progress](double done) { return progress.Update(done); });
        }
        catch (const RollCancelled&)
        {
            return; // the user said so: the last results stay, no message
        }
    }
    ShowResults(results);
}

void QuickRollWindow::OnCopy(wxCommandEvent&)
{
    wxClipboardLocker clipboard;
    if (!clipboard)
        return;
    wxString text = GetResults();
    text.Replace("\n", "\r\n");
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

void QuickRollWindow::OnClear(wxCommandEvent&)
{
    ShowResults(wxString());
    UpdateDisplay();
}

void QuickRollWindow::OnCut(wxCommandEvent& event)
{
    OnCopy(event);
    OnClear(event);
}

void QuickRollWindow::OnClose(wxCommandEvent&)
{
    Destroy();
}

void QuickRollWindow::OnQuit(wxCommandEvent&)
{
    DestroyOtherTopLevelWindows(this);
    Destroy();
}
