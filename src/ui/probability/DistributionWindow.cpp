/*
 * Computes a roll's distribution and shows it in a frame: a chart, a summary, a note and a list,
 * all reading one shared DistributionTable. Open runs the computation under a progress dialog. It
 * returns null, making no window, when the roll is too large or the user cancels. A click on the
 * chart selects the matching list row and highlights the bar. Selecting a row in the list
 * highlights its bar. Copy and Save both build the whole table's text through MakeTableText, which
 * reports progress and stops past the command size limit. The text then goes to the clipboard or
 * to a file.
 */
#include "ui/probability/DistributionWindow.h"
#include "ui/widgets/AccessibleNames.h"

#include "ui/probability/DistributionChart.h"
#include "ui/widgets/AsciiTextDataObject.h"
#include "ui/widgets/CommandText.h"
#include "ui/widgets/KeyCommands.h"
#include "ui/widgets/LongCommandProgress.h"
#include "core/dice/RollExpression.h"
#include "core/probability/DistributionWork.h"
#include "core/probability/ProbabilityDistribution.h"
#include "core/text/SafeFile.h"
#include "resources/DicerIcon16.xpm"

#include <algorithm>
#include <new>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

// Menu commands and buttons of one id share a handler. The accelerators set in the constructor
// send these same ids.
wxBEGIN_EVENT_TABLE(DistributionWindow, wxFrame)
    EVT_MENU(wxID_COPY, DistributionWindow::OnCopy)
    EVT_BUTTON(wxID_COPY, DistributionWindow::OnCopy)
    EVT_MENU(wxID_SAVEAS, DistributionWindow::OnSaveCsv)
    EVT_BUTTON(wxID_SAVEAS, DistributionWindow::OnSaveCsv)
    EVT_MENU(wxID_CLOSE, DistributionWindow::OnClose)
    EVT_BUTTON(wxID_CLOSE, DistributionWindow::OnClose)
wxEND_EVENT_TABLE()

namespace
{
// Numbers of more digits than this are shown rounded, with their length.
constexpr size_t kExactDigits = 24;

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// "1296", or "6.334e+49 (50 digits)" for a number too long to read.
wxString OutcomesText(const mpz_class& outcomes)
{
    const std::string digits = outcomes.get_str();
    // 1296 has 4 digits and is shown whole. A 50-digit count is shown rounded, with its digit
    // count.
    if (digits.size() <= kExactDigits)
        return FromUtf8(digits);
    return wxString::Format("%s (a number of %zu digits)", FromUtf8(FormatProbability(outcomes, 1)),
                            digits.size());
}

// The roll text as a file name: no directory separators.
wxString FileNameOf(const wxString& rollText)
{
    wxString name = rollText;
    // For example, "1d6/2" becomes "1d6-2.csv".
    for (wxUniChar bad : {'/', '\\', ':'})
        name.Replace(wxString(bad), "-");
    return name + ".csv";
}
} // namespace

DistributionList::DistributionList(wxWindow* parent, std::shared_ptr<const DistributionTable> shown)
    : VirtualRowList(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxDV_SINGLE | wxDV_ROW_LINES, "list",
                     DistributionTable::ColumnCount,
                     [this](size_t row, unsigned column) {
                         // The list is virtual: rows are fetched through GetItemText only as they
                         // are shown, so a table of any length costs no memory per row here.
                         return GetItemText(static_cast<long>(row), static_cast<int>(column));
                     }),
      table(std::move(shown))
{
    const int margin = FromDIP(16);
    const auto widthOf = [this](const wxString& text) { return GetTextExtent(text).GetWidth(); };
    for (int column = 0; column < DistributionTable::ColumnCount; ++column)
    {
        const auto id = static_cast<DistributionTable::Column>(column);
        const wxString heading = FromUtf8(table->Heading(id));
        int width = widthOf(heading);
        if (id == DistributionTable::TotalColumn)
        {
            // The longest of the first lines (results of a table, or the
            // ends of the totals) and "beyond".
            for (size_t line = 0; line < std::min<size_t>(table->LineCount(), 200); ++line)
                width = std::max(width, widthOf(FromUtf8(table->Cell(line, id))));
            // The last line, the beyond line or the highest total, is measured too, since it may
            // lie past the first 200. The width is then capped at 320 DIP.
            if (table->LineCount() > 0)
                width = std::max(width, widthOf(FromUtf8(table->Cell(table->LineCount() - 1, id))));
            width = std::min(width, FromDIP(320));
        }
        else if (id == DistributionTable::CountColumn)
        {
            // No count has more digits than all outcomes.
            const size_t digits = table->Distribution().outcomes.get_str().size();
            // The count column is sized for as many '8's as the total outcomes have digits, then
            // capped at 480 DIP.
            width = std::min(std::max(width, widthOf(wxString('8', digits))), FromDIP(480));
        }
        else
        {
            // Probability columns fit a number in the widest scientific form shown.
            width = std::max(width, widthOf("0.0000e-000"));
        }
        // Numbers are aligned right; only the results of a text table are aligned left.
        const bool numbers = id != DistributionTable::TotalColumn || !table->IsText();
        // widths mirrors each column's width, so GetColumnWidth can answer without asking the
        // control. SetColumnWidth keeps the two in step.
        widths.push_back(width + margin);
        AppendTextColumn(heading, static_cast<unsigned>(column), wxDATAVIEW_CELL_INERT, width + margin,
                         numbers ? wxALIGN_RIGHT : wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    }
    // The row count is set only after every column exists.
    SetRowCount(table->LineCount());
}

wxString DistributionList::GetItemText(long line, int column) const
{
    // Out-of-range rows or columns give empty text rather than reading past the table.
    if (line < 0 || line >= GetItemCount() || column < 0 || column >= DistributionTable::ColumnCount)
        return wxString();
    return FromUtf8(table->Cell(static_cast<size_t>(line), static_cast<DistributionTable::Column>(column)));
}

wxString DistributionList::GetHeading(int column) const
{
    const wxDataViewColumn* shown = GetColumn(static_cast<unsigned>(column));
    return shown ? shown->GetTitle() : wxString();
}

int DistributionList::GetColumnWidth(int column) const
{
    // Outside the known columns the width is 0.
    return column >= 0 && column < static_cast<int>(widths.size()) ? widths[column] : 0;
}

void DistributionList::SetColumnWidth(int column, int width)
{
    if (wxDataViewColumn* shown = GetColumn(static_cast<unsigned>(column)))
    {
        // The stored width changes only for a column the control has, keeping widths and the shown
        // columns in step.
        widths[column] = width;
        shown->SetWidth(width);
    }
}

DistributionWindow* DistributionWindow::Open(wxWindow* parent, const RollExpression& roll, Count rolls)
{
    // The busy cursor lasts until Open returns, through the computation and any message box.
    wxBusyCursor busy;
    const wxString rollText = roll.Format();
    // Running out of memory goes on to the application, which says so as
    // for any command.
    std::unique_ptr<RollDistribution> distribution;
    try
    {
        // Gone before any message box below.
        LongCommandProgress progress(parent, "Distribution", "Computing the distribution of " + rollText + "...");
        RollDistribution::Options options;
        // The callback returns whatever the progress dialog's Update returns, so the computation
        // can learn of a cancel.
        options.progress = [&progress](double done) { return progress.Update(done); };
        distribution = RollDistribution::Compute(roll, options);
    }
    catch (const DistributionTooLarge&)
    {
        wxMessageBox(FromUtf8(DistributionTooLargeMessage(std::string(rollText.utf8_str()))), "Distribution",
                     wxOK | wxICON_INFORMATION, parent);
        return nullptr;
    }
    catch (const Cancelled&)
    {
        // On a cancel there is no window and no message.
        return nullptr; // the user said so: no window and no message
    }
    // The frame is a top-level window: wx frees it after OnClose calls Destroy, so the pointer
    // returned is not owned by the caller.
    DistributionWindow* window = new DistributionWindow(parent, rollText, rolls, std::move(distribution));
    window->Show();
    return window;
}

DistributionWindow::DistributionWindow(wxWindow* parent, const wxString& shownRoll, Count rolls,
                                       std::shared_ptr<const RollDistribution> distribution)
    : wxFrame(parent, wxID_ANY, "Distribution of " + shownRoll, wxPoint(120, 120), wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "distribution"),
      rollText(shownRoll), table(std::make_shared<const DistributionTable>(std::move(distribution)))
{
    SetIcon(wxIcon(dicericon16_xpm));
    CreateControls(rolls);
    // Ctrl+C, Ctrl+S and Ctrl+W send the same command ids as the buttons and reach the same
    // handlers.
    RouteKeyCommands(*this, {wxAcceleratorEntry(wxACCEL_CTRL, 'C', wxID_COPY),
                             wxAcceleratorEntry(wxACCEL_CTRL, 'S', wxID_SAVEAS),
                             wxAcceleratorEntry(wxACCEL_CTRL, 'W', wxID_CLOSE)});
}

void DistributionWindow::CreateControls(Count rolls)
{
    wxPanel* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    chart = new DistributionChart(panel, table);
    // The lambda reads list when called, not when made. list is set a few lines below, before any
    // click can arrive.
    chart->SetOnChoose([this](size_t line) {
        list->SetSelection(static_cast<long>(line));
        chart->Highlight(line);
    });

    summaryText = FromUtf8(table->Summary());
    const wxString outcomes = OutcomesText(table->Distribution().outcomes);
    // The note differs for a repeated roll, since each of its rolls is shown on its own and not
    // summed.
    noteText = rolls > 1 ? wxString::Format("For each of the %lld rolls of %s on its own (they are not added up), "
                                            "out of %s equally likely outcomes.",
                                            static_cast<long long>(rolls), rollText, outcomes)
                         : wxString::Format("For one roll of %s, out of %s equally likely outcomes; a repeated "
                                            "roll (\"3 of\") is not added up.",
                                            rollText, outcomes);
    wxStaticText* summary = new wxStaticText(panel, wxID_ANY, summaryText, wxDefaultPosition, wxDefaultSize, 0,
                                             "summary");
    wxStaticText* note = new wxStaticText(panel, wxID_ANY, noteText, wxDefaultPosition, wxDefaultSize, 0, "note");
    list = new DistributionList(panel, table);
    SetAccessibleName(*list, "Distribution");
    list->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &DistributionWindow::OnListSelected, this);
    // Wide enough for every column, up to a point; the chart and the texts
    // take the same width.
    int columnsWidth = FromDIP(24);
    for (unsigned column = 0; column < list->GetColumnCount(); ++column)
        columnsWidth += list->GetColumnWidth(column);
    // For columns summing to 400 px, width is clamped up to 520. The 120 px spare then adds 40 px
    // to each of the three probability columns.
    const int width = std::clamp(columnsWidth, FromDIP(520), FromDIP(900));
    list->SetMinSize(wxSize(width, FromDIP(220)));
    // Room to spare goes to the three probability columns.
    for (int column = DistributionTable::ProbabilityColumn; column < DistributionTable::ColumnCount; ++column)
        list->SetColumnWidth(column, list->GetColumnWidth(column) + std::max(0, width - columnsWidth) / 3);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* copy = new wxButton(panel, wxID_COPY, "&Copy");
    wxButton* save = new wxButton(panel, wxID_SAVEAS, "&Save as CSV...");
    wxButton* close = new wxButton(panel, wxID_CLOSE, "C&lose");
    buttons->Add(copy);
    buttons->AddSpacer(FromDIP(8));
    buttons->Add(save);
    buttons->AddStretchSpacer();
    buttons->Add(close);
    chart->SetToolTip("How likely each total is. Click a bar to find its total in the list.");
    list->SetToolTip("Every total with its count of outcomes, its probability and the probabilities of at "
                     "least and at most that total");
    copy->SetToolTip("Copy the table as tab-separated text (Ctrl+C)");
    save->SetToolTip("Write the table to a CSV file (Ctrl+S)");
    close->SetToolTip("Close this window (Ctrl+W)");

    const int border = FromDIP(8);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    // The chart and the list share the spare height 3 to 4. The summary and note keep their
    // natural height.
    column->Add(chart, 3, wxEXPAND | wxALL, border);
    column->Add(summary, 0, wxEXPAND | wxLEFT | wxRIGHT, border);
    column->AddSpacer(FromDIP(4));
    column->Add(note, 0, wxEXPAND | wxLEFT | wxRIGHT, border);
    column->AddSpacer(border);
    column->Add(list, 4, wxEXPAND | wxLEFT | wxRIGHT, border);
    column->Add(buttons, 0, wxEXPAND | wxALL, border);
    panel->SetSizer(column);

    // The chart's minimum width matches the list's, so Fit gives the window the list's width.
    chart->SetMinSize(wxSize(width, FromDIP(200)));
    // The texts wrap at the width the list gives the window.
    summary->Wrap(width);
    note->Wrap(width);

    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    // Fit sizes the frame to the minimum sizes set above.
    SetSizerAndFit(frameSizer);
}

bool DistributionWindow::MakeTableText(bool csv, const wxString& title, std::string& text)
{
    const wxString doing = csv ? "save" : "copy";
    // The count is at least 1, so the progress fraction below never divides by zero for an empty
    // table.
    const size_t lines = std::max<size_t>(table->LineCount(), 1);
    bool tooLong = false;
    bool made = false;
    try
    {
        wxBusyCursor busy;
        LongCommandProgress progress(this, title, "Making the table of " + rollText + "...");
        wxStopWatch sinceReport;
        const auto each = [&](std::string& madeSoFar, size_t done) {
            // Once the text passes kMaxCommandText, returning false stops the table part-way, and
            // tooLong records why.
            if (madeSoFar.size() > kMaxCommandText)
            {
                tooLong = true;
                return false;
            }
            // A report at the first line, then a few times a second: the
            // dialog redraws at each.
            if (done > 1 && sinceReport.Time() < 50)
                return true;
            // The stopwatch restarts at each report. If Update returns false, building stops and
            // made ends false, with no message.
            sinceReport.Start();
            return progress.Update(static_cast<double>(done) / static_cast<double>(lines));
        };
        // When the append stops early, made is false and the caller does nothing.
        made = csv ? table->AppendCsv(text, each) : table->AppendTabSeparated(text, "\r\n", each);
    }
    catch (const std::bad_alloc&)
    {
        // The partial text is released before the message box, and the progress dialog is already
        // gone when its scope ended.
        text = std::string();
        wxMessageBox(wxString::Format("There is not enough memory to %s the table of the distribution of %s.", doing,
                                      rollText),
                     "Memory Error", wxOK | wxICON_ERROR, this);
        return false;
    }
    if (tooLong)
    {
        // A table cut short is dropped, so nothing partial is copied or saved.
        text = std::string();
        wxMessageBox(wxString::Format("The table of the distribution of %s is too long to %s: it comes to more "
                                      "than %s of text, the most one command makes.",
                                      rollText, doing, TextSizeText(kMaxCommandText)),
                     "Error", wxOK | wxICON_ERROR, this);
        return false;
    }
    return made;
}

void DistributionWindow::OnCopy(wxCommandEvent&)
{
    std::string text;
    if (!MakeTableText(false, "Copy", text))
        return;
    // When the clipboard cannot be opened, the copy is dropped silently.
    wxClipboardLocker clipboard;
    if (!clipboard)
        return;
    // Tables of totals are ASCII and may be hundreds of megabytes: handed
    // over as they are. Results of a text table may be any text.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    // ASCII text is moved into the data object without conversion. Any other text is converted
    // from UTF-8. Either way the clipboard takes the object.
    if (ascii)
        wxTheClipboard->SetData(new AsciiTextDataObject(std::move(text)));
    else
        wxTheClipboard->SetData(new wxTextDataObject(FromUtf8(text)));
}

void DistributionWindow::OnSaveCsv(wxCommandEvent&)
{
    wxFileDialog dialog(this, "Save as CSV", wxEmptyString, FileNameOf(rollText),
                        "CSV files (*.csv)|*.csv|All files (*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString path = dialog.GetPath();
    // A name with no extension gets ".csv": "table" becomes "table.csv", while "table.txt" stays
    // as it is.
    if (wxFileName(path).GetExt().empty())
        path += ".csv";
    std::string text;
    // The text is built only after a path is chosen, so cancelling the dialog costs nothing.
    if (!MakeTableText(true, "Save as CSV", text))
        return;
    wxBusyCursor busy;
    if (!WriteFileSafely(path, text))
        wxMessageBox("Could not save \"" + path + "\".", "Save as CSV", wxOK | wxICON_ERROR, this);
}

void DistributionWindow::OnClose(wxCommandEvent&)
{
    // Destroy rather than delete: wx frees a top-level frame only once its pending events are
    // handled.
    Destroy();
}

void DistributionWindow::OnListSelected(wxDataViewEvent&)
{
    const long selected = list->GetSelection();
    // A negative selection, meaning no row, leaves the highlight as it is.
    if (selected >= 0)
        chart->Highlight(static_cast<size_t>(selected));
}
