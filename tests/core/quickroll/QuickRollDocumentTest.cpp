#include "QuickRollTestSupport.h"

#include "core/quickroll/QuickRollDocument.h"
#include "core/quickroll/QuickRollFile.h"
#include "core/quickroll/UnsavedQuickRolls.h"

#include <functional>
#include <sys/stat.h>
#include <wx/filefn.h>

class QuickRollDocumentTest : public QuickRollTest
{
};

// What a window asks about before it closes: anything a file would keep
// differently since the rolls were last kept.
TEST_F(QuickRollDocumentTest, ChangedIsWhatASaveWouldKeepDifferently)
{
    struct Case
    {
        const char* what;
        std::function<void(QuickRollSet&)> change;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](QuickRollSet&) {}, false},
        {"a roll added", [](QuickRollSet& s) { s.AddRollText("1d8"); }, true},
        {"a count", [](QuickRollSet& s) { s.AdjustTimes(0, +1); }, true},
        {"a name", [](QuickRollSet& s) { s.RenameRoll(0, "Hit"); }, true},
        {"a roll changed", [](QuickRollSet& s) { s.ChangeRoll(0, "2d8"); }, true},
        {"a roll removed", [](QuickRollSet& s) { s.RemoveRoll(1); }, true},
        {"changed and changed back",
         [](QuickRollSet& s) {
             s.AdjustTimes(0, +1);
             s.AdjustTimes(0, -1);
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuickRollSet rolls = MakeRolls({{1, "", "2d6"}, {3, "Attack", "1d20+5"}});
        QuickRollDocument document;
        document.MarkKept(rolls, "party.qr");
        c.change(rolls);
        EXPECT_EQ(document.IsChanged(rolls), c.changed);
        EXPECT_EQ(document.Path(), "party.qr");
        document.MarkKept(rolls, "other.qr");
        EXPECT_FALSE(document.IsChanged(rolls));
    }
}

// A signal ends the program: each window's rolls go to a new file, never
// over one, and the next start names them once.
TEST_F(QuickRollDocumentTest, UnsavedRollsGoToNewFilesNamedAtTheNextStart)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    const wxString folder = wxGetCwd();
    WriteFile("unsaved-1.qr", "Mine: 1d4\n");
    const QuickRollSet first = MakeRolls({{2, "Attack", "1d20+5"}});
    QuickRollSet second;
    ASSERT_TRUE(second.AddRollText("1d8+2d6"));

    EXPECT_EQ(UnsavedQuickRolls::Keep(folder, first), folder + "/unsaved-2.qr");
    EXPECT_EQ(UnsavedQuickRolls::Keep(folder, second), folder + "/unsaved-3.qr");
    EXPECT_EQ(ReadFile("unsaved-1.qr"), "Mine: 1d4\n");
    EXPECT_EQ(ReadFile("unsaved-2.qr"), "Attack: 2 of 1d20+5\n");
    QuickRollSet back;
    QuickRollFile::Open("unsaved-3.qr", back);
    EXPECT_EQ(Listing(back), "1d8+2d6 x1");

    // A file the user took away meanwhile is not named.
    ASSERT_EQ(std::remove("unsaved-3.qr"), 0);
    EXPECT_EQ(UnsavedQuickRolls::TakeNoted(folder), std::vector<wxString>{"unsaved-2.qr"});
    EXPECT_TRUE(UnsavedQuickRolls::TakeNoted(folder).empty());
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"unsaved-1.qr", "unsaved-2.qr"}));

    // A folder that takes no file keeps nothing and notes nothing.
    EXPECT_EQ(UnsavedQuickRolls::Keep(folder + "/no such folder", first), "");
    EXPECT_EQ(UnsavedQuickRolls::Message("/home/u/.local/share/tessaro", {"unsaved-2.qr", "unsaved-3.qr"}),
              "When the program was last ended, QuickRoll windows had changes nobody had saved. They were kept in "
              "\"/home/u/.local/share/tessaro\":\n\n    unsaved-2.qr\n    unsaved-3.qr\n\nOpen QuickRoll (Ctrl+O) "
              "opens them.");
}
