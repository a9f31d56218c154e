// The window tests run inside one wx application per process. A wx assert
// becomes a test failure, and a modal dialog that no test expected fails the
// test and is cancelled, instead of waiting forever for a click.

#include "ui/mainwindow/DicerApp.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>

namespace
{
// The real application minus its own start-up and shutdown, which the tests
// call themselves; its error reporting stays.
class TestApp : public DicerApp
{
public:
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }
};

class UnexpectedDialogHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().utf8_str() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assert in " << function.utf8_str() << ": "
                                          << condition.utf8_str() << " " << message.utf8_str();
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Test discovery at build time has no display: only list.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "The window tests need an X display.\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    UnexpectedDialogHook unexpected;
    unexpected.Register();
    wxTheApp->CallOnInit();

    const int result = RUN_ALL_TESTS();

    unexpected.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
