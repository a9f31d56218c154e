#pragma once

#include "core/text/LineSource.h"

#include <string>
#include <vector>

// Lines held in memory as UTF-8, such as the results of one Roll command.
// The longest line (by its UTF-8 length) stands for the widest.
class StoredLines : public LineSource
{
public:
    void Set(std::vector<std::string> newLines);
    // Takes the lines out, leaving none.
    std::vector<std::string> Take();
    const std::vector<std::string>& Get() const { return lines; }

    size_t GetLineCount() const override { return lines.size(); }
    // An empty text beyond the last line.
    wxString GetLine(size_t index) const override;
    size_t GetWidestLine() const override { return widest; }

private:
    std::vector<std::string> lines;
    size_t widest = 0;
};
