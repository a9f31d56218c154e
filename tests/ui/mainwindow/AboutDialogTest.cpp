// The About dialog: opened from the main window's File menu as a modal
// dialog that names the program and its version, and closed with OK.

#include "MainWindowDriver.h"

#include "ui/mainwindow/AboutDialog.h"

#include <cstdlib>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/testing.h>

namespace
{
// The About dialog over this parent, checked as it is about to be shown and
// answered with its OK button.
class ExpectAbout : public wxExpectModalBase<AboutDialog, ExpectAbout>
{
public:
    ExpectAbout(wxWindow* parent, bool* shown) : parent(parent), shown(shown) {}

protected:
    int OnInvoked(AboutDialog* dialog) const override
    {
        *shown = true;
        EXPECT_EQ(dialog->GetTitle(), "About Tessaro");
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));

        wxString text;
        wxSize picture;
        for (wxWindow* child : dialog->GetChildren())
        {
            if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
                text = label->GetLabel();
            else if (wxStaticBitmap* bitmap = dynamic_cast<wxStaticBitmap*>(child))
                picture = bitmap->GetBitmap().GetSize();
        }
        EXPECT_EQ(text.BeforeFirst('\n'), "Tessaro 2.0d7");
        EXPECT_EQ(text.Freq('\n'), 2u) << "three lines";
        EXPECT_EQ(picture, wxSize(200, 100));
        EXPECT_NE(dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK)), nullptr);

        // Centred over the main window.
        const wxPoint over = parent->GetScreenRect().GetPosition() + parent->GetSize() / 2;
        const wxPoint centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
        EXPECT_LE(std::abs(over.x - centre.x), 1);
        EXPECT_LE(std::abs(over.y - centre.y), 1);
        return wxID_OK;
    }

private:
    wxWindow* parent;
    bool* shown;
};
} // namespace

using AboutDialogTest = ProgramTest;

TEST_F(AboutDialogTest, OpensFromTheFileMenuAndClosesWithOk)
{
    StartProgram();
    bool shown = false;
    wxTEST_DIALOG(MainWindowDriver(window).Command(DicerWindow::ID_ABOUT), ExpectAbout(window, &shown));
    EXPECT_TRUE(shown);

    // Closed and gone: only the main window is left.
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 1; }));
    EXPECT_EQ(wxTopLevelWindows.front(), window);
}
