#pragma once

#include "ui/widgets/VirtualTextList.h"
#include "core/text/StoredLines.h"

#include <memory>
#include <string>
#include <vector>

// The main window's results list: the lines of the last Roll command, held
// here as UTF-8 and shown through the virtual list, which draws only the
// rows in view (a command can write 10000 lines of thousands of characters).
class ResultsList : public VirtualTextList
{
public:
    ResultsList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Replaces the lines; no line is selected afterwards.
    void SetLines(std::vector<std::string> newLines);
    void Clear();

    size_t GetCount() const { return lines->GetLineCount(); }
    wxString GetLine(size_t index) const { return lines->GetLine(index); }
    const std::vector<std::string>& GetLines() const { return lines->Get(); }
    // Takes the lines out, leaving the list empty (for re-sorting them).
    std::vector<std::string> TakeLines();

private:
    std::shared_ptr<StoredLines> lines;
};
