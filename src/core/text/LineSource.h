#pragma once

#include <cstddef>
#include <wx/string.h>

// The lines of a list, handed out one at a time. A list that draws only the
// rows in view asks only for those, so the lines need never all exist at
// once: they can be held (StoredLines) or made when asked for.
class LineSource
{
public:
    virtual ~LineSource() = default;

    virtual size_t GetLineCount() const = 0;
    // The line at index, 0 for the first; below GetLineCount().
    virtual wxString GetLine(size_t index) const = 0;
    // The index of the line that needs the most room, so that a list can
    // size itself by measuring that one line. Any index when there are none.
    virtual size_t GetWidestLine() const = 0;
};
