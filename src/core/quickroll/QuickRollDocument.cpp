#include "core/quickroll/QuickRollDocument.h"

#include "core/quickroll/QuickRollFile.h"

void QuickRollDocument::MarkKept(const QuickRollSet& rolls, const wxString& keptPath)
{
    path = keptPath;
    keptText = QuickRollFile::Write(rolls);
}

// Compared as the file would hold them: the one form that says what a Save
// would keep, whatever order the changes came in.
bool QuickRollDocument::IsChanged(const QuickRollSet& rolls) const
{
    return QuickRollFile::Write(rolls) != keptText;
}
