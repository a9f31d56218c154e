#pragma once

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/window.h>

// A message box with this caption and text, answered with OK. Sets *shown
// when it comes, so a test can wait for a box raised by a real click.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox>
{
public:
    ExpectMessageBox(wxWindow* parent, const wxString& caption, const wxString& message, bool* shown = nullptr)
        : parent(parent), caption(caption), message(message), shown(shown)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_EQ(dialog->GetCaption(), caption);
        EXPECT_EQ(dialog->GetMessage(), message);
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_ERROR);
        if (shown)
            *shown = true;
        return wxID_OK;
    }

private:
    wxWindow* parent;
    wxString caption;
    wxString message;
    bool* shown;
};
