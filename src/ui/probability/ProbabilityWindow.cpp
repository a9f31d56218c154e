#include "ui/probability/ProbabilityWindow.h"
#include "ui/widgets/AccessibleNames.h"

#include "ui/widgets/AsciiTextDataObject.h"
#include "ui/widgets/KeyCommands.h"
#include "ui/widgets/VirtualTextList.h"
#include "core/probability/ProbabilityLines.h"
#include "resources/DicerIcon16.xpm"

#include <climits>
#include <cstring>
#include <new>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(ProbabilityWindow, wxFrame)
    EVT_MENU(wxID_COPY, ProbabilityWindow::OnCopy)
    EVT_MENU(wxID_CLOSE, ProbabilityWindow::OnClose)
wxEND_EVENT_TABLE()

namespace
{
// The clipboard hands text over with its length in an int.
constexpr size_t kMaxClipboardText = INT_MAX;

wxString SizeText(size_t bytes)
{
    return wxFileName::GetHumanReadableSize(wxULongLong(bytes), "0 B", 1, wxSIZE_CONV_TRADITIONAL);
}
} // namespace

ProbabilityWindow::ProbabilityWindow(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    SetIcon(wxIcon(dicericon16_xpm));

    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    distributionList = new VirtualTextList(panel, wxID_ANY, wxDefaultPosition, wxSize(240, 240));
    SetAccessibleName(*distributionList, "Probabilities");
    distributionList->SetName("listBox");
    distributionList->SetToolTip("Every total with the number of ways to roll it, out of all outcomes, and "
                                 "their ratio.\nCtrl+C copies every line; Ctrl+W closes the window.");

    // The list fills the window, which opens at the size that gives the list
    // its 240 x 240 pixels and cannot be made smaller.
    wxBoxSizer* listSizer = new wxBoxSizer(wxVERTICAL);
    listSizer->Add(distributionList, 1, wxEXPAND);
    panel->SetSizer(listSizer);
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    SetAutoLayout(true);
    frameSizer->Fit(this);
    frameSizer->SetSizeHints(this);

    // No menu bar: the two commands are keys only, and they work whichever
    // control has the focus.
    RouteKeyCommands(*this, {
                                wxAcceleratorEntry(wxACCEL_CTRL, 'C', wxID_COPY),
                                wxAcceleratorEntry(wxACCEL_CTRL, 'W', wxID_CLOSE),
                            });
}

void ProbabilityWindow::SetDistribution(std::shared_ptr<const ProbabilityDistribution> shown)
{
    distribution = shown;
    distributionList->SetSource(std::make_shared<ProbabilityLines>(std::move(shown)));
}

// Every line, each ended by "\r\n". The text is made in one piece of memory
// and handed to the clipboard as it is: 10000d6 makes some 680 MB of it.
// A text the clipboard cannot take, or memory cannot hold, is not made, and a
// message says why.
void ProbabilityWindow::OnCopy(wxCommandEvent&)
{
    if (!distribution)
        return;
    const wxString roll = ProbabilityRollText(distribution->GetCount(), distribution->GetSides(),
                                              distribution->GetModifier());
    const char* const lineEnd = "\r\n";
    const size_t length = distribution->AllLinesLength(std::strlen(lineEnd));
    if (length > kMaxClipboardText)
    {
        wxMessageBox(wxString::Format("The lines of the probability of %s are too long to copy: they come to "
                                      "about %s of text, and the clipboard takes at most %s.",
                                      roll, SizeText(length), SizeText(kMaxClipboardText)),
                     "Error", wxOK | wxICON_ERROR, this);
        return;
    }

    std::string text;
    try
    {
        wxBusyCursor busy;
        distribution->AppendAllLines(text, lineEnd);
    }
    catch (const std::bad_alloc&)
    {
        wxMessageBox(wxString::Format("There is not enough memory to copy the lines of the probability of %s "
                                      "(about %s of text).",
                                      roll, SizeText(length)),
                     "Memory Error", wxOK | wxICON_ERROR, this);
        return;
    }

    wxClipboardLocker clipboard;
    if (!clipboard)
        return;
    wxTheClipboard->SetData(new AsciiTextDataObject(std::move(text)));
}

void ProbabilityWindow::OnClose(wxCommandEvent&)
{
    Destroy();
}
