#include "CoreTestSupport.h"

#include "core/mainwindow/SavedRollsFile.h"

#include <sys/stat.h>

namespace
{
std::vector<wxString> Entries(std::initializer_list<const char*> texts)
{
    std::vector<wxString> entries;
    for (const char* text : texts)
        entries.push_back(wxString::FromUTF8(text));
    return entries;
}
} // namespace

class SavedRollsFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.IsOk()); }
    ScopedTempDir dir;
};

TEST_F(SavedRollsFileTest, RoundTripsEntriesInOrder)
{
    const auto entries = Entries({"1 of 4d6", "3 of 4d6+1 drop low 1", "1 of 4d6", "2 of Drachenwürfel"});
    ASSERT_TRUE(SavedRollsFile::Write("rolls", entries));
    EXPECT_EQ(ReadFile("rolls"), "1 of 4d6\n3 of 4d6+1 drop low 1\n1 of 4d6\n2 of Drachenw\xC3\xBCrfel\n");
    EXPECT_EQ(SavedRollsFile::Read("rolls"), entries);
    // Written through a temporary file that is renamed into place.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"rolls"});
}

TEST_F(SavedRollsFileTest, ReadsLinesAsTheyCome)
{
    struct Case
    {
        std::string bytes;
        std::vector<wxString> entries;
    };
    const std::string longLine(300, 'a');
    const Case cases[] = {
        {"1 of 2d6\r\n2 of 3d8\r\n", Entries({"1 of 2d6", "2 of 3d8"})},
        {"\n\n1 of 2d6\n\n", Entries({"1 of 2d6"})},
        {"no newline at the end", Entries({"no newline at the end"})},
        {"", {}},
        // A line comes back whole, however long.
        {longLine + "\n", {wxString(300, 'a')}},
        {std::string(1000, 'b') + "\r\n", {wxString(1000, 'b')}},
        // Carriage returns within a line stay; at its end they are the line end.
        {std::string(254, 'a') + "\rb\n" + std::string(255, 'c') + std::string(255, '\r') + "d\r\r\n\r\n",
         {wxString(254, 'a') + "\rb", wxString(255, 'c') + wxString(255, '\r') + "d"}},
        // Bytes that are not UTF-8 are kept rather than dropped.
        {"1 of W\xFCrfel\n", {wxString("1 of W") + wxUniChar(0xFC) + "rfel"}},
    };
    for (const Case& c : cases)
    {
        WriteFile("rolls", c.bytes);
        EXPECT_EQ(SavedRollsFile::Read("rolls"), c.entries) << c.bytes;
    }
}

TEST_F(SavedRollsFileTest, MissingFileReadsEmptyAndEmptyListKeepsTheFile)
{
    EXPECT_TRUE(SavedRollsFile::Read("rolls").empty());
    EXPECT_TRUE(SavedRollsFile::Read(".").empty()); // a directory is no file

    WriteFile("rolls", "1 of 4d6\n");
    EXPECT_TRUE(SavedRollsFile::Write("rolls", {}));
    EXPECT_EQ(ReadFile("rolls"), "1 of 4d6\n");
}

// Written the safe way: quietly, through a link to its target, and never over
// a file the user made read-only.
TEST_F(SavedRollsFileTest, UnwritablePlacesFailQuietlyAndLinksStayLinks)
{
    WriteFile("kept", "1 of 2d6\n");
    ASSERT_EQ(chmod("kept", 0444), 0);
    ASSERT_EQ(symlink("kept", "rolls"), 0);
    ASSERT_EQ(mkdir("elsewhere", 0700), 0);
    ASSERT_EQ(symlink("elsewhere/rolls", "linked"), 0);

    StderrCapture stderrText;
    EXPECT_FALSE(SavedRollsFile::Write("missing-folder/rolls", Entries({"1 of 4d6"})));
    EXPECT_FALSE(SavedRollsFile::Write("rolls", Entries({"1 of 4d6"})));
    EXPECT_TRUE(SavedRollsFile::Write("linked", Entries({"1 of 4d8"})));
    EXPECT_EQ(stderrText.Text(), "");

    EXPECT_EQ(ReadFile("kept"), "1 of 2d6\n");
    EXPECT_EQ(ReadFile("elsewhere/rolls"), "1 of 4d8\n");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"kept", "rolls", "elsewhere", "linked"}));
}
