/*
 * Tests the custom dice registry: case-blind name lookups, how ids are handed out and freed, name
 * lists, lookups keeping up with renamed dice, expansion of rolls written as [[...]] inside text,
 * and restoring removed standard dice. Each test starts from the fixture, which seeds std::rand
 * with a fixed value and fills the registry with the nine default dice. Ids 0 to 8 then hold 4, 6,
 * 8, 10, 12, 20, 100, Shadowrun and Fudge. Random results are checked only by form and range,
 * never by exact value.
 */
#include "CoreTestSupport.h"

#include "core/customdicefile/CustomDiceXml.h"
#include "core/dice/DiceRoll.h"

#include <cstdlib>
#include <functional>
#include <wx/regex.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace
{
// An empty die handle, passed as the third argument of AddTextSlot where a slot nests no die.
const RefPtr<CustomDice> kNone;

// Builds a wxArrayString in the given order so that expected name lists can be written inline; an
// empty list gives an empty array.
wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString result;
    for (const char* item : items)
        result.Add(item);
    return result;
}

class CustomDiceManagerTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Seeding before the defaults are made keeps any use of std::rand the same from run to
        // run.
        std::srand(99);
        Registry().CreateDefaults();
    }
};
} // namespace

TEST_F(CustomDiceManagerTest, DefaultsAreTheStandardSizesShadowrunAndFudge)
{
    ExpectDefaults(Registry());
}

TEST_F(CustomDiceManagerTest, LooksUpNamesIgnoringCase)
{
    // byLongName picks FindByLongName over FindByName, and id indexes GetDice(). The rows show
    // that matching ignores case but not spaces, and that a short name is not found as a long name
    // (F) nor a long name as a short one (Fudge). The standard sizes use the same text for both
    // names, so "6" finds id 1 either way.
    const struct
    {
        const char* text;
        bool byLongName;
        int id; // -1: nothing found
    } cases[] = {
        {"f", false, 8},
        {"FUDGE", true, 8},
        {"Fudge", false, -1},
        {"F", true, -1},
        {"6", false, 1},
        {"6", true, 1},
        {"shadowRUN", false, 7},
        {"Fudge ", true, -1},
        {"", false, -1},
    };
    for (const auto& c : cases)
    {
        // Labels any failure with the row that caused it.
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" by " << (c.byLongName ? "long name" : "name"));
        const RefPtr<CustomDice> die =
            c.byLongName ? Registry().FindByLongName(c.text) : Registry().FindByName(c.text);
        if (c.id < 0)
            EXPECT_FALSE(die);
        else
            EXPECT_EQ(die, Registry().GetDice()[c.id]);
    }
}

TEST_F(CustomDiceManagerTest, RemovedIdsAreNeverHandedOutAgain)
{
    const RefPtr<CustomDice> ten = Registry().FindById(3);
    // Removing leaves an empty entry at id 3 instead of shifting the list, so every other id stays
    // put, and the die's own id becomes -1.
    Registry().Remove(3);
    ASSERT_EQ(Registry().GetDice().size(), 9u);
    EXPECT_FALSE(Registry().GetDice()[3]);
    EXPECT_EQ(ten->id, -1);
    EXPECT_FALSE(Registry().FindByName("10"));

    // The new die gets id 9, not the freed 3, and nextId moves on to 10.
    RefPtr<CustomDice> added = NewDie("New");
    Registry().Add(added);
    EXPECT_EQ(added->id, 9);
    EXPECT_EQ(Registry().GetNextId(), 10);

    wxArrayString names;
    // The empty entry at id 3 is skipped, and New comes last.
    Registry().GetLongNames(names, true);
    EXPECT_EQ(names, Strings({"4", "6", "8", "12", "20", "100", "Shadowrun", "Fudge", "New"}));

    // Ids outside the list, or of an empty entry, change nothing.
    for (int id : {42, -1, 3, 10})
        Registry().Remove(id);
    // Id 10 is one past the last entry, so the list keeps its 10 entries.
    EXPECT_EQ(Registry().GetDice().size(), 10u);
    EXPECT_EQ(Registry().FindById(9), added);

    // A removed die lives on while a roll holds it.
    DiceRoll roll;
    // The roll parsed before the removal still rolls four Fudge dice, so each total lies between
    // -4 and 4.
    ASSERT_TRUE(roll.Parse("4dF"));
    Registry().Remove(8);
    EXPECT_FALSE(Registry().FindByName("F"));
    for (int i = 0; i < 50; ++i)
    {
        const int32_t total = roll.Roll();
        ASSERT_GE(total, -4);
        ASSERT_LE(total, 4);
    }
}

TEST_F(CustomDiceManagerTest, DiceBringingTheirOwnIdTakeThatEntry)
{
    RefPtr<CustomDice> twelve = NewDie("Twelve");
    twelve->id = 12;
    // An id of 12 on a list of 9 grows it to 13 entries and leaves 9 to 11 empty.
    Registry().Add(twelve);
    ASSERT_EQ(Registry().GetDice().size(), 13u);
    for (int id : {9, 10, 11})
        EXPECT_FALSE(Registry().GetDice()[id]) << id;
    EXPECT_EQ(Registry().GetDice()[12], twelve);
    // The caller raises nextId for such dice itself.
    EXPECT_EQ(Registry().GetNextId(), 9);

    const RefPtr<CustomDice> eight = Registry().FindById(2);
    RefPtr<CustomDice> replacement = NewDie("Replacement");
    replacement->id = 2;
    // The die with id 2 replaces the 8 there; as with Remove, the displaced die's id becomes -1
    // and its name finds nothing.
    Registry().Add(replacement);
    EXPECT_EQ(eight->id, -1);
    EXPECT_EQ(Registry().GetDice()[2], replacement);
    EXPECT_FALSE(Registry().FindByName("8"));

    // Adding the die already registered under its id keeps it there.
    Registry().Add(replacement);
    EXPECT_EQ(replacement->id, 2);
    EXPECT_EQ(Registry().GetDice()[2], replacement);
}

TEST_F(CustomDiceManagerTest, ListsNamesInIdOrderAfterWhatIsThere)
{
    RefPtr<CustomDice> table = NewDie("Treasure");
    table->SetName("T");
    table->textTable = true;
    table->id = 5;
    Registry().Add(table); // takes the place of the 20

    wxArrayString longNames = Strings({"kept"});
    // GetLongNames appends to what the array already holds. With false it leaves out text tables
    // such as Treasure, and the 20 is gone from both lists because Treasure took id 5.
    Registry().GetLongNames(longNames, false);
    EXPECT_EQ(longNames, Strings({"kept", "4", "6", "8", "10", "12", "100", "Shadowrun", "Fudge"}));
    longNames.clear();
    Registry().GetLongNames(longNames, true);
    EXPECT_EQ(longNames, Strings({"4", "6", "8", "10", "12", "Treasure", "100", "Shadowrun", "Fudge"}));

    wxArrayString names = Strings({"kept"});
    // Short names match the long names for the sizes and Shadowrun, while Fudge shows as F.
    Registry().GetNames(names, true);
    EXPECT_EQ(names, Strings({"kept", "4", "6", "8", "10", "12", "T", "100", "Shadowrun", "F"}));
    names.clear();
    Registry().GetNames(names, false);
    EXPECT_EQ(names, Strings({"4", "6", "8", "10", "12", "100", "Shadowrun", "F"}));
}

TEST_F(CustomDiceManagerTest, FirstMatchInIdOrderWins)
{
    RefPtr<CustomDice> lower = NewDie("Lower");
    lower->SetName("x");
    RefPtr<CustomDice> higher = NewDie("LOWER");
    higher->SetName("X");
    Registry().Add(lower);
    Registry().Add(higher);
    // Both dice match X and Lower whatever the case; the lower id, added first, wins.
    EXPECT_EQ(Registry().FindByName("X"), lower);
    EXPECT_EQ(Registry().FindByLongName("lower"), lower);

    // The defaults are not looked for: a second call adds nine more.
    Registry().CreateDefaults();
    // Eleven dice plus nine new defaults make 20; the second Fudge at 19 loses lookups to the
    // first at 8.
    EXPECT_EQ(Registry().GetDice().size(), 20u);
    EXPECT_EQ(Registry().GetDice()[19]->GetLongName(), "Fudge");
    EXPECT_EQ(Registry().FindByName("F"), Registry().GetDice()[8]);
}

// Lookups by name are indexed; every way a registered die's names change, and
// every die that comes or goes, must show in the next lookup.
TEST_F(CustomDiceManagerTest, LookupsFollowEveryChangeOfNames)
{
    const RefPtr<CustomDice> fudge = Registry().FindByName("f");
    const RefPtr<CustomDice> six = Registry().FindById(1);
    ASSERT_TRUE(fudge);

    // The rename goes through the die alone, with no call on the registry, yet the next lookup
    // must already see it.
    fudge->SetName("G");
    EXPECT_FALSE(Registry().FindByName("f"));
    EXPECT_EQ(Registry().FindByName("g"), fudge);

    six->SetLongName("FUDGE"); // the lower id wins
    EXPECT_EQ(Registry().FindByLongName("fudge"), six);
    // Its old long name 6 no longer finds it.
    EXPECT_FALSE(Registry().FindByLongName("6"));
    Registry().Remove(1);
    // With id 1 gone, Fudge at id 8 is the only die left with this long name.
    EXPECT_EQ(Registry().FindByLongName("fudge"), fudge);
    EXPECT_EQ(Registry().FindByName("6"), RefPtr<CustomDice>()); // a removed die is not found

    // The editor's way: a changed copy assigned over the registered die.
    const RefPtr<CustomDice> edited = fudge->Clone();
    edited->SetName("H");
    edited->SetLongName("Hex");
    // The clone's new names reach no lookup until the clone is assigned back.
    EXPECT_EQ(Registry().FindByName("g"), fudge);
    *fudge = *edited;
    // The assignment over the registered die replaces g with h and Hex in the lookups.
    EXPECT_FALSE(Registry().FindByName("g"));
    EXPECT_EQ(Registry().FindByName("h"), fudge);
    EXPECT_EQ(Registry().FindByLongName("HEX"), fudge);

    wxXmlDocument document;
    // Reading XML with FromXml is one more way a die's names change; here they become K and Kay.
    wxStringInputStream xml("<CustomDie Name=\"K\"><LongName>Kay</LongName></CustomDie>");
    ASSERT_TRUE(document.Load(xml));
    ASSERT_TRUE(FromXml(*fudge, *document.GetRoot()));
    EXPECT_EQ(Registry().FindByName("k"), fudge);
    EXPECT_EQ(Registry().FindByLongName("kay"), fudge);
    EXPECT_FALSE(Registry().FindByName("h"));

    RefPtr<CustomDice> later = NewDie("Kay");
    Registry().Add(later);
    // The lookup by short name shows that NewDie("Kay") gives the die the short name Kay too.
    EXPECT_EQ(Registry().FindByName("KAY"), later);
    // For the long name kay, the older die at the lower id wins until it is removed.
    EXPECT_EQ(Registry().FindByLongName("kay"), fudge);
    Registry().Remove(fudge->id);
    EXPECT_EQ(Registry().FindByLongName("kay"), later);
}

TEST_F(CustomDiceManagerTest, ExpandsEmbeddedRolls)
{
    RefPtr<CustomDice> table = NewDie("Treasure");
    table->SetName("T");
    table->textTable = true;
    // The table's only text slot reads a ruby, so each roll on it gives that text.
    table->AddTextSlot(1, "a ruby", kNone);
    Registry().Add(table);

    // Fixed expectations: texts whose embedded rolls have a single outcome.
    const struct
    {
        // Traces: [[3d1]] gives 3, and [[0d6-2]] gives -2 because zero dice add nothing.
        // [[treasure]] finds the table by long name whatever the case. [[2dT]] writes a ruby once,
        // not twice, and an unknown name gives nothing. An unclosed [[3d1 still rolls to the end
        // of the text. In [[a[[b]] the inner brackets give 0, a stray ]] stays as plain text, and
        // a trailing [[ is dropped.
        const char* text;
        const char* expected;
    } cases[] = {
        {"no rolls here", "no rolls here"},
        {"", ""},
        {"[[3d1]] coins", "3 coins"},
        {"[[1d1+4]][[0d6-2]]", "5-2"},
        {"You find [[treasure]].", "You find a ruby."},
        {"[[2dT]]!", "a ruby!"},
        {"[[x]]", ""},
        {"a [[3dx]] b", "a  b"},
        {"[[3d1", "3"},
        {"[[a[[b]]", "0"},
        {"[[1d1]]]]", "1]]"},
        {"]] [[", "]] "},
        // Totals are written whole, even beyond 32 bits.
        {"[[1d1+2147483647]] gp", "2147483648 gp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Registry().ExpandText(c.text), c.expected) << c.text;

    // A 2d6 result is random, so only its form and its range of 2 to 12 are checked, over 100
    // tries.
    wxRegEx coins("^You find ([0-9]+) coins$");
    for (int i = 0; i < 100; ++i)
    {
        const wxString text = Registry().ExpandText("You find [[2d6]] coins");
        ASSERT_TRUE(coins.Matches(text)) << text;
        long total = 0;
        ASSERT_TRUE(coins.GetMatch(text, 1).ToLong(&total));
        ASSERT_GE(total, 2);
        ASSERT_LE(total, 12);
    }
}

// Restoring adds back exactly the standard dice no die names any more, in
// their old places when those are free, and leaves every other die alone.
TEST_F(CustomDiceManagerTest, RestoreStandardDiceAddsBackOnlyWhatIsMissing)
{
    struct Case
    {
        const char* what;
        std::function<void(CustomDiceManager&)> change;
        wxArrayString restored;
        std::vector<wxString> longNames; // the list afterwards
    };
    // The ids are copied into the change: an initializer list's numbers are
    // gone once the case's line ends.
    const auto remove = [](std::vector<int> ids) {
        return [ids](CustomDiceManager& registry) {
            for (int id : ids)
                registry.Remove(id);
        };
    };
    const std::vector<wxString> standard = {"4", "6", "8", "10", "12", "20", "100", "Shadowrun", "Fudge"};
    // Each case changes a fresh default registry. It then expects the long names
    // RestoreStandardDice returns, in standard order, and the full long-name list in id order
    // afterwards.
    const Case cases[] = {
        {"nothing missing", [](CustomDiceManager&) {}, Strings({}), standard},
        {"d6 and Fudge deleted", remove({1, 8}), Strings({"6", "Fudge"}), standard},
        {"every die deleted", remove({0, 1, 2, 3, 4, 5, 6, 7, 8}),
         Strings({"4", "6", "8", "10", "12", "20", "100", "Shadowrun", "Fudge"}), standard},
        {"d6 deleted after a die of the user's came",
         [&remove](CustomDiceManager& registry) {
             // Mine takes id 9, so the d6 comes back to its free place at id 1 and Mine stays
             // last.
             registry.Add(NewDie("Mine"));
             remove({1})(registry);
         },
         Strings({"6"}), {"4", "6", "8", "10", "12", "20", "100", "Shadowrun", "Fudge", "Mine"}},
        {"Fudge renamed keeps its short name, so it is not missing",
         [](CustomDiceManager& registry) { registry.FindById(8)->SetLongName("Fate"); }, Strings({}),
         {"4", "6", "8", "10", "12", "20", "100", "Shadowrun", "Fate"}},
        {"a die of the user's took the short name 6",
         [&remove](CustomDiceManager& registry) {
             // The user's die named 6 counts as the standard d6, so nothing is restored and Six
             // stays at the end.
             remove({1})(registry);
             RefPtr<CustomDice> six = NewDie("Six");
             six->SetName("6");
             registry.Add(six);
         },
         Strings({}), {"4", "8", "10", "12", "20", "100", "Shadowrun", "Fudge", "Six"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh registry each time: the ids the standard dice come back to
        // are those of CreateDefaults on an empty one.
        Restart();
        Registry().CreateDefaults();

        c.change(Registry());
        EXPECT_EQ(Registry().RestoreStandardDice(), c.restored);
        wxArrayString longNames;
        Registry().GetLongNames(longNames, true);
        EXPECT_EQ(std::vector<wxString>(longNames.begin(), longNames.end()), c.longNames);
    }
    // What comes back rolls as before: a d6 and the exploding Shadowrun.
    Restart();
    Registry().CreateDefaults();
    Registry().Remove(1);
    Registry().Remove(7);
    Registry().RestoreStandardDice();
    DiceRoll roll;
    // Parsing 1d6 uses the restored die, so the roll has 6 sides.
    ASSERT_TRUE(roll.Parse("1d6"));
    EXPECT_EQ(roll.sides, 6);
    RefPtr<CustomDice> shadowrun = Registry().FindByLongName("Shadowrun");
    ASSERT_TRUE(shadowrun);
    // The restored Shadowrun's last slot nests the die itself, which is what makes it explode as
    // before.
    EXPECT_EQ(shadowrun->slots.back().nested, shadowrun.Get());
}
