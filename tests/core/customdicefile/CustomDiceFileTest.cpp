#include "CoreTestSupport.h"

#include "core/customdicefile/CustomDiceXml.h"
#include "core/dice/DiceRoll.h"
#include "core/text/StorableText.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace
{
const char* const kFile = "CustomDice.xml";
const RefPtr<CustomDice> kNone;

std::string Document(const std::string& dice)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CustomDiceList>" + dice + "</CustomDiceList>\n";
}

// The registry in one line: each entry's short name, "-" for an empty one,
// and "-*n" for a run of n empty entries when n is 10 or more.
std::string Describe(const CustomDiceManager& registry)
{
    std::vector<std::string> words;
    size_t empty = 0;
    const auto endRun = [&] {
        if (empty >= 10)
            words.push_back("-*" + std::to_string(empty));
        else
            words.insert(words.end(), empty, "-");
        empty = 0;
    };
    for (const RefPtr<CustomDice>& die : registry.GetDice())
    {
        if (!die)
        {
            ++empty;
            continue;
        }
        endRun();
        words.push_back(std::string(die->GetName().utf8_str()));
    }
    endRun();
    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

std::unique_ptr<wxXmlDocument> ParseXml(const std::string& xml)
{
    auto document = std::make_unique<wxXmlDocument>();
    wxStringInputStream in(wxString::FromUTF8(xml.c_str()));
    EXPECT_TRUE(document->Load(in, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES)) << xml;
    return document;
}

// Checks everything the file keeps of a die against the die it was made from.
void ExpectSameDie(const CustomDice& loaded, const CustomDice& original)
{
    SCOPED_TRACE(std::string(original.GetLongName().utf8_str()));
    EXPECT_EQ(loaded.id, original.id);
    EXPECT_EQ(loaded.GetLongName(), original.GetLongName());
    EXPECT_EQ(loaded.GetName(), original.GetName());
    EXPECT_EQ(loaded.baseProb, original.baseProb);
    EXPECT_EQ(loaded.modifier, original.modifier);
    EXPECT_EQ(loaded.textTable, original.textTable);
    ASSERT_EQ(loaded.GetBaseRoll() != nullptr, original.GetBaseRoll() != nullptr);
    if (original.GetBaseRoll())
    {
        EXPECT_EQ(loaded.GetBaseRoll()->Format(), original.GetBaseRoll()->Format());
    }
    ASSERT_EQ(loaded.slots.size(), original.slots.size());
    for (size_t i = 0; i < loaded.slots.size(); ++i)
    {
        SCOPED_TRACE(i);
        const CustomDiceSlot& a = loaded.slots[i];
        const CustomDiceSlot& b = original.slots[i];
        EXPECT_EQ(a.chance, b.chance);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.text, b.text);
        ASSERT_EQ(a.hasNested, b.hasNested);
        if (!b.hasNested)
            continue;
        ASSERT_NE(a.nested, nullptr);
        EXPECT_EQ(a.nested->id, b.nested->id);
        EXPECT_EQ(a.nested->GetName(), b.nested->GetName());
        // Only a die nesting itself goes without a count.
        EXPECT_EQ(bool(a.nestedRef), a.nested != &loaded);
    }
}

class CustomDiceFileTest : public FileTest
{
protected:
    // Saves the registry, starts an empty one and loads the file into it.
    void SaveAndReload()
    {
        ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
        Restart();
        ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
    }
};
} // namespace

TEST_F(CustomDiceFileTest, DefaultsSurviveTheFile)
{
    Registry().CreateDefaults();
    SaveAndReload();
    ExpectDefaults(Registry());

    // The layout other tools and earlier files rely on.
    const std::string text = ReadFile(kFile);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    for (const char* part : {"<CustomDiceList>", "<CustomDie ID=\"1\" Name=\"6\">", "<LongName>Fudge</LongName>",
                             "<CustomDie ID=\"8\" Name=\"F\">", "<TextTable>false</TextTable>",
                             "<NestedCustom ID=\"7\" Name=\"Shadowrun\"/>", "<Prob>1</Prob>", "<Value>-1</Value>"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(CustomDiceFileTest, EveryFieldSurvivesTheFile)
{
    // A table first, nesting a die that comes later in the file.
    RefPtr<CustomDice> gems = NewDie("Gems & <Jewels>");
    gems->SetName("G");
    gems->textTable = true;
    RefPtr<CustomDice> coins = NewDie("Coins", 20);
    coins->SetName("C");
    gems->AddTextSlot(2, "Ruby \"red\" & <Emerald>", kNone);
    gems->AddTextSlot(1, "", kNone); // an empty entry is still an entry
    gems->AddTextSlot(1, "   ", kNone);
    gems->AddTextSlot(1, "Gold: ", coins);
    gems->AddTextSlot(0, "[[2d6]] coins", kNone);
    gems->baseProb = 10;

    RefPtr<CustomDice> wuerfel = NewDie(wxString::FromUTF8("Würfel ✓"));
    wuerfel->SetName("W");
    wuerfel->AddSlot(1, -5, kNone);
    wuerfel->AddSlot(0, 3, kNone);
    wuerfel->AddSlot(2, 4, wuerfel);
    wuerfel->baseProb = 7;
    wuerfel->modifier = -2;
    DiceRoll base;
    ASSERT_TRUE(base.Parse("2d6+1 drop high 1"));
    wuerfel->SetBaseRoll(base);

    RefPtr<CustomDice> gap = NewDie("Gap", 3);
    Registry().Add(gems);
    Registry().Add(gap);
    Registry().Add(wuerfel);
    Registry().Add(coins);
    Registry().Remove(gap->id);

    SaveAndReload();
    EXPECT_EQ(Describe(Registry()), "G - W C");
    EXPECT_EQ(Registry().GetNextId(), 4);
    ExpectSameDie(*Registry().FindById(0), *gems);
    ExpectSameDie(*Registry().FindById(2), *wuerfel);
    ExpectSameDie(*Registry().FindById(3), *coins);
    EXPECT_EQ(Registry().FindById(0)->slots[3].nested, Registry().FindById(3).Get());
    EXPECT_EQ(Registry().GetDice()[2]->GetRefCount(), 1); // only the registry's: nesting itself holds no count
}

// The file is read in two passes so that dice may refer to dice that come
// later in it; a base roll naming such a die must find it complete.
TEST_F(CustomDiceFileTest, BaseRollMayNameADieLaterInTheFile)
{
    RefPtr<CustomDice> early = NewDie("Early");
    early->AddSlot(1, 10, kNone);
    early->AddSlot(1, 20, kNone);
    early->AddSlot(1, 30, kNone);
    RefPtr<CustomDice> late = NewDie("Late");
    late->SetName("L");
    late->AddSlot(1, 1, kNone);
    late->AddSlot(1, 2, kNone);
    Registry().Add(early);
    Registry().Add(late);
    DiceRoll base;
    late->ApplyTo(base);
    base.count = 1;
    base.modifier = 1;
    early->SetBaseRoll(base);
    ASSERT_EQ(early->GetBaseRoll()->Format(), "1dL+1");

    SaveAndReload();
    const RefPtr<CustomDice> loaded = Registry().FindById(0);
    ASSERT_NE(loaded->GetBaseRoll(), nullptr);
    EXPECT_EQ(loaded->GetBaseRoll()->Format(), "1dL+1");
    EXPECT_EQ(loaded->GetBaseRoll()->customDie, Registry().FindById(1));
    std::set<long> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(loaded->Roll());
    EXPECT_EQ(seen, (std::set<long>{20, 30})); // base values 2 and 3 only
}

// A base roll of no dice formats as its plain modifier, which is no roll:
// the file keeps it in a form that reads back, so it survives every restart.
TEST_F(CustomDiceFileTest, BaseRollsOfNoDiceSurviveTheFile)
{
    const struct
    {
        const char* roll;
        const char* stored;
        int64_t total;
    } cases[] = {{"0d6+3", "0d1+3", 3}, {"2d6-2 drop low 2", "0d1-2", -2}, {"0d6", "0d1", 0}, {"3d0+4", "0d1+4", 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.roll);
        DiceRoll base;
        ASSERT_TRUE(base.Parse(c.roll));
        RefPtr<CustomDice> die = NewDie("Fixed");
        die->SetBaseRoll(base);
        Registry().Add(die);
        for (int run = 0; run < 2; ++run)
        {
            SaveAndReload();
            EXPECT_NE(ReadFile(kFile).find(std::string("<BaseRoll>") + c.stored + "</BaseRoll>"), std::string::npos);
            const RefPtr<CustomDice> loaded = Registry().FindByName("Fixed");
            ASSERT_TRUE(loaded);
            ASSERT_NE(loaded->GetBaseRoll(), nullptr);
            EXPECT_EQ(loaded->GetBaseRoll()->Roll(), c.total);
        }
        Restart();
    }
}

TEST_F(CustomDiceFileTest, LoadBuildsTheRegistryFromTheIdsInTheFile)
{
    const struct
    {
        const char* what;
        std::string dice;
        const char* registry;
        int32_t nextId;
    } cases[] = {
        {"empty list: no defaults either", "", "", 0},
        {"gaps between ids", R"(<CustomDie ID="0" Name="a"/><CustomDie ID="5" Name="b"/><CustomDie ID="9" Name="c"/>)",
         "a - - - - b - - - c", 10},
        {"the later of two equal ids wins", R"(<CustomDie ID="1" Name="a"/><CustomDie ID="1" Name="b"/>)", "- b", 2},
        // Given after every id of the file, so that no later die can push it out.
        {"a negative id takes the next free one",
         R"(<CustomDie ID="-4" Name="n"/><CustomDie ID="2" Name="t"/><CustomDie ID="-1" Name="m"/><CustomDie ID="0" Name="z"/>)",
         "z - t n m", 5},
        {"unusable ids and names are skipped",
         R"(<CustomDie ID="1" Name="ok"/><CustomDie Name="no id"/><CustomDie ID="3x" Name="bad id"/>)"
         R"(<CustomDie ID="2"/><CustomDie ID=" " Name="blank"/><Other ID="4" Name="other"/>)",
         "- ok", 2},
        // An id read from the file is an index into the registry: a stray huge one
        // must not make it that long, nor lose the die.
        {"huge ids take the next free one",
         R"(<CustomDie ID="1000001" Name="big"/><CustomDie ID="99999999999" Name="bigger"/><CustomDie ID="1" Name="ok"/>)"
         R"(<CustomDie ID="1000000" Name="last"/>)",
         "- ok -*999998 last big bigger", 1000003},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        WriteFile(kFile, Document(c.dice));
        ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
        EXPECT_EQ(Describe(Registry()), c.registry);
        EXPECT_EQ(Registry().GetNextId(), c.nextId);
    }

    // The next die made after loading never lands on an id from the file.
    RefPtr<CustomDice> made = NewDie("made");
    Registry().Add(made);
    EXPECT_EQ(made->id, 1000003);
}

TEST_F(CustomDiceFileTest, MissingOrUnreadableFilesDoNotLoad)
{
    EXPECT_FALSE(DiceFile().Load(Registry(), kFile));
    ASSERT_EQ(mkdir(kFile, 0700), 0);
    EXPECT_FALSE(DiceFile().Load(Registry(), kFile));
    EXPECT_TRUE(Registry().GetDice().empty());
}

// A file the program cannot read may still be the user's work: it is moved
// aside with its bytes intact rather than written over. Nothing is said about
// it, neither when loading nor when saving.
TEST_F(CustomDiceFileTest, UnreadableFileIsKeptAsideOnSave)
{
    const auto repeat = [](const std::string& part, size_t times) {
        std::string text;
        text.reserve(part.size() * times);
        for (size_t i = 0; i < times; ++i)
            text += part;
        return text;
    };
    const std::string bomb = "<CustomDiceList>" + repeat("<a>", 1000000);
    const char utf16[] = "\xFF\xFE<\0C\0u\0s\0t\0o\0m\0D\0i\0c\0e\0L\0i\0s\0t\0/\0>\0";
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not XML", "these are my dice, not XML"},
        {"another root", "<?xml version=\"1.0\"?>\n<SomethingElse><CustomDie ID=\"0\" Name=\"a\"/></SomethingElse>\n"},
        {"cut short", "<CustomDiceList><CustomDie ID=\"0\" Name=\"a\">"},
        // Freeing the parser's tree of such files recurses once per level and
        // used to exhaust the stack, at start-up and again at exit.
        {"a million nested elements, never closed", bomb},
        {"a million nested elements, closed", bomb + repeat("</a>", 1000000) + "</CustomDiceList>"},
        {"nesting hidden behind quoted \"/>\"", "<CustomDiceList>" + repeat("<a b=\"/>\">", 1000000)},
        {"a document type with entities",
         "<!DOCTYPE CustomDiceList [<!ENTITY e \"<CustomDie ID='0' Name='e'/>\">]><CustomDiceList>&e;</CustomDiceList>"},
        // Only UTF-8 is read: the nesting check reads bytes as characters.
        {"UTF-16", std::string(utf16, sizeof utf16 - 1)},
    };
    StderrCapture stderrText;
    std::set<std::string> entries{kFile};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        Restart();
        WriteFile(kFile, cases[i].bytes);
        EXPECT_FALSE(DiceFile().Load(Registry(), kFile));
        EXPECT_TRUE(Registry().GetDice().empty());

        Registry().CreateDefaults();
        ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
        const std::string aside = std::string(kFile) + ".unreadable" + (i ? "-" + std::to_string(i + 1) : "");
        EXPECT_EQ(ReadFile(aside), cases[i].bytes);
        entries.insert(aside);
        Restart();
        ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
        ExpectDefaults(Registry());
    }
    EXPECT_EQ(dir.Entries(), entries);
    EXPECT_EQ(stderrText.Text(), "");
}

// The nesting check reads a file as the parser does: what only looks like
// elements inside comments, sections and quoted values does not count.
TEST_F(CustomDiceFileTest, FilesWithCommentsAndSectionsStillLoad)
{
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    WriteFile(kFile, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?note " + deep + "?><!-- " + deep +
                         " -->\n<CustomDiceList>\n"
                         "<CustomDie ID=\"0\" Name=\"a/>b>\" Other='\"/>'><LongName><![CDATA[" +
                         deep + "]]></LongName><Slots/></CustomDie>\n</CustomDiceList>\n");
    ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
    ASSERT_EQ(Describe(Registry()), "a/>b>");
    EXPECT_EQ(Registry().FindById(0)->GetLongName(), deep);
}

// A file the reader takes only in part is kept as it was, once, before the
// dice are first saved over it; a file read whole, as the program writes
// them (one element to a line, none indented), is simply replaced.
TEST_F(CustomDiceFileTest, FileReadInPartIsKeptOnceBeforeItIsReplaced)
{
    const std::string whole = "<CustomDie ID=\"1\" Name=\"a\"><LongName>Alpha</LongName><BaseProb>6</BaseProb>"
                              "<Mod>2</Mod><TextTable>false</TextTable><Slots/></CustomDie>";
    const struct
    {
        const char* what;
        std::string dice;
        bool partly;
    } cases[] = {
        {"every field read", whole, false},
        {"blanks between elements", "\n  " + whole + "\n", false},
        {"attributes in another order",
         "<CustomDie Name=\"a\" ID=\"1\"><LongName>Alpha</LongName><BaseProb>6</BaseProb><Mod>2</Mod>"
         "<TextTable>false</TextTable><Slots/></CustomDie>",
         false},
        {"an id with a trailing blank", whole + "<CustomDie ID=\"2 \" Name=\"b\"><Slots/></CustomDie>", true},
        {"a number with a trailing blank",
         "<CustomDie ID=\"1\" Name=\"a\"><LongName>Alpha</LongName><BaseProb>6 </BaseProb><Mod>2</Mod>"
         "<TextTable>false</TextTable><Slots/></CustomDie>",
         true},
        {"a comment inside a name",
         "<CustomDie ID=\"1\" Name=\"a\"><LongName>Al<!-- note -->pha</LongName><BaseProb>6</BaseProb><Mod>2</Mod>"
         "<TextTable>false</TextTable><Slots/></CustomDie>",
         true},
        {"two dice of one id", whole + "<CustomDie ID=\"1\" Name=\"z\"><Slots/></CustomDie>", true},
        {"something that is no die", whole + "<Note>mine</Note>", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        std::filesystem::remove_all(std::filesystem::current_path() / "CustomDice.xml.partly-read");
        const std::string bytes = Document(c.dice);
        WriteFile(kFile, bytes);
        ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
        EXPECT_EQ(DiceFile().ReadInPart(), c.partly);
        EXPECT_EQ(DiceFile().PartlyReadCopyName(), c.partly ? "CustomDice.xml.partly-read" : "");
        ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
        ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
        EXPECT_EQ(ReadFile("CustomDice.xml.partly-read"), c.partly ? bytes : "");
        EXPECT_EQ(dir.Entries().size(), c.partly ? 2u : 1u);
        EXPECT_FALSE(DiceFile().ReadInPart());

        // What was saved is read whole.
        const std::string written = ReadFile(kFile);
        EXPECT_EQ(written.find("\n "), std::string::npos) << written;
        Restart();
        ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
        EXPECT_FALSE(DiceFile().ReadInPart());
    }
}

// The file is written beside the old one and renamed over it: nothing else is
// left in the directory, and a readable old file is simply replaced.
TEST_F(CustomDiceFileTest, SaveLeavesOnlyTheFile)
{
    Registry().CreateDefaults();
    ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
    EXPECT_EQ(dir.Entries(), std::set<std::string>{kFile});

    Registry().Remove(8);
    ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
    EXPECT_EQ(dir.Entries(), std::set<std::string>{kFile});
    Restart();
    ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
    EXPECT_EQ(Describe(Registry()), "4 6 8 10 12 20 100 Shadowrun");
}

// The file is written the safe way: through a link to its target, and never
// over a file the user made read-only.
TEST_F(CustomDiceFileTest, SaveFollowsLinksAndLeavesReadOnlyFilesAlone)
{
    ASSERT_EQ(mkdir("kept", 0700), 0);
    ASSERT_EQ(symlink("kept/dice.xml", kFile), 0);
    Registry().CreateDefaults();
    StderrCapture stderrText;
    ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{kFile, "kept"}));
    const std::string saved = ReadFile("kept/dice.xml");
    EXPECT_NE(saved.find("Fudge"), std::string::npos);

    ASSERT_EQ(chmod("kept/dice.xml", 0444), 0);
    Registry().Remove(8);
    EXPECT_FALSE(DiceFile().Save(Registry(), kFile));
    EXPECT_EQ(ReadFile("kept/dice.xml"), saved);
    EXPECT_EQ(stderrText.Text(), ""); // a file left alone on purpose is no failure worth a word
    struct stat link;
    ASSERT_EQ(lstat(kFile, &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

// The file cannot hold every character a name or text may have. What it
// cannot hold is dropped on writing, so the file always loads again; tabs,
// line ends and carriage returns are kept.
TEST_F(CustomDiceFileTest, CharactersTheFileCannotHoldAreDropped)
{
    const wxUniChar kept[] = {0x9, 0xA, 0xD, 0x20, 0xD7FF, 0xE000, 0xFFFD, 0x10000, 0x10FFFF};
    const wxUniChar dropped[] = {0x1, 0x8, 0xB, 0x1F, 0xD800, 0xDFFF, 0xFFFE, 0xFFFF, 0x110000};
    wxString mixed, storable;
    for (size_t i = 0; i < std::size(kept); ++i)
    {
        EXPECT_TRUE(IsStorableChar(kept[i])) << std::hex << kept[i].GetValue();
        EXPECT_FALSE(IsStorableChar(dropped[i])) << std::hex << dropped[i].GetValue();
        mixed << dropped[i] << kept[i];
        storable << kept[i];
    }
    EXPECT_EQ(StorableText(mixed), storable);

    const wxUniChar control(0x1);
    RefPtr<CustomDice> coin = NewDie("Coin");
    coin->SetName(wxString("C") + control);
    coin->AddSlot(1, 1, kNone);
    coin->AddSlot(1, 2, kNone);
    RefPtr<CustomDice> table = NewDie(wxString("Bad") + control + "name");
    table->SetName(wxString("B\t\r\n") + wxUniChar(0xFFFE) + "x");
    table->textTable = true;
    table->AddTextSlot(1, wxString("gold") + control + "\r\n" + wxUniChar(0xD800) + "coins\r", coin);
    DiceRoll base;
    coin->ApplyTo(base);
    base.count = 1;
    table->SetBaseRoll(base); // written as "1dC"
    Registry().Add(table);
    Registry().Add(coin);

    StderrCapture stderrText;
    SaveAndReload();
    EXPECT_EQ(stderrText.Text(), "");
    const RefPtr<CustomDice> loaded = Registry().FindById(0);
    EXPECT_EQ(loaded->GetLongName(), "Badname");
    EXPECT_EQ(loaded->GetName(), "B\t\r\nx");
    ASSERT_EQ(loaded->slots.size(), 1u);
    EXPECT_EQ(loaded->slots[0].text, "gold\r\ncoins\r");
    EXPECT_EQ(loaded->slots[0].nested, Registry().FindById(1).Get());
    EXPECT_EQ(Registry().FindById(1)->GetName(), "C");
    ASSERT_NE(loaded->GetBaseRoll(), nullptr);
    EXPECT_EQ(loaded->GetBaseRoll()->Format(), "1dC");
    EXPECT_EQ(loaded->GetBaseRoll()->customDie, Registry().FindById(1));
}

// The new file replaces the old one only if it reads back to the same dice.
// Two registered dice claiming one id cannot: the later would push the other
// out when the file is read. The old file stays, and one line says so.
TEST_F(CustomDiceFileTest, SaveThatWouldNotReadBackKeepsTheOldFile)
{
    Registry().CreateDefaults();
    ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
    const std::string before = ReadFile(kFile);
    Registry().Remove(8);
    CustomDice& four = *Registry().FindById(0);
    four.id = 1;

    StderrCapture stderrText;
    wxString warning;
    EXPECT_FALSE(DiceFile().Save(Registry(), kFile, &warning));
    EXPECT_EQ(stderrText.Text(), ""); // the caller decides where the line goes
    four.id = 0;
    EXPECT_EQ(warning, wxString::Format("Warning: the custom dice were not saved: \"%s\" would not read back as they "
                                        "are.",
                                        kFile));
    EXPECT_NE(warning.find("custom dice were not saved"), std::string::npos) << warning;
    EXPECT_EQ(warning.Find('\n'), wxNOT_FOUND) << warning; // one line
    EXPECT_EQ(ReadFile(kFile), before);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{kFile});
}

// A die whose id is beyond what the loader takes gets the next free id, and
// what refers to it by its id in the file still finds it; after a save it
// keeps its new id.
TEST_F(CustomDiceFileTest, DieWithAHugeIdSurvivesWithItsLinks)
{
    WriteFile(kFile, Document(R"(
        <CustomDie ID="2000000" Name="big"><LongName>Big</LongName><Slots>
          <Slot><Prob>1</Prob><Value>1</Value><NestedCustom ID="2000000" Name="big"/></Slot>
        </Slots></CustomDie>
        <CustomDie ID="0" Name="user"><Slots>
          <Slot><Prob>1</Prob><Value>2</Value><NestedCustom ID="2000000" Name="BIG"/></Slot>
        </Slots></CustomDie>)"));
    for (int load = 0; load < 2; ++load)
    {
        SCOPED_TRACE(load ? "after a save" : "from the file");
        if (load)
            SaveAndReload();
        else
            ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
        EXPECT_EQ(Describe(Registry()), "user big");
        EXPECT_EQ(Registry().GetNextId(), 2);
        const RefPtr<CustomDice> big = Registry().FindById(1);
        const RefPtr<CustomDice> user = Registry().FindById(0);
        EXPECT_EQ(big->GetLongName(), "Big");
        ASSERT_EQ(big->slots.size(), 1u);
        EXPECT_EQ(big->slots[0].nested, big.Get());
        EXPECT_FALSE(big->slots[0].nestedRef);
        ASSERT_EQ(user->slots.size(), 1u);
        EXPECT_EQ(user->slots[0].nested, big.Get());
    }
}

// Each element fills the die registered under its own id, and a nested die is
// found by its id, the name (in any case) only confirming it. So dice whose
// short names differ only in case keep their own slots.
TEST_F(CustomDiceFileTest, DiceAreMatchedByIdNotByName)
{
    RefPtr<CustomDice> lower = NewDie("lower");
    lower->SetName("x");
    RefPtr<CustomDice> upper = NewDie("upper");
    upper->SetName("X");
    lower->AddSlot(1, 1, upper);
    upper->AddSlot(1, 2, lower);
    upper->AddSlot(1, 3, kNone);
    Registry().Add(lower);
    Registry().Add(upper);

    SaveAndReload();
    ExpectSameDie(*Registry().FindById(0), *lower);
    ExpectSameDie(*Registry().FindById(1), *upper);
    EXPECT_EQ(Registry().FindById(0)->slots[0].nested, Registry().FindById(1).Get());
    EXPECT_EQ(Registry().FindById(1)->slots[0].nested, Registry().FindById(0).Get());
    // Break the cycles the two pairs of dice make, so that they can be freed.
    lower->slots.clear();
    Registry().FindById(0)->slots.clear();

    Restart();
    WriteFile(kFile, Document(R"(
        <CustomDie ID="0" Name="x"><Slots>
          <Slot><Prob>1</Prob><Value>1</Value><NestedCustom ID="1" Name="x"/></Slot>
          <Slot><Prob>1</Prob><Value>2</Value><NestedCustom ID="1" Name="Fudge"/></Slot>
          <Slot><Prob>1</Prob><Value>3</Value><NestedCustom ID="7" Name="x"/></Slot>
          <Slot><Prob>1</Prob><Value>4</Value><NestedCustom ID="0"/></Slot>
          <Slot><Prob>1</Prob><Value>5</Value><NestedCustom ID="0" Name="x"/></Slot>
        </Slots></CustomDie>
        <CustomDie ID="1" Name="X"/>)"));
    ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
    const RefPtr<CustomDice> die = Registry().FindById(0);
    ASSERT_EQ(die->slots.size(), 5u);
    EXPECT_EQ(die->slots[0].nested, Registry().FindById(1).Get()); // name confirms in another case
    for (int i : {1, 2, 3})
    {
        EXPECT_FALSE(die->slots[i].hasNested) << i; // unresolved: the slot stays, without a nested die
        EXPECT_EQ(die->slots[i].nested, nullptr) << i;
    }
    EXPECT_EQ(die->slots[4].nested, die.Get());
    EXPECT_FALSE(die->slots[4].nestedRef);
    EXPECT_EQ(die->slots[4].value, 5);
}

// How FromXml reads a die element: missing or unreadable parts leave fields
// as they were.
TEST_F(CustomDiceFileTest, ReadsDieElements)
{
    const struct
    {
        const char* what;
        const char* xml;
        unsigned baseProb;
        int32_t modifier;
        bool textTable;
        const char* baseRoll; // formatted, or "" for none
        const char* slots;    // chance,value,"text"; per slot, in order
    } cases[] = {
        {"fields read", R"(<CustomDie Name="n"><BaseProb>12</BaseProb><Mod>-3</Mod><TextTable>false</TextTable>
                           <BaseRoll>2d6+1</BaseRoll></CustomDie>)",
         12, -3, false, "2d6+1", ""},
        {"unreadable numbers are left alone",
         R"(<CustomDie Name="n"><BaseProb>12x</BaseProb><Mod>1.5</Mod><BaseRoll>3dx</BaseRoll></CustomDie>)", 5, 7,
         false, "", ""},
        {"unsigned numbers wrap like the C conversion", R"(<CustomDie Name="n"><BaseProb>-1</BaseProb></CustomDie>)",
         4294967295u, 7, false, "", ""},
        {"only \"true\" makes a text table", R"(<CustomDie Name="n"><TextTable>True</TextTable></CustomDie>)", 5, 7,
         false, "", ""},
        {"1 is not true either", R"(<CustomDie Name="n"><TextTable>1</TextTable></CustomDie>)", 5, 7, false, "", ""},
        {"slots without a chance or a value are left out",
         R"(<CustomDie Name="n"><Slots>
              <Slot><Prob>2</Prob><Value>1</Value></Slot>
              <Slot><Value>2</Value></Slot>
              <Slot><Prob>1</Prob><Value>x</Value></Slot>
              <Slot><Prob>x</Prob><Value>3</Value></Slot>
              <Slot><Prob>4</Prob></Slot>
              <Slot><Prob> 3</Prob><Value>-4</Value><Extra/></Slot>
              <NotASlot><Prob>1</Prob><Value>9</Value></NotASlot>
            </Slots></CustomDie>)",
         5, 7, false, "", "2,1,\"\";3,-4,\"\";"},
        {"slots are read as the flag stands when they come",
         R"(<CustomDie Name="n"><Slots>
              <Slot><Prob>1</Prob><Value>gold</Value></Slot>
              <Slot><Prob>1</Prob><Value>6</Value></Slot>
            </Slots><TextTable>true</TextTable></CustomDie>)",
         5, 7, true, "", "1,6,\"\";"},
        {"text slots keep their text, empty or not",
         R"(<CustomDie Name="n"><TextTable>true</TextTable><Slots>
              <Slot><Prob>1</Prob><Value>gold</Value></Slot>
              <Slot><Prob>2</Prob><Value/></Slot>
              <Slot><Prob>3</Prob></Slot>
            </Slots></CustomDie>)",
         5, 7, true, "", "1,0,\"gold\";2,0,\"\";"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RefPtr<CustomDice> die = NewDie("old", 5);
        die->modifier = 7;
        const auto document = ParseXml(c.xml);
        ASSERT_TRUE(FromXml(*die, *document->GetRoot()));
        EXPECT_EQ(die->GetName(), "n");
        EXPECT_EQ(die->GetLongName(), "old");
        EXPECT_EQ(die->baseProb, c.baseProb);
        EXPECT_EQ(die->modifier, c.modifier);
        EXPECT_EQ(die->textTable, c.textTable);
        EXPECT_EQ(die->GetBaseRoll() ? die->GetBaseRoll()->Format() : wxString(), c.baseRoll);
        wxString slots;
        for (const CustomDiceSlot& slot : die->slots)
            slots += wxString::Format("%u,%d,\"%s\";", unsigned(slot.chance), int(slot.value), slot.text);
        EXPECT_EQ(slots, c.slots);
    }
}

TEST_F(CustomDiceFileTest, RefusesElementsThatAreNoDie)
{
    RefPtr<CustomDice> die = NewDie("old", 5);
    for (const char* xml : {R"(<CustomDie ID="3"><LongName>new</LongName><Mod>2</Mod></CustomDie>)",
                            R"(<Die ID="3" Name="n"><LongName>new</LongName><Mod>2</Mod></Die>)"})
    {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(FromXml(*die, *ParseXml(xml)->GetRoot()));
        EXPECT_EQ(die->id, -1); // not even the id is taken
        EXPECT_EQ(die->GetName(), "old");
        EXPECT_EQ(die->GetLongName(), "old");
        EXPECT_EQ(die->modifier, 0);
    }

    // Outside a load the element's id is taken when the die has none yet.
    ASSERT_TRUE(FromXml(*die, *ParseXml(R"(<CustomDie ID="3" Name=""/>)")->GetRoot()));
    EXPECT_EQ(die->id, 3);
    EXPECT_EQ(die->GetName(), "");
    ASSERT_TRUE(FromXml(*die, *ParseXml(R"(<CustomDie ID="4" Name="n"/>)")->GetRoot()));
    EXPECT_EQ(die->id, 3);
}

// The order of dice in the file never changes a roll: a base roll naming a
// die further down (which has only a base roll of its own) reads as that
// die, not as the plain die it is before its base roll is read; a base roll
// naming no die keeps its text through a save.
TEST_F(CustomDiceFileTest, BaseRollsReadTheSameInAnyOrder)
{
    auto die = [](int id, const char* name, const char* base) {
        return wxString::Format("<CustomDie ID=\"%d\" Name=\"%s\"><LongName>%s</LongName><BaseProb>2</BaseProb>"
                                "<Mod>0</Mod><TextTable>false</TextTable><Slots/><BaseRoll>%s</BaseRoll></CustomDie>",
                                id, name, name, base);
    };
    struct Case
    {
        const char* what;
        wxString dice; // in file order
        const char* rolled; // the die rolled
        long lowest, highest;
        const char* stored; // its base roll as written back
    };
    const Case cases[] = {
        {"a die further down", die(0, "Attack", "1dBell") + die(1, "Bell", "2d4"), "Attack", 2, 8, "1dBell"},
        {"a die further up", die(0, "Bell", "2d4") + die(1, "Attack", "1dBell"), "Attack", 2, 8, "1dBell"},
        {"a chain backwards", die(0, "A", "2dB") + die(1, "B", "1dC+1") + die(2, "C", "1d4"), "A", 4, 10, "2dB"},
        {"a die of no name", die(0, "A", "1dNobody") + die(1, "B", "1d6"), "B", 1, 6, "1d6"},
        {"two dice naming each other", die(0, "A", "1dB") + die(1, "B", "1dA+1"), "A", 0, 1000, "1dB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        WriteFile(kFile, "<CustomDiceList>" + std::string(c.dice.utf8_str()) + "</CustomDiceList>");
        ASSERT_TRUE(DiceFile().Load(Registry(), kFile));
        const RefPtr<CustomDice> rolled = Registry().FindByLongName(c.rolled);
        ASSERT_TRUE(rolled);
        long lowest = LONG_MAX, highest = LONG_MIN;
        for (int i = 0; i < 300; ++i)
        {
            const long total = rolled->Roll();
            lowest = std::min(lowest, total);
            highest = std::max(highest, total);
        }
        EXPECT_GE(lowest, c.lowest);
        EXPECT_LE(highest, c.highest);
        if (c.highest - c.lowest < 20)
        {
            EXPECT_EQ(lowest, c.lowest);
            EXPECT_EQ(highest, c.highest);
        }

        ASSERT_TRUE(DiceFile().Save(Registry(), kFile));
        EXPECT_NE(ReadFile(kFile).find(std::string("<BaseRoll>") + c.stored + "</BaseRoll>"), std::string::npos);
        // Nothing is lost: every base roll's text comes back as the file had it.
        for (const char* text : {"1dBell", "2d4", "2dB", "1dC+1", "1dNobody", "1dA+1"})
        {
            if (c.dice.Contains(text))
            {
                EXPECT_NE(ReadFile(kFile).find(std::string("<BaseRoll>") + text + "</BaseRoll>"), std::string::npos)
                    << text;
            }
        }
    }
    // Dice naming each other hold counts on each other.
    for (const RefPtr<CustomDice>& die : Registry().GetDice())
        if (die)
            die->ClearBaseRoll();
}
