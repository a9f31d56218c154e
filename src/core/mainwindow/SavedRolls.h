#pragma once

#include "core/text/LineSource.h"

#include <vector>
#include <wx/string.h>

// The entries of the saved-rolls list, as the list shows them: a line
// source, so that the list draws only the rows in view and a "rolls" file of
// a million lines opens (and the window closes) at once.
class SavedRolls : public LineSource
{
public:
    void Set(std::vector<wxString> newEntries);
    const std::vector<wxString>& Entries() const { return entries; }
    // Appends an entry and returns its index.
    size_t Add(const wxString& entry);
    // Removes the entry at index; false when there is none.
    bool Remove(size_t index);

    size_t GetLineCount() const override { return entries.size(); }
    // An empty text beyond the last entry.
    wxString GetLine(size_t index) const override;
    size_t GetWidestLine() const override { return widest; }

private:
    void FindWidest();

    std::vector<wxString> entries;
    size_t widest = 0; // the longest entry
};
