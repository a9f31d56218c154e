// QuickRollWindow: construction, the display, the popup menu, rolling, the
// clipboard, Close and Quit.

#include "ui/quickroll/QuickRollWindow.h"

#include "ui/quickroll/QuickRollButton.h"
#include "ui/quickroll/QuickRollDrop.h"
#include "ui/quickroll/QuickRollText.h"
#include "ui/widgets/AccessibleNames.h"
#include "ui/widgets/KeyCommands.h"
#include "ui/widgets/LongCommandProgress.h"
#include "ui/widgets/TopLevelWindows.h"
#include "core/mainwindow/RollResults.h"
#include "core/quickroll/QuickRollResults.h"
#include "core/dice/RollBudget.h"
#include "resources/SmallDie.xpm"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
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

// The button asks for no more width than the results may take: a label that
// lists many rolls shows shortened, whole in its tooltip.
constexpr int kMaxButtonWidth = 600;
// The gap between the button and the results.
constexpr int kGap = 4;

const wxString kButtonHelp = "Click to roll every roll of this window (Space or Enter when the button has "
                             "the focus).\nRight-click for the window's menu; drop a roll text here, such as "
                             "the main window's roll, to add it.";
const wxString kResultsHelp = "The results of the last click.\nRight-click for the window's menu; Ctrl+C "
                              "copies them, Ctrl+X cuts them, Delete clears them.";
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

QuickRollWindow::QuickRollWindow(const RollExpression& roll, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, "QuickRoll", pos, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    SetIcon(wxIcon(smalldie_xpm));
    rolls.Add(roll, 1);
    // Fresh from New QuickRoll with its first roll, nothing is lost yet.
    document.MarkKept(rolls, wxString());
    Bind(wxEVT_CLOSE_WINDOW, &QuickRollWindow::OnCloseWindow, this);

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
    buttonPadding = std::max(6, button->GetBestSize().x - button->GetTextExtent(label).x);
    wxSize buttonSize = Grown(wxSize(150, 20), button->GetTextExtent(label), 6, 5);
    buttonSize.x = std::min(buttonSize.x, kMaxButtonWidth);
    button->SetMinSize(buttonSize);
    button->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        ShowButtonLabel();
    });
    column->Add(button, 0, wxEXPAND);
    column->AddSpacer(kGap);

    // The results scroll inside their area, which grows with them only as
    // far as the screen has room.
    resultArea = new wxScrolledWindow(panel, wxID_ANY, wxPoint(0, 0), wxSize(150, 24), wxVSCROLL, "results");
    resultText = new QuickRollText(resultArea, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(150, 24),
                                   wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "staticText");
    resultText->SetPopupMenu(popupMenu);
    resultText->SetDropTarget(new QuickRollDrop(this));
    resultText->SetToolTip(kResultsHelp);
    // Long results wrap at the area's width, breaking a word longer than a
    // line too, so that nothing runs off to the side.
    GtkLabel* gtkLabel = GTK_LABEL(resultText->GetHandle());
    gtk_label_set_line_wrap(gtkLabel, TRUE);
    gtk_label_set_line_wrap_mode(gtkLabel, PANGO_WRAP_WORD_CHAR);
    wxFont resultFont = resultText->GetFont();
    resultFont.SetPointSize(resultFont.GetPointSize() * 2);
    resultText->SetFont(resultFont);
    const wxSize digit = resultText->GetTextExtent("0");
    const wxSize resultSize(150, std::max(24, digit.y + 2));
    resultText->SetMinSize(resultSize);
    wxBoxSizer* areaSizer = new wxBoxSizer(wxVERTICAL);
    areaSizer->Add(resultText, 1, wxEXPAND);
    resultArea->SetSizer(areaSizer);
    resultArea->SetScrollRate(0, std::max(1, digit.y));
    resultArea->SetMinSize(resultSize);
    resultArea->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitResults(false);
    });
    column->Add(resultArea, 1, wxEXPAND);

    // The sizer belongs to the panel, whose children it arranges; the frame
    // is fitted around the panel and cannot be made smaller than it needs.
    panel->SetSizer(column);
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    SetAutoLayout(true);
    frameSizer->SetSizeHints(this);
    SetButtonLabel(label);
}

wxString QuickRollWindow::GetSummary() const
{
    return rolls.GetSummary();
}

wxString QuickRollWindow::GetResults() const
{
    return resultText->GetLabelText();
}

// The tooltip and the accessible description show the results with the
// dice of each total, so that a natural 1 or 20 can be seen.
void QuickRollWindow::ShowResults(const wxString& results, const wxString& detailed)
{
    resultText->SetLabelText(results);
    detailedResults = detailed;
    resultText->SetToolTip(detailed.empty() ? kResultsHelp : detailed + "\n\n" + kResultsHelp);
    SetAccessibleDescription(*resultText, detailed);
    FitResults(true);
}

void QuickRollWindow::SetButtonLabel(const wxString& label)
{
    buttonLabel = label;
    wxWindow* button = FindWindow(ID_ROLL);
    button->SetToolTip(label + "\n\n" + kButtonHelp);
    SetAccessibleName(*button, label);
    ShowButtonLabel();
}

// The whole label when it fits the button, else shortened with an ellipsis.
void QuickRollWindow::ShowButtonLabel()
{
    wxControl* button = static_cast<wxControl*>(FindWindow(ID_ROLL));
    if (!button)
        return;
    const int room = button->GetSize().x - buttonPadding;
    wxString shown = buttonLabel;
    if (button->GetTextExtent(buttonLabel).x + 6 > button->GetSize().x && room > 0)
    {
        wxClientDC dc(button);
        dc.SetFont(button->GetFont());
        shown = wxControl::Ellipsize(buttonLabel, dc, wxELLIPSIZE_END, room, wxELLIPSIZE_FLAGS_NONE);
    }
    if (button->GetLabelText() != shown)
    {
        button->SetLabelText(shown);
        // The toolkit names a button by its label; the whole label stays its name.
        SetAccessibleName(*button, buttonLabel);
    }
}

// The room the frame's client area has on the display it is on.
wxSize QuickRollWindow::ClientRoom() const
{
    const int index = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    return area.GetSize() - (GetSize() - GetClientSize());
}

// Moves the window back inside the display's work area where it grew past it.
void QuickRollWindow::KeepOnScreen()
{
    const int index = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    wxPoint at = GetPosition();
    const wxSize size = GetSize();
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
    if (at != GetPosition())
        Move(at);
}

// The height the results take wrapped at width, as the label lays them out
// (its own size request left out).
int QuickRollWindow::ResultsHeight(int width) const
{
    GtkWidget* label = resultText->GetHandle();
    PangoLayout* layout = gtk_widget_create_pango_layout(label, resultText->GetLabelText().utf8_str());
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    g_object_unref(layout);
    return std::max({textHeight + 2, resultText->GetTextExtent("0").y + 2, 24});
}

// Lays the results out at the area's width: the text is as tall as its
// wrapped lines, and the area scrolls over it. With mayGrow the area first
// grows to show every line, as far as the screen has room.
void QuickRollWindow::FitResults(bool mayGrow)
{
    if (!resultArea)
        return;
    const int shown = resultArea->GetClientSize().y;
    // Measured at the area's whole width, and again beside the scroll bar
    // when the text is taller than the area.
    int width = std::max(1, resultArea->GetClientSize().x);
    int needed = ResultsHeight(width);
    if (needed > shown)
    {
        width = std::max(1, width - std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, resultArea)));
        needed = ResultsHeight(width);
    }

    if (mayGrow && needed > shown)
    {
        const int others = FindWindow(ID_ROLL)->GetMinSize().y + kGap;
        const int height = std::min(needed, ClientRoom().y - others);
        if (height > resultArea->GetMinSize().y)
        {
            // Grown, never shrunk: a window the user made larger stays so.
            const wxSize before = GetSize();
            resultArea->GetContainingSizer()->SetItemMinSize(resultArea, resultArea->GetMinSize().x, height);
            GetSizer()->SetSizeHints(this);
            SetSize(std::max(before.x, GetSize().x), std::max(before.y, GetSize().y));
            KeepOnScreen();
        }
    }
    const wxSize textSize(width, needed);
    if (resultText->GetMinSize() != textSize)
    {
        resultText->SetMinSize(textSize);
        resultArea->FitInside();
    }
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
    button->Enable(!rolls.empty());

    if (rolls.empty())
    {
        SetTitle("QuickRoll");
    }
    else
    {
        // Neither the button nor the results ask for more than the screen
        // has: the label shortens, the results scroll.
        const wxSize room = ClientRoom();
        wxSizer* column = button->GetContainingSizer();
        wxSize buttonSize = Grown(wxSize(0, 0), button->GetTextExtent(label), 6, 5);
        buttonSize.x = std::min({buttonSize.x, kMaxButtonWidth, room.x});
        column->SetItemMinSize(button, buttonSize);
        const QuickRollResults::Extent area = QuickRollResults::EstimateSize(
            rolls, sumRolls, [this](const wxString& text) {
                const wxSize extent = resultText->GetTextExtent(text);
                return QuickRollResults::Extent{extent.x, extent.y};
            });
        const int others = buttonSize.y + kGap;
        const int lowest = resultText->GetTextExtent("0").y + 2;
        column->SetItemMinSize(resultArea, std::min(area.width, room.x),
                               std::max(lowest, std::min(area.height, room.y - others)));
        SetButtonLabel(label);
        GetSizer()->SetSizeHints(this);
        KeepOnScreen();
        SetTitle(summary + " QuickRoll");
    }
    if (rolls.empty())
        SetButtonLabel(label);
    FitResults(false);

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
    QuickRollResults::Click click;
    {
        LongCommandProgress progress(this, "Rolling", "Rolling " + GetSummary() + "...");
        try
        {
            click = QuickRollResults::RollWithDetails(rolls, sumRolls, RollResults::RollOnce,
                                                      [&progress](double done) { return progress.Update(done); });
        }
        catch (const Cancelled&)
        {
            return; // the user said so: the last results stay, no message
        }
    }
    ShowResults(click.results, click.detailed);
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

// Escape, Ctrl+W and the menu's Close.
void QuickRollWindow::OnClose(wxCommandEvent&)
{
    if (MayClose())
        Destroy();
}

// The close box, and the desktop closing the window.
void QuickRollWindow::OnCloseWindow(wxCloseEvent& event)
{
    if (event.CanVeto() && !MayClose())
    {
        event.Veto();
        return;
    }
    Destroy();
}

void QuickRollWindow::OnQuit(wxCommandEvent&)
{
    if (!MayCloseQuickRollWindows())
        return;
    DestroyOtherTopLevelWindows(this);
    Destroy();
}
