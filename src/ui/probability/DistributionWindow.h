#pragma once

#include "core/probability/DistributionTable.h"
#include "ui/widgets/VirtualRowList.h"
#include "support/Count.h"

#include <memory>
#include <string>
#include <wx/frame.h>
#include <vector>

class RollExpression;
class DistributionChart;

// The lines of a distribution in a report list with a column per cell of the
// table. It is a VirtualRowList, like the results list: it asks the table
// only for the rows in view, so 50,000 lines of thousands of digits open at
// once, and assistive tools read its rows and headings.
class DistributionList : public VirtualRowList
{
public:
    DistributionList(wxWindow* parent, std::shared_ptr<const DistributionTable> table);

    wxString GetItemText(long line, int column) const;
    wxString GetHeading(int column) const;
    // The width given to a column; the toolkit tells its own only once the
    // list is on screen.
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

private:
    std::shared_ptr<const DistributionTable> table;
    std::vector<int> widths;
};

// The window of the Distribution command: how likely every total of one roll
// is, exactly. A bar chart above, a summary (mean, standard deviation, least
// and greatest total, the likeliest), a note that the figures are for one
// roll, and the table as a list. Ctrl+C copies the table as tab-separated
// text, Ctrl+S saves it as a CSV file, Ctrl+W closes the window. Each command
// opens a window of its own, a child of the main window, which closes it
// when it closes.
class DistributionWindow : public wxFrame
{
public:
    // Computes the distribution of one roll of `roll`, which the main window
    // repeats `rolls` times, showing progress (and Cancel) when it takes
    // long, and opens a window with it. A roll too large to compute is
    // refused with a message; after a cancel nothing is shown. Returns the
    // window, or nullptr.
    static DistributionWindow* Open(wxWindow* parent, const RollExpression& roll, Count rolls);

    DistributionWindow(wxWindow* parent, const wxString& rollText, Count rolls,
                       std::shared_ptr<const RollDistribution> distribution);

    const DistributionTable& GetTable() const { return *table; }
    DistributionList* GetList() const { return list; }
    DistributionChart* GetChart() const { return chart; }
    // The texts above the list, as they read unwrapped.
    const wxString& GetSummary() const { return summaryText; }
    const wxString& GetNote() const { return noteText; }

private:
    // The table as text, tab-separated for Copy or CSV for Save, made with
    // progress and Cancel once it takes a while. False when it is not made:
    // cancelled, or longer than one command may make or than memory holds,
    // which a message then says (under `title`).
    bool MakeTableText(bool csv, const wxString& title, std::string& text);
    void CreateControls(Count rolls);
    void OnCopy(wxCommandEvent& event);
    void OnSaveCsv(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnListSelected(wxDataViewEvent& event);

    wxString rollText;
    std::shared_ptr<const DistributionTable> table;
    DistributionChart* chart = nullptr;
    DistributionList* list = nullptr;
    wxString summaryText;
    wxString noteText;

    wxDECLARE_EVENT_TABLE();
};
