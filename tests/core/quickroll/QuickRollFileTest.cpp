#include "QuickRollTestSupport.h"

#include "core/quickroll/QuickRollFile.h"
#include "core/text/LineFile.h"

namespace
{
class QuickRollFileTest : public QuickRollTest
{
protected:
    void SetUp() override
    {
        QuickRollTest::SetUp();
        RefPtr<CustomDice> table = NewDie("Treasure Table");
        table->SetName("T");
        table->textTable = true;
        table->AddTextSlot(1, "a ruby", nullptr);
        Registry().Add(table);
    }
};
} // namespace

TEST_F(QuickRollFileTest, WritesOneLinePerRolledRollInOrder)
{
    struct Case
    {
        const char* what;
        QuickRollSet rolls;
        std::string bytes;
    };
    const Case cases[] = {
        {"names and counts", MakeRolls({{1, "Fate", "4dF"}, {3, "Attack", "1d20+5"}, {1, "", "2d6"}}),
         "Attack: 3 of 1d20+5\n2d6\nFate: 4dF\n"},
        {"one roll", MakeRolls({{1, "", "2d6"}}), "2d6\n"},
        {"rolls never rolled are left out", MakeRolls({{0, "Idle", "2d6"}, {-2, "", "3d6"}, {2, "", "4d6 drop high 1"}}),
         "2 of 4d6 drop high 1\n"},
        {"text-table die and fixed text", MakeRolls({{2, "", "Treasure Table"}, {1, "Gold", "You find [[2d6]] coins"}}),
         "Gold: You find [[2d6]] coins\n2 of Treasure Table\n"},
        {"text beyond ASCII", MakeRolls({{1, "Würfel", "2d6"}}), "W\xC3\xBCrfel: 2d6\n"},
        // A line break in a name or text would split the roll over two lines.
        {"line breaks", MakeRolls({{1, "Two\nlines", "[[1d6]]\r\nmore"}}), "Two lines: [[1d6]]  more\n"},
        // Each line reads back as its roll: a colon in an unnamed roll would
        // end a name, and a text that starts like a count would lose it.
        {"an unnamed text with a colon", MakeRolls({{2, "", "HP: [[1d6]]"}}), ": 2 of HP: [[1d6]]\n"},
        {"a text taken once that starts like a count", MakeRolls({{1, "", "3 of [[1d6]]"}}),
         "1 of 3 of [[1d6]]\n"},
        {"a named one", MakeRolls({{1, "Odd", "0 of [[1d6]]"}}), "Odd: 1 of 0 of [[1d6]]\n"},
        {"no rolls", QuickRollSet(), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QuickRollFile::Write(c.rolls), c.bytes);
    }
}

TEST_F(QuickRollFileTest, ReadsEveryLineItCanAndSkipsTheRest)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string rolls;
    };
    const std::string blanks252(252, ' ');
    const Case cases[] = {
        {"name and count", "Attack: 3 of 1d20+5\n", "Attack=1d20+5 x3"},
        {"name only", "Attack: 1d20+5\n", "Attack=1d20+5 x1"},
        {"count only", "2 of 2d6\n", "2d6 x2"},
        {"no line end at the end", "2d6", "2d6 x1"},
        {"a count of 0 means once", "0 of 2d6\n", "2d6 x1"},
        {"a negative count is kept", "-2 of 2d6\n", "2d6 x-2"},
        {"a count that does not read leaves no roll", "x of 2d6\n", ""},
        {"blanks around name and count", "Attack \t:   3  of 1d20+5  \n", "Attack=1d20+5 x3"},
        {"leading blanks of the name stay", "  Attack: 2d6\n", "  Attack=2d6 x1"},
        {"CR LF", "Attack: 3 of 1d20+5\r\n2d6\r\n", "Attack=1d20+5 x3; 2d6 x1"},
        {"lines come out in roll order", "3d8\n1d4\n2d6\n", "1d4 x1; 2d6 x1; 3d8 x1"},
        {"a later line wins", "A: 2 of 2d6\nB: 5 of 2d6\n", "B=2d6 x5"},
        {"a later line without a name removes it", "A: 2 of 2d6\n2d6\n", "2d6 x1"},
        {"lines that hold no roll", "hello\n\n\n: \n\r\n2d6\nAttack:\n", "2d6 x1"},
        {"the name ends at the first colon", "a:b: 2d6\n", ""},
        // An unnamed fixed text with a colon cannot be told from a named one.
        {"a fixed text with a colon", "HP: [[1d6]]\n", "HP=[[1d6]] x1"},
        // One blank after the colon goes with it; more stay with the roll.
        {"a named fixed text", "Loot:  You find [[1d6]]\n", "Loot= You find [[1d6]] x1"},
        {"two different fixed texts are two rolls", "Loot: You find [[1d6]] gold\nTrap: [[1d4]] damage\n",
         "Loot=You find [[1d6]] gold x1; Trap=[[1d4]] damage x1"},
        {"a named text-table roll taken once", "Loot: Treasure Table\n", "Loot=Treasure Table x1"},
        {"a name without a blank after it", "Loot:Treasure Table\n", "Loot=Treasure Table x1"},
        {"a named text-table roll with a count", "Loot: 2 of Treasure Table\n", "Loot=Treasure Table x2"},
        {"a line of 255 characters", blanks252 + "2d6\n", "2d6 x1"},
        {"the same with CR LF", blanks252 + "2d6\r\n", "2d6 x1"},
        // A longer line is read whole, however long.
        {"letters before a roll on a long line", std::string(255, 'a') + "2d6\n", ""},
        {"a long line with a count", std::string(250, ' ') + "2 of 3d6\n", "3d6 x2"},
        {"a fixed text of 1000 characters", "Long: " + std::string(990, 'x') + "[[1d6]]\n",
         "Long=" + std::string(990, 'x') + "[[1d6]] x1"},
        {"not UTF-8", "W\xFCrfel: 2d6\n", "Würfel=2d6 x1"},
        // Written as their plain modifier, which is no roll, they could not
        // be read back.
        {"rolls of no dice", "0d6\nA: 2 of 3d6 drop low 3\n2d0+1\n4\n0 of 0 of 1d6\n0d6 drop low -2\n1dF\n", "1dF x1"},
        // The writer makes a blank of it.
        {"a carriage return within a line", "A\rB: 2d6\n[[1d6]]\r\rcoins\r\n", "[[1d6]]  coins x1; A B=2d6 x1"},
        {"empty file", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuickRollSet rolls = MakeRolls({{4, "Earlier", "9d9"}});
        QuickRollFile::Read(c.bytes, rolls);
        EXPECT_EQ(Listing(rolls), c.rolls);
    }
}

TEST_F(QuickRollFileTest, WhatIsWrittenReadsBackTheSame)
{
    const QuickRollSet rolls = MakeRolls({{1, "Fate", "4dF"},
                                          {3, "Attack", "1d20+5"},
                                          {1, "", "2d6"},
                                          {2, "", "4d6+1 drop high 1"},
                                          {500, "Stats", "4d6 drop low 1"},
                                          {2, "Loot", "Treasure Table"},
                                          {1, "Würfel", "3d6-2"},
                                          {3, "Take", " Draw [[1d4]] cards"},
                                          {1, "Loot", "You find [[1d6]] gold"},
                                          {2, "Trap", "[[1d4]] damage"}});
    // Rolls that go alone: a table taken once, and fixed texts.
    for (const QuickRollSet& alone : {MakeRolls({{1, "Loot", "Treasure Table"}}), MakeRolls({{1, "", "HP: [[1d6]]"}}),
                                      MakeRolls({{1, "", "2 of [[1d6]] of 3"}}), MakeRolls({{4, "", "a: [[1d6]]"}})})
    {
        QuickRollSet readAlone;
        QuickRollFile::Read(QuickRollFile::Write(alone), readAlone);
        EXPECT_EQ(Listing(readAlone), Listing(alone));
    }
    QuickRollSet read;
    QuickRollFile::Read(QuickRollFile::Write(rolls), read);
    EXPECT_EQ(Listing(read), Listing(rolls));
}

TEST_F(QuickRollFileTest, LoadsAFileOrNothing)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    WriteFile("rolls.qr", "Attack: 3 of 1d20+5\r\nnot a roll\n2d6");
    QuickRollSet rolls = MakeRolls({{1, "", "9d9"}});
    EXPECT_TRUE(QuickRollFile::Load("rolls.qr", rolls));
    EXPECT_EQ(Listing(rolls), "Attack=1d20+5 x3; 2d6 x1");

    // What cannot be opened gives no rolls.
    for (const char* path : {"missing.qr", "."})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(QuickRollFile::Load(path, rolls));
        EXPECT_TRUE(rolls.empty());
    }
}

TEST_F(QuickRollFileTest, SavesWholeFilesAndLeavesReadOnlyOnesAlone)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    const QuickRollSet rolls = MakeRolls({{3, "Attack", "1d20+5"}, {1, "", "2d6"}});
    ASSERT_TRUE(QuickRollFile::Save("rolls.qr", rolls));
    EXPECT_EQ(ReadFile("rolls.qr"), "Attack: 3 of 1d20+5\n2d6\n");
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"rolls.qr"});

    WriteFile("locked.qr", "Old: 1d4\n");
    std::filesystem::permissions("locked.qr", std::filesystem::perms::owner_read);
    EXPECT_FALSE(QuickRollFile::Save("locked.qr", rolls));
    EXPECT_EQ(ReadFile("locked.qr"), "Old: 1d4\n");
    EXPECT_FALSE(QuickRollFile::Save("no-such-folder/rolls.qr", rolls));
}

// Typed rolls are kept whole and read back the same; a line that only the
// old reader understood (it ignored the rest) still reads as it did.
TEST_F(QuickRollFileTest, TypedRollsRoundTripAndOldLinesReadAsBefore)
{
    QuickRollSet rolls;
    QuickRollFile::Read("Damage: 2 of 1d8+2d6+3\n6d10>=7\n3d6 and more\n4d6kh3\n1d8+\n", rolls);
    EXPECT_EQ(Listing(rolls), "1d8 x1; 3d6 x1; 4d6 drop low 1 x1; Damage=1d8+2d6+3 x2; 6d10>=7 x1");
    QuickRollSet read;
    QuickRollFile::Read(QuickRollFile::Write(rolls), read);
    EXPECT_EQ(Listing(read), Listing(rolls));
    EXPECT_EQ(QuickRollFile::Write(rolls), "1d8\n3d6\n4d6 drop low 1\nDamage: 2 of 1d8+2d6+3\n6d10>=7\n");
}

// Whatever a window holds is written so that it reads back: a name the
// format cannot hold is mended (never the roll dropped), and texts and names
// of any length come back whole.
TEST_F(QuickRollFileTest, NamesAndTextsOfAnyKindReadBack)
{
    const std::string longText = std::string(1000, 'y') + " [[1d6]]";
    const std::string longName(1000, 'n');
    struct Case
    {
        const char* what;
        QuickRollSet rolls;
        std::string listing; // as read back
    };
    const Case cases[] = {
        {"a name with a colon", MakeRolls({{3, "Attack: longsword", "1d20+5"}}), "Attack; longsword=1d20+5 x3"},
        {"colons only", MakeRolls({{1, "a:b::", "2d6"}}), "a;b;;=2d6 x1"},
        {"blanks at the end of a name", MakeRolls({{2, "Hit \t", "1d8"}}), "Hit=1d8 x2"},
        {"a fixed text of 1000 characters", MakeRolls({{2, "Loot", longText.c_str()}}), "Loot=" + longText + " x2"},
        {"a name of 1000 characters", MakeRolls({{1, longName.c_str(), "3d6"}}), longName + "=3d6 x1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuickRollSet read;
        QuickRollFile::Read(QuickRollFile::Write(c.rolls), read);
        EXPECT_EQ(Listing(read), c.listing);
    }
}

// A file no one writes by hand is refused before anything of it is kept.
TEST_F(QuickRollFileTest, RefusesFilesBeyondTheBound)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    WriteFile("huge.qr", "2d6\n");
    std::filesystem::resize_file("huge.qr", kMaxLineFileBytes + 1);
    QuickRollSet rolls = MakeRolls({{1, "", "9d9"}});
    try
    {
        QuickRollFile::Load("huge.qr", rolls);
        ADD_FAILURE() << "a file beyond the bound was read";
    }
    catch (const FileTooLarge& refused)
    {
        EXPECT_STREQ(refused.what(), "\"huge.qr\" was not read: it is larger than 16 MB, more than any list of rolls.");
    }
    EXPECT_TRUE(rolls.empty());
    // A device is no file: it is not read at all.
    EXPECT_FALSE(QuickRollFile::Load("/dev/zero", rolls));
}

// A file the user names to open: read as Load reads it, or refused with why,
// so that no empty window stands for a file that was not read.
TEST_F(QuickRollFileTest, OpenRefusesWhatIsNoQuickRollFile)
{
    ScopedTempDir dir;
    ASSERT_TRUE(dir.IsOk());
    WriteFile("party.qr", "Attack: 3 of 1d20+5\n");
    WriteFile("empty.qr", "");
    WriteFile("blank.qr", "\n  \r\n");
    WriteFile("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    WriteFile("locked.qr", "2d6\n");
    ASSERT_EQ(chmod("locked.qr", 0), 0);
    struct Case
    {
        const char* path;
        const char* rolls;
        const char* refusal; // empty when it opens
    };
    const Case cases[] = {
        {"party.qr", "Attack=1d20+5 x3", ""},
        {"empty.qr", "", ""},
        {"blank.qr", "", ""},
        {"missing.qr", "", "\"missing.qr\" cannot be opened in a QuickRoll window: there is no such file."},
        {".", "", "\".\" cannot be opened in a QuickRoll window: it is a folder."},
        {"picture.png", "",
         "\"picture.png\" cannot be opened in a QuickRoll window: none of its lines is a roll (a QuickRoll file "
         "holds one roll a line, such as \"Attack: 3 of 1d20+5\")."},
        // Root reads any file: the case says nothing there.
        {"locked.qr", geteuid() == 0 ? "2d6 x1" : "",
         geteuid() == 0 ? "" : "\"locked.qr\" cannot be opened in a QuickRoll window: permission denied."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        QuickRollSet rolls = MakeRolls({{1, "", "9d9"}});
        if (*c.refusal)
        {
            EXPECT_THROW_MSG(QuickRollFile::Open(c.path, rolls), QuickRollFile::Unreadable, c.refusal);
        }
        else
        {
            QuickRollFile::Open(c.path, rolls);
        }
        EXPECT_EQ(Listing(rolls), c.rolls);
    }
}
