#include "QuickRollTestSupport.h"

#include <climits>
#include <functional>
#include <wx/arrstr.h>

class QuickRollSetTest : public QuickRollTest
{
};

TEST_F(QuickRollSetTest, RollOrderSortsAndIdentifiesRolls)
{
    // Two dice of the same short name are different dice; a roll of the
    // second one can only be made from the die itself.
    RefPtr<CustomDice> first = NewDie("Odd", 0);
    first->AddSlot(1, 1, nullptr);
    first->AddSlot(1, 3, nullptr);
    RefPtr<CustomDice> second = first->Clone();
    Registry().Add(first);
    Registry().Add(second);
    DiceRoll ofFirst, ofSecond;
    first->ApplyTo(ofFirst);
    second->ApplyTo(ofSecond);
    ofFirst.count = ofSecond.count = 2;
    const bool firstIsLower = std::less<const CustomDice*>()(first.Get(), second.Get());

    enum Expect
    {
        Before,
        Same,
        After
    };
    struct Case
    {
        DiceRoll a;
        DiceRoll b;
        Expect expect;
    };
    const Case cases[] = {
        {Parsed("2d20"), Parsed("3d4"), Before},                  // fewer dice first
        {Parsed("3d4+9"), Parsed("3d6"), Before},                 // then fewer sides
        {Parsed("3d6-1"), Parsed("3d6"), Before},                 // then the modifier
        {Parsed("4d6"), Parsed("4d6 drop low 1"), Before},        // then the drop count
        {Parsed("4d6 drop low 1"), Parsed("4d6 drop high 1"), Before}, // low before high
        {Parsed("4d6 drop high 1"), Parsed("4d6 drop high 1"), Same},
        // Dice that drop none are the same roll whatever their clause says.
        {Parsed("4d3 drop high 0"), Parsed("4d3"), Same},
        {Parsed("4d6 drop low -2"), Parsed("4d6 drop high 0"), Same},
        {Parsed("4d6 drop high -1"), Parsed("4d6 drop low 1"), Before},
        {Parsed("0d6+4"), Parsed("0d8+4"), Before},               // sides still count
        {Parsed("0d0+4"), Parsed("0d0+4"), Same},
        // Constants and custom dice have no drop clause to tell them apart.
        {Parsed("3d0 drop low 1"), Parsed("3d0 drop high 2"), Same},
        // Fixed texts are the same roll only when their texts are the same.
        {Parsed("You find [[2d6]] coins"), Parsed("[[1d4]]"), Before},
        {Parsed("Loot: You find [[1d6]] gold"), Parsed("Trap: [[1d4]] damage"), Before},
        {Parsed("You find [[2d6]] coins"), Parsed("You find [[2d6]] coins"), Same},
        {Parsed("You find [[2d6]] coins"), Parsed("you find [[2d6]] coins"), Before},
        // Custom dice by die object: the same die is the same roll...
        {Parsed("4dF"), Parsed("4dF"), Same},
        {Parsed("Fudge"), Parsed("F"), Same},
        {Parsed("4dF"), Parsed("4dF+1"), Before},
        // ...and two dice of one name are two rolls.
        {ofFirst, ofSecond, firstIsLower ? Before : After},
        // A custom-die roll and a fixed text share sides -1; the text has no die.
        {Parsed("[[1d6]]"), Parsed("Fudge"), Before},
        {Parsed("2d6"), Parsed("2dF"), After},
    };
    const RollOrder order;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a.Format() + " vs " + c.b.Format());
        EXPECT_EQ(order(c.a, c.b), c.expect == Before);
        EXPECT_EQ(order(c.b, c.a), c.expect == After);
    }
}

TEST_F(QuickRollSetTest, AddingRollTextsRaisesCountsAndKeepsNames)
{
    struct Case
    {
        const char* before; // applied with AddRollText, one text per line
        const char* text;
        bool added;
        const char* after;
    };
    const Case cases[] = {
        {"", "3 of 4d6 drop low 1", true, "4d6 drop low 1 x3"},
        {"", "2d6", true, "2d6 x1"},
        {"", "0 of 2d6", true, "2d6 x1"},
        {"2d6", "2 of 2d6", true, "2d6 x3"},
        // "3 x of 2d6" keeps its text whole, which is no roll: the reader
        // that took it as 3d6 ignored " x of 2"; a typed text is now taken
        // whole or refused.
        {"", "3 x of 2d6", false, ""},
        // Counts from outside are taken without the commands' limits...
        {"", "-2 of 2d6", true, "2d6 x-2"},
        {"", "700 of 2d6", true, "2d6 x700"},
        // ...but within 32 bits.
        {"", "99999999999 of 2d6", true, "2d6 x2147483647"},
        {"2147483647 of 2d6", "5 of 2d6", true, "2d6 x2147483647"},
        {"2d6", "-99999999999 of 2d6", true, "2d6 x-2147483648"},
        // A second, different fixed text is a roll of its own; the same text
        // again raises its count.
        {"[[1d6]] gold", "Take [[2d4]]", true, "Take [[2d4]] x1; [[1d6]] gold x1"},
        {"[[1d6]] gold", "2 of [[1d6]] gold", true, "[[1d6]] gold x3"},
        {"", "4d6 drop high 1", true, "4d6 drop high 1 x1"},
        {"4d6 drop low 1", "4d6 drop high 1", true, "4d6 drop low 1 x1; 4d6 drop high 1 x1"},
        // No roll: nothing changes.
        {"2d6", "z of xdy+/-q", false, "2d6 x1"},
        {"2d6", "Roll the dice, please", false, "2d6 x1"},
        {"", "", false, ""},
        // A huge dice count is still a roll; rolling it is bounded elsewhere.
        {"", "2000000000d6", true, "2000000000d6 x1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.before) + " + " + c.text);
        QuickRollSet set;
        for (const wxString& line : wxSplit(c.before, '\n'))
        {
            if (!line.empty())
            {
                ASSERT_TRUE(set.AddRollText(line));
            }
        }
        EXPECT_EQ(set.AddRollText(c.text), c.added);
        EXPECT_EQ(Listing(set), c.after);
    }

    // A name survives a roll being added again.
    QuickRollSet named = MakeRolls({{1, "Attack", "1d20+5"}});
    EXPECT_TRUE(named.AddRollText("2 of 1d20+5"));
    EXPECT_EQ(Listing(named), "Attack=1d20+5 x3");
}

// Add New Roll's answers: a roll text as a drop gives it, or a file's line.
TEST_F(QuickRollSetTest, TypedRollsTakeANameAsAFileLineGivesIt)
{
    struct Case
    {
        const char* text;
        bool added;
        const char* after;
        const char* refused; // the part read as a roll, when refused
    };
    const Case cases[] = {
        {"Attack: 1d20+5", true, "Attack=1d20+5 x1; Dmg=2d6 x1", ""},
        {"Attack: 3 of 1d20+5", true, "Attack=1d20+5 x3; Dmg=2d6 x1", ""},
        {"2 of 2d6", true, "Dmg=2d6 x3", ""},
        {"Hit: 2d6", true, "Hit=2d6 x2", ""},
        {": 1d4", true, "1d4 x1; Dmg=2d6 x1", ""},
        {"HP: [[1d6]]", true, "HP: [[1d6]] x1; Dmg=2d6 x1", ""},
        {"Attack: 1d20 keep 1", false, "Dmg=2d6 x1", "1d20 keep 1"},
        {"A: B: 1d6", false, "Dmg=2d6 x1", "B: 1d6"},
        {"no roll", false, "Dmg=2d6 x1", "no roll"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        QuickRollSet set = MakeRolls({{1, "Dmg", "2d6"}});
        wxString error, refused;
        EXPECT_EQ(set.AddTypedRoll(c.text, &error, &refused), c.added);
        EXPECT_EQ(Listing(set), c.after);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(error.empty(), c.added);
    }
}

TEST_F(QuickRollSetTest, PerRollCommandsChangeTheRollAtTheirPosition)
{
    const char* const unchanged = "Attack=1d20+5 x500; 2d6 x2; 3d8 x1";
    struct Case
    {
        const char* command;
        std::function<bool(QuickRollSet&)> run;
        bool changed;
        const char* after;
    };
    const Case cases[] = {
        {"remove", [](QuickRollSet& s) { return s.RemoveRoll(1); }, true, "Attack=1d20+5 x500; 3d8 x1"},
        {"remove past the end", [](QuickRollSet& s) { return s.RemoveRoll(3); }, false, unchanged},
        {"increase", [](QuickRollSet& s) { return s.AdjustTimes(1, +1); }, true, "Attack=1d20+5 x500; 2d6 x3; 3d8 x1"},
        {"increase at 500", [](QuickRollSet& s) { return s.AdjustTimes(0, +1); }, true, unchanged},
        {"decrease", [](QuickRollSet& s) { return s.AdjustTimes(1, -1); }, true, "Attack=1d20+5 x500; 2d6 x1; 3d8 x1"},
        {"decrease at 1", [](QuickRollSet& s) { return s.AdjustTimes(2, -1); }, true, "Attack=1d20+5 x500; 2d6 x2"},
        {"set", [](QuickRollSet& s) { return s.SetTimes(2, 7); }, true, "Attack=1d20+5 x500; 2d6 x2; 3d8 x7"},
        {"set to 0", [](QuickRollSet& s) { return s.SetTimes(1, 0); }, true, "Attack=1d20+5 x500; 3d8 x1"},
        {"set cancelled", [](QuickRollSet& s) { return s.SetTimes(1, -1); }, false, unchanged},
        // A file cannot hold blanks at the end of a name, nor a colon in it.
        {"rename", [](QuickRollSet& s) { return s.RenameRoll(1, " Damage "); }, true,
         "Attack=1d20+5 x500;  Damage=2d6 x2; 3d8 x1"},
        {"rename with a colon", [](QuickRollSet& s) { return s.RenameRoll(0, "Attack: longsword"); }, true,
         "Attack; longsword=1d20+5 x500; 2d6 x2; 3d8 x1"},
        {"rename to blanks", [](QuickRollSet& s) { return s.RenameRoll(0, " \t "); }, false, unchanged},
        {"rename to nothing", [](QuickRollSet& s) { return s.RenameRoll(0, ""); }, false, unchanged},
        {"change", [](QuickRollSet& s) { return s.ChangeRoll(0, "4d4+7"); }, true,
         "2d6 x2; 3d8 x1; Attack=4d4+7 x500"},
        {"change with a count", [](QuickRollSet& s) { return s.ChangeRoll(2, "2 of 1d12"); }, true,
         "1d12 x2; Attack=1d20+5 x500; 2d6 x2"},
        {"change the count only", [](QuickRollSet& s) { return s.ChangeRoll(1, "4 of 2d6"); }, true,
         "Attack=1d20+5 x500; 2d6 x4; 3d8 x1"},
        // Change takes any count, even one that stops the roll from being rolled.
        {"change to a count of 0", [](QuickRollSet& s) { return s.ChangeRoll(1, "0 of 2d6"); }, true,
         "Attack=1d20+5 x500; 2d6 x0; 3d8 x1"},
        {"change to no roll keeps the count read", [](QuickRollSet& s) { return s.ChangeRoll(2, "5 of nothing"); },
         true, "Attack=1d20+5 x500; 2d6 x2; 3d8 x5"},
        {"change to no roll", [](QuickRollSet& s) { return s.ChangeRoll(2, "nothing"); }, false, unchanged},
        // A typed roll is taken whole and comes after the plain ones; a text
        // only partly understood changes no roll.
        {"change to a typed roll", [](QuickRollSet& s) { return s.ChangeRoll(1, "3 of 1d8+2d6"); }, true,
         "Attack=1d20+5 x500; 3d8 x1; 1d8+2d6 x3"},
        {"change to a part of a roll",
         [](QuickRollSet& s) {
             wxString error;
             const bool changed = s.ChangeRoll(1, "4d6 keep 3", &error);
             EXPECT_EQ(error, "\"keep\" at character 5 is not understood.");
             return changed;
         },
         false, unchanged},
        {"change to its own text", [](QuickRollSet& s) { return s.ChangeRoll(0, "1d20+5"); }, false, unchanged},
        {"change to an empty answer", [](QuickRollSet& s) { return s.ChangeRoll(0, ""); }, false, unchanged},
        {"change past the end", [](QuickRollSet& s) { return s.ChangeRoll(3, "1d4"); }, false, unchanged},
        // Becoming a roll the set holds: this one goes, the other stays as it was.
        {"change into another roll", [](QuickRollSet& s) { return s.ChangeRoll(0, "9 of 3d8"); }, true,
         "2d6 x2; 3d8 x1"},
        // "NAME: ROLL" names the roll, as a file's line does; a text that is
        // a roll whole keeps its meaning.
        {"change with a name", [](QuickRollSet& s) { return s.ChangeRoll(2, "Hit: 2 of 1d12"); }, true,
         "Hit=1d12 x2; Attack=1d20+5 x500; 2d6 x2"},
        {"change with a name to no roll",
         [](QuickRollSet& s) {
             wxString error, refused;
             const bool changed = s.ChangeRoll(2, "Hit: 1d12 keep 1", &error, &refused);
             EXPECT_EQ(refused, "1d12 keep 1");
             EXPECT_EQ(error, "\"keep\" at character 6 is not understood.");
             return changed;
         },
         false, unchanged},
        {"change to a text with a colon", [](QuickRollSet& s) { return s.ChangeRoll(2, "HP: [[1d6]]"); }, true,
         "HP: [[1d6]] x1; Attack=1d20+5 x500; 2d6 x2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        QuickRollSet set = MakeRolls({{2, "", "2d6"}, {500, "Attack", "1d20+5"}, {1, "", "3d8"}});
        ASSERT_EQ(Listing(set), unchanged);
        EXPECT_EQ(c.run(set), c.changed);
        EXPECT_EQ(Listing(set), c.after);
    }
}

TEST_F(QuickRollSetTest, SummaryAndPopupLabelsShowNamesCountsAndTexts)
{
    const QuickRollSet set = MakeRolls({{1, "", "2d6"}, {3, "Attack", "1d20+5"}});
    EXPECT_EQ(set.GetSummary(), "3 of Attack, 2d6");
    EXPECT_EQ(QuickRollSet().GetSummary(), "");

    // Rolls that are never rolled are left out of the summary.
    const QuickRollSet idle = MakeRolls({{0, "Idle", "2d6"}, {-2, "", "3d6"}, {2, "", "4dF"}, {1, "", "[[1d6]] gold"}});
    EXPECT_EQ(idle.GetSummary(), "[[1d6]] gold, 2 of 4dF");

    struct Case
    {
        long times;
        const char* name;
        const char* roll;
        const char* label;
    };
    const Case cases[] = {
        {1, "", "4d6", "Roll: 4d6"},
        {3, "Attack", "1d20+5", "Attack: 3 of 1d20+5"},
        {0, "Attack", "1d20+5", "Attack: "},
        {-1, "", "4d6", "Roll: "},
        {2, "", "Fudge", "Roll: 2 of 0dF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const QuickRollEntry entry{int32_t(c.times), c.name};
        EXPECT_EQ(PopupLabel(Parsed(c.roll), entry), c.label);
        EXPECT_EQ(RollName(Parsed(c.roll), entry), *c.name ? wxString(c.name) : Parsed(c.roll).Format());
    }
}
