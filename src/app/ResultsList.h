#pragma once

#include <string>
#include <vector>
#include <wx/listctrl.h>

// The main window's results list. A roll command can produce 10000 lines of
// thousands of characters; a list that stores and lays out every line would
// spend far longer showing them than rolling them. This list keeps the lines
// itself and draws only the rows in view. One column, no header, single
// selection; lines are stored as UTF-8.
class ResultsList : public wxListCtrl
{
public:
    ResultsList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    void SetLines(std::vector<std::string> newLines);
    void Clear();

    size_t GetCount() const { return lines.size(); }
    wxString GetLine(size_t index) const;
    const std::vector<std::string>& GetLines() const { return lines; }
    // Takes the lines out, leaving the list empty (for re-sorting them).
    std::vector<std::string> TakeLines();

    // The selected line, or -1.
    long GetSelection() const;
    void SetSelection(long index);

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void FitColumn();
    void OnSize(wxSizeEvent& event);

    std::vector<std::string> lines;
    size_t widest = 0; // index of the line with the most characters
};
