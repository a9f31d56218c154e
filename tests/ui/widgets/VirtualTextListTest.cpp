// The shared virtual list, fed by a source that makes its lines when asked,
// as the probability window's is: 50,001 lines of 13,600 characters, which
// would be 680 MB if they were all built.

#include "UiTestSupport.h"

#include "ui/widgets/VirtualTextList.h"

#include <memory>
#include <set>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace
{
// Line i is its number followed by dots: the line with the largest number
// (the last) is the widest. Remembers which lines were asked for.
class MadeLines : public LineSource
{
public:
    MadeLines(size_t count, size_t width) : count(count), width(width) {}

    size_t GetLineCount() const override { return count; }
    wxString GetLine(size_t index) const override
    {
        asked.insert(index);
        const wxString number = wxString::Format("%zu ", index);
        return number + wxString('.', width - number.length() - (count - 1 - index) % 2);
    }
    size_t GetWidestLine() const override { return count - 1; }

    mutable std::set<size_t> asked;

private:
    size_t count;
    size_t width;
};

class VirtualTextListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "lines");
        list = new VirtualTextList(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
    }
    void TearDown() override { EXPECT_TRUE(CloseAllWindows()); }

    // Shows the frame and waits until the list has drawn.
    void ShowAndPaint(const MadeLines& source)
    {
        frame->Show();
        ASSERT_TRUE(WaitFor([&] { return list->IsShownOnScreen(); }));
        frame->Update();
        ASSERT_TRUE(WaitFor([&] { return source.asked.count(0) > 0; }));
    }

    wxFrame* frame = nullptr;
    VirtualTextList* list = nullptr;
};
} // namespace

TEST_F(VirtualTextListTest, AsksOnlyForTheLinesItDraws)
{
    auto source = std::make_shared<MadeLines>(50001, 13600);
    list->SetSource(source);
    ShowAndPaint(*source);
    EXPECT_EQ(list->GetItemCount(), 50001);
    EXPECT_EQ(list->GetItemText(0), source->GetLine(0));

    // The column reaches to the end of the widest line.
    int widest = 0;
    list->GetTextExtent(source->GetLine(50000), &widest, nullptr);
    EXPECT_GE(list->GetColumnWidth(), widest);

    // Showing the last line asks for the lines around it, not those between.
    source->asked.clear();
    list->SetSelection(50000);
    frame->Update();
    ASSERT_TRUE(WaitFor([&] { return source->asked.count(50000) > 0; }));
    EXPECT_EQ(list->GetSelection(), 50000);
    EXPECT_LT(source->asked.size(), 100u);
    EXPECT_GE(*source->asked.begin(), 49900u);
}

TEST_F(VirtualTextListTest, FollowsItsSourceAndItsSize)
{
    auto source = std::make_shared<MadeLines>(3, 40);
    list->SetSource(source);
    ShowAndPaint(*source);
    EXPECT_EQ(list->GetItemCount(), 3);

    // Short lines: the column fills the list, and follows it when it grows.
    frame->SetSize(frame->GetSize() + wxSize(200, 0));
    EXPECT_TRUE(WaitFor([&] { return list->GetColumnWidth() >= list->GetClientSize().x; }));
    EXPECT_GE(list->GetClientSize().x, 400);

    list->SetSource(nullptr);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetSelection(), -1);
}
