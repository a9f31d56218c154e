/*
 * Formats a byte count in 1024-based units with one decimal; zero reads "0 B".
 */
#include "ui/widgets/CommandText.h"

#include <wx/filename.h>

wxString TextSizeText(size_t bytes)
{
    return wxFileName::GetHumanReadableSize(wxULongLong(bytes), "0 B", 1, wxSIZE_CONV_TRADITIONAL);
}
