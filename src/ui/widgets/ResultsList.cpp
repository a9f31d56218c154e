/*
 * Holds the results in a shared StoredLines that the list reads as its line source. Each change
 * clears the selection first, then tells the list the lines changed.
 */
#include "ui/widgets/ResultsList.h"

ResultsList::ResultsList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : VirtualTextList(parent, id, pos, size), lines(std::make_shared<StoredLines>())
{
    SetSource(lines);
}

void ResultsList::SetLines(std::vector<std::string> newLines)
{
    SetSelection(-1);
    lines->Set(std::move(newLines));
    LinesChanged();
}

void ResultsList::Clear()
{
    SetLines({});
}

std::vector<std::string> ResultsList::TakeLines()
{
    SetSelection(-1);
    std::vector<std::string> taken = lines->Take();
    LinesChanged();
    return taken;
}
