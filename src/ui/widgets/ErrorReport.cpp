/*
 * Rethrows the exception being handled to sort it: std::bad_alloc gets a fixed memory message,
 * other std exceptions show what() read as UTF-8, and anything else propagates.
 */
#include "ui/widgets/ErrorReport.h"

#include <exception>
#include <new>
#include <wx/msgdlg.h>
#include <wx/string.h>

void ReportCurrentError(wxWindow* parent)
{
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        wxMessageBox("There is not enough memory to finish this command.", "Memory Error", wxOK | wxICON_ERROR,
                     parent);
    }
    catch (const std::exception& error)
    {
        wxMessageBox(wxString::FromUTF8(error.what()), "Error", wxOK | wxICON_ERROR, parent);
    }
}
