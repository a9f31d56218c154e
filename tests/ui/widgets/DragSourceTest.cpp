// The roll label and the die picture beside it: a drag from either carries
// the roll label's current text, as plain text any window can take.

#include "MainWindowDriver.h"
#include "MouseDrag.h"

#include "ui/widgets/DragSourceData.h"
#include "ui/widgets/StaticTextDataObject.h"

#include <functional>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/image.h>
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

namespace
{
// Pixels darker than mid grey inside the picture's border.
int DarkPixels(const wxImage& image)
{
    int dark = 0;
    for (int y = 2; y < image.GetHeight() - 2; ++y)
        for (int x = 2; x < image.GetWidth() - 2; ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
    return dark;
}
} // namespace

// The pointer carries a picture of the roll text being dragged, not a blank
// page: the text is written in it, whole up to a width the screen can show.
TEST_F(DragSourceTest, DragImageShowsTheDraggedText)
{
    const wxFont font = ui().Label().GetFont();
    const struct
    {
        wxString text;
        int widthAtLeast;
    } cases[] = {
        {"1 of 1d4", ui().Label().GetTextExtent("1 of 1d4").x},
        {"3 of 4d6+1 drop low 1", ui().Label().GetTextExtent("3 of 4d6+1 drop low 1").x},
        {wxString('9', 2000), 600},
    };
    int previousDark = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.Left(40));
        const wxImage picture = TextDragImage(c.text, font).ConvertToImage();
        EXPECT_GE(picture.GetWidth(), c.widthAtLeast);
        EXPECT_LE(picture.GetWidth(), 620);
        EXPECT_GE(picture.GetHeight(), ui().Label().GetTextExtent(c.text).y);
        const int dark = DarkPixels(picture);
        EXPECT_GT(dark, previousDark) << "more text, more ink";
        previousDark = dark;
    }
}
