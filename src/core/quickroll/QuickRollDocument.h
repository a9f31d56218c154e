#pragma once

#include <string>
#include <wx/string.h>

class QuickRollSet;

// The file a QuickRoll window's rolls belong to, and whether they changed
// since they were last kept: read from it, written to it, or fresh from New
// QuickRoll with their first roll. A change is anything a file would keep
// differently (a roll, a name, a count); changed back, the rolls count as
// kept again. The Sum Rolls setting and the results are no part of it.
class QuickRollDocument
{
public:
    // The rolls as they are now are kept, in the file at path (empty for a
    // window that has none yet).
    void MarkKept(const QuickRollSet& rolls, const wxString& path);
    bool IsChanged(const QuickRollSet& rolls) const;
    // The file, or empty.
    const wxString& Path() const { return path; }

private:
    wxString path;
    std::string keptText;
};
