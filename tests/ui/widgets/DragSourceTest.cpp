// The roll label and the die picture beside it: a drag from either carries
// the roll label's current text, as plain text any window can take.

#include "MainWindowDriver.h"
#include "MouseDrag.h"

#include "ui/widgets/StaticTextDataObject.h"

#include <functional>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace
{
// Takes or refuses every text dropped on its window; remembers the last
// text taken and counts the drags that came over it.
class TextCatcher : public wxTextDropTarget
{
public:
    TextCatcher(wxString* dropped, int* entered, bool accepts) : dropped(dropped), entered(entered), accepts(accepts)
    {
    }

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override
    {
        ++*entered;
        return OnDragOver(x, y, def);
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override
    {
        return accepts ? wxTextDropTarget::OnDragOver(x, y, def) : wxDragNone;
    }
    bool OnDropText(wxCoord, wxCoord, const wxString& text) override
    {
        if (accepts)
            *dropped = text;
        return accepts;
    }

private:
    wxString* dropped;
    int* entered;
    bool accepts;
};
} // namespace

class DragSourceTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StartProgram();
    }

    // A plain window beside the main window that takes (or refuses) text.
    wxFrame* OpenTarget(bool accepts)
    {
        const wxRect main = window->GetScreenRect();
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "target", wxPoint(main.GetRight() + 50, main.y),
                                     wxSize(300, 200));
        frame->SetDropTarget(new TextCatcher(&dropped, &entered, accepts));
        frame->Show();
        EXPECT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
        return frame;
    }

    MainWindowDriver ui() const { return MainWindowDriver(window); }

    wxString dropped;
    int entered = 0;
};

TEST_F(DragSourceTest, BothSourcesOfferTheLabelsCurrentText)
{
    StaticTextDataObject* fromLabel = ui().Label().GetDataObject();
    StaticTextDataObject* fromPicture = ui().Picture().GetDataObject();
    ASSERT_NE(fromLabel, nullptr);
    ASSERT_NE(fromPicture, nullptr);
    EXPECT_EQ(fromLabel->GetText(), "1 of 1d4");
    EXPECT_EQ(fromPicture->GetText(), "1 of 1d4");

    ui().SetText(DicerWindow::ID_ROLLS, "3");
    ui().SetDice(4);
    ui().ChooseType("6");
    EXPECT_EQ(fromLabel->GetText(), "3 of 4d6");
    EXPECT_EQ(fromPicture->GetText(), "3 of 4d6");
}

TEST_F(DragSourceTest, DraggingEitherSourceDropsTheLabelOnAnotherWindow)
{
    wxFrame* target = OpenTarget(true);
    struct Case
    {
        const char* source;
        std::function<wxWindow&()> control;
        const char* rolls;
        const char* label;
    };
    const MainWindowDriver w = ui();
    const Case cases[] = {
        {"label", [&]() -> wxWindow& { return w.Label(); }, "1", "1 of 1d4"},
        {"picture", [&]() -> wxWindow& { return w.Picture(); }, "3", "3 of 1d4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        dropped.clear();
        w.SetText(DicerWindow::ID_ROLLS, c.rolls);
        MouseDrag drag(c.control(), Centre(*target), false);
        ASSERT_TRUE(drag.Run());
        EXPECT_TRUE(WaitFor([&] { return !dropped.empty(); })) << "nothing was dropped";
        EXPECT_EQ(dropped, c.label);
        // Even a move leaves the label as it was.
        EXPECT_EQ(w.Label().GetLabel(), c.label);
        EXPECT_EQ(window->GetRollLabel(), c.label);
    }
}

TEST_F(DragSourceTest, RefusedOrCancelledDragChangesNothing)
{
    wxFrame* refusing = OpenTarget(false);
    struct Case
    {
        const char* ending;
        wxPoint to;
        bool cancel;
        bool overTarget;
    };
    const wxRect main = window->GetScreenRect();
    const Case cases[] = {
        {"over a window that refuses it", Centre(*refusing), false, true},
        {"over no window", wxPoint(main.GetRight() + 100, main.GetBottom() + 300), false, false},
        {"cancelled with Escape", Centre(*refusing), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ending);
        entered = 0;
        MouseDrag drag(ui().Label(), c.to, c.cancel);
        ASSERT_TRUE(drag.Run());
        if (c.overTarget)
        {
            EXPECT_GT(entered, 0) << "the drag never reached the window";
        }
        EXPECT_EQ(dropped, "");
        EXPECT_EQ(ui().Label().GetLabel(), "1 of 1d4");
        EXPECT_EQ(window->GetRollLabel(), "1 of 1d4");
    }

    // The window still works as before.
    ui().SetText(DicerWindow::ID_ROLLS, "2");
    ui().Roll();
    EXPECT_EQ(ui().Lines().size(), 2u);
}
