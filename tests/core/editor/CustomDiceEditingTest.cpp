/*
 * Checks the CustomDiceEditing helpers, which turn typed field texts into changes on a CustomDice
 * and show its slots as list lines. Small helpers build integer and text dice with one chance per
 * slot. The fixture registers the built-in dice, because nested-die names and duplicate names are
 * looked up there. The tests cover how numbers are read and clamped and how base size, base roll
 * and modifier follow the fields. They also cover how nested-die choices resolve, including a die
 * nesting itself without holding a count on itself, and the selection index that adding, removing
 * and moving slots hand back. Test rolls and the order of CheckDie's refusals are checked last.
 */
#include "CoreTestSupport.h"

#include "core/dice/DiceRoll.h"
#include "core/editor/CustomDiceEditing.h"

#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>

namespace Editing = CustomDiceEditing;

namespace
{
// An empty reference, passed wherever a slot should nest no die.
const RefPtr<CustomDice> kNone;

// Each value becomes one slot of chance 1, in the order given.
RefPtr<CustomDice> IntegerDie(const wxString& name, std::initializer_list<long> values)
{
    RefPtr<CustomDice> die = NewDie(name);
    for (long value : values)
        die->AddSlot(1, value, kNone);
    return die;
}

// The die is marked as a text table before its slots are added, and each text gets chance 1.
RefPtr<CustomDice> TextDie(const wxString& name, std::initializer_list<const char*> texts)
{
    RefPtr<CustomDice> die = NewDie(name);
    die->textTable = true;
    for (const char* text : texts)
        die->AddTextSlot(1, text, kNone);
    return die;
}

// Slot values in list order, for comparing whole dice at once.
std::vector<long> Values(const CustomDice& die)
{
    std::vector<long> values;
    for (const CustomDiceSlot& slot : die.slots)
        values.push_back(slot.value);
    return values;
}

std::vector<unsigned> Chances(const CustomDice& die)
{
    std::vector<unsigned> chances;
    for (const CustomDiceSlot& slot : die.slots)
        chances.push_back(slot.chance);
    return chances;
}


// Most rules look dice up in the registry: each test starts with the
// built-in dice registered.
class EditingTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        Registry().CreateDefaults();
        // A fixed seed makes the repeated roll loops below see the same std::rand sequence on
        // every run.
        std::srand(99);
    }
    RefPtr<CustomDice> Registered(const wxString& longName) { return Registry().FindByLongName(longName); }
};
} // namespace

TEST_F(EditingTest, SlotLinesShowChanceValueAndNestedDie)
{
    RefPtr<CustomDice> loot = TextDie("Loot", {});
    struct Case
    {
        bool textTable;
        uint32_t chance;
        int32_t value;
        const char* text;
        CustomDice* nested;
        const char* line;
    };
    CustomDice* shadowrun = Registered("Shadowrun").Get();
    CustomDice* fudge = Registered("Fudge").Get();
    // "chance" is singular only for 1. A value of 0 beside a nested die is left out ("3 chances of
    // roll Fudge"), but a 0 alone is shown. Text is always quoted, even when empty, and the
    // extreme 32-bit values print in full.
    const Case cases[] = {
        {false, 1, 3, "", nullptr, "1 chance of 3"},
        {false, 2, -1, "", nullptr, "2 chances of -1"},
        {false, 1, 6, "", shadowrun, "1 chance of 6 + roll Shadowrun"},
        {false, 3, 0, "", fudge, "3 chances of roll Fudge"},
        {false, 1, 0, "", nullptr, "1 chance of 0"},
        {false, 0, 5, "", nullptr, "0 chances of 5"},
        {false, 4294967295u, 1, "", nullptr, "4294967295 chances of 1"},
        {false, 1, -2147483647 - 1, "", nullptr, "1 chance of -2147483648"},
        {true, 1, 0, "Gold", nullptr, "1 chance of 'Gold'"},
        {true, 1, 0, "", nullptr, "1 chance of ''"},
        {true, 2, 7, "", loot.Get(), "2 chances of roll Loot"},
        {true, 1, 0, "Gold: ", fudge, "1 chance of 'Gold: ' + roll Fudge"},
        // A text table's value plays no part in its lines.
        {true, 1, 9, "x", nullptr, "1 chance of 'x'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        CustomDiceSlot slot;
        slot.chance = c.chance;
        slot.value = c.value;
        slot.text = c.text;
        // The slot is built by hand with nested and hasNested set to agree, as the editing helpers
        // keep them.
        slot.hasNested = c.nested != nullptr;
        slot.nested = c.nested;
        EXPECT_EQ(Editing::SlotLine(slot, c.textTable), c.line);
    }
}

TEST_F(EditingTest, SlotListEndsInAnEmptyLine)
{
    const wxArrayString lines = Editing::SlotLines(*Registered("Shadowrun"));
    // Six slots plus the empty closing line make 7, and a die without slots still gets its closing
    // line.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "1 chance of 1");
    EXPECT_EQ(lines[5], "1 chance of 6 + roll Shadowrun");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(Editing::SlotLines(*NewDie("empty")).size(), 1u);
}

TEST(EditingFieldsTest, ChancesAndValuesReadAsTyped)
{
    struct Case
    {
        const char* text;
        uint32_t chance;
        int32_t value;
    };
    // ReadChance gives 1 and ReadValue gives 0 for anything that is not a whole number, and a
    // chance of 0 also reads as 1. A leading space or plus sign is accepted, but a trailing space
    // is not. For example, "7 " gives 1 and 0, while " 7" gives 7 and 7.
    const Case cases[] = {
        {"", 1, 0},
        {"0", 1, 0},
        {"1.5", 1, 0},
        {"1,5", 1, 0},
        {"x", 1, 0},
        {"-", 1, 0},
        {"7", 7, 7},
        {" 7", 7, 7},
        {"+7", 7, 7},
        {"7 ", 1, 0},
        {"-0", 1, 0},
        // Negative chances keep their unsigned reading, above what OK accepts.
        {"-1", 4294967295u, -1},
        {"-2147483648", 2147483648u, -2147483647 - 1},
        {"-4294967290", 2147483648u, -2147483647 - 1},
        {"-99999999999999999999", 2147483648u, -2147483647 - 1},
        // Beyond 32 bits: the largest chance, the value held to its range.
        {"4294967295", 4294967295u, 2147483647},
        {"4294967296", 4294967295u, 2147483647},
        {"99999999999999999999", 4294967295u, 2147483647},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Editing::ReadChance(c.text), c.chance);
        EXPECT_EQ(Editing::ReadValue(c.text), c.value);
    }
}

// Each step types a whole field text, in order, into the same die.
TEST_F(EditingTest, FieldsReachTheDieAsTheyAreTyped)
{
    struct Step
    {
        const char* base;
        const char* modifier;
        uint32_t baseProb;
        const char* baseRoll; // "" for none
        int32_t dieModifier;
    };
    // The steps build on one die, and a field that reads as nothing keeps the previous value. A
    // whole number sets the base size and clears the base roll ("7" gives 7 with no roll). A dice
    // text sets the base roll and keeps the size ("2d6" keeps 2). "", "2d" and "-3" change
    // neither, and "0" is accepted as a base size of 0. An unreadable modifier such as "x" keeps
    // -3, and out-of-range modifiers clamp to the 32-bit limits.
    const Step steps[] = {
        {"2", "0", 2, "", 0},
        {"2d", "-", 2, "", 0},
        {"2d6", "-3", 2, "2d6", -3},
        {"", "1.5", 2, "2d6", -3},
        {"7", "x", 7, "", -3},
        {" 9", "+4", 9, "", 4},
        // A minus sign makes no base size; "-3" is no roll either.
        {"-3", "99999999999", 9, "", 2147483647},
        {"4294967295", "-99999999999", 4294967295u, "", -2147483647 - 1},
        {"4294967296", "0", 4294967295u, "", 0},
        {"1dF+1", "0", 4294967295u, "1dF+1", 0},
        {"0", "0", 0, "", 0},
    };
    // One die for all steps, so each expectation also shows what earlier steps left behind.
    RefPtr<CustomDice> die = NewDie("", 0);
    for (const Step& s : steps)
    {
        SCOPED_TRACE(wxString::Format("base \"%s\", modifier \"%s\"", s.base, s.modifier));
        Editing::ApplyFields(*die, "NewDice", "New", s.base, s.modifier);
        EXPECT_EQ(die->baseProb, s.baseProb);
        EXPECT_EQ(die->GetBaseRoll() ? die->GetBaseRoll()->Format() : wxString(), s.baseRoll);
        EXPECT_EQ(die->modifier, s.dieModifier);
    }
}

TEST_F(EditingTest, AnEmptyShortNameBecomesTheLongName)
{
    RefPtr<CustomDice> die = NewDie("", 0);
    // The short name is the third argument; left empty, it takes the long name, and a typed short
    // name replaces it.
    Editing::ApplyFields(*die, "Bones", "", "0", "0");
    EXPECT_EQ(die->GetLongName(), "Bones");
    EXPECT_EQ(die->GetName(), "Bones");
    Editing::ApplyFields(*die, "Bones", "B", "0", "0");
    EXPECT_EQ(die->GetName(), "B");
}

TEST_F(EditingTest, SlotChangesReadChanceValueTextAndNestedDie)
{
    RefPtr<CustomDice> die = IntegerDie("Edited", {1, 2});
    struct Case
    {
        const char* chance;
        const char* value;
        const char* nested;
        uint32_t wantChance;
        int32_t wantValue;
        const char* line;
    };
    // Each case rewrites slot 1 on top of the last. Chance "0" still reads as 1, and "No Roll" or
    // an unknown name clears the nested die. A chance typed as -1 reads as 4294967295, just as
    // ReadChance does.
    const Case cases[] = {
        {"0", "5", "", 1, 5, "1 chance of 5"},
        {"", "", "", 1, 0, "1 chance of 0"},
        {"1.5", "1.5", "", 1, 0, "1 chance of 0"},
        {"3", "-2", "Fudge", 3, -2, "3 chances of -2 + roll Fudge"},
        // The current nested die's name in other letters changes nothing.
        {"3", "0", "FUDGE", 3, 0, "3 chances of roll Fudge"},
        {"3", "0", "Shadowrun", 3, 0, "3 chances of roll Shadowrun"},
        {"3", "0", "No Roll", 3, 0, "3 chances of 0"},
        {"3", "0", "Shadowrun", 3, 0, "3 chances of roll Shadowrun"},
        {"3", "0", "Nothing of that name", 3, 0, "3 chances of 0"},
        {"-1", "0", "", 4294967295u, 0, "4294967295 chances of 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Editing::ChangeSlot(*die, 1, c.chance, c.value, c.nested);
        const CustomDiceSlot& slot = die->slots[1];
        EXPECT_EQ(slot.chance, c.wantChance);
        EXPECT_EQ(slot.value, c.wantValue);
        EXPECT_EQ(Editing::SlotLine(slot, false), c.line);
        // Another die is always held by a count, so it outlives the registry's.
        EXPECT_EQ(slot.nestedRef.Get(), slot.nested);
        EXPECT_EQ(slot.hasNested, slot.nested != nullptr);
    }
    // Slot 0 is left at its original chance 1 and value 1 by every change made to slot 1.
    EXPECT_EQ(die->slots[0].chance, 1u) << "only the chosen slot changes";
    EXPECT_EQ(die->slots[0].value, 1);
}

TEST_F(EditingTest, NoRollIsMatchedExactlyAndOtherwiseLookedUp)
{
    RefPtr<CustomDice> named = IntegerDie("no roll", {4});
    Registry().Add(named);
    RefPtr<CustomDice> die = IntegerDie("Edited", {1});
    // A registered die named in lower case is found by lookup, because only the exact spelling "No
    // Roll" means no nested die.
    Editing::ChangeSlot(*die, 0, "1", "1", "no roll");
    EXPECT_EQ(die->slots[0].nested, named.Get());
    Editing::ChangeSlot(*die, 0, "1", "1", "No Roll");
    EXPECT_FALSE(die->slots[0].hasNested);
}

TEST_F(EditingTest, TextSlotsKeepTheirTextAsTyped)
{
    RefPtr<CustomDice> table = TextDie("Table", {"a"});
    // On a text table the value field becomes the slot's text, spaces and [[...]] kept as typed,
    // and the numeric value is left at 0.
    Editing::ChangeSlot(*table, 0, "2", " Gold [[1d1]] ", "");
    EXPECT_EQ(table->slots[0].text, " Gold [[1d1]] ");
    EXPECT_EQ(table->slots[0].value, 0);
    EXPECT_EQ(table->slots[0].chance, 2u);
}

// Editing works on a copy carrying the registered die's id: choosing the
// registered die's name makes the slot re-roll the edited die, without a
// count on itself, and assigned back the die re-rolls itself.
TEST_F(EditingTest, ChoosingTheEditedDieItselfReRollsIt)
{
    RefPtr<CustomDice> registered = Registered("Fudge");
    // The clone keeps the registered die's id, which is how "Fudge" resolves to the copy itself.
    RefPtr<CustomDice> copy = registered->Clone();
    Editing::ChangeSlot(*copy, 2, "1", "1", "Fudge");
    const CustomDiceSlot& slot = copy->slots[2];
    EXPECT_TRUE(slot.hasNested);
    EXPECT_EQ(slot.nested, copy.Get());
    // A self-nested slot holds no count, so the die does not keep itself alive.
    EXPECT_FALSE(slot.nestedRef);
    EXPECT_EQ(Editing::SlotLine(slot, false), "1 chance of 1 + roll Fudge");

    // Renamed, the line follows the edited die's name.
    Editing::ApplyFields(*copy, "Fate", "F", "3", "0");
    // The line is taken from the nested die, which is the copy, so the rename shows.
    EXPECT_EQ(Editing::SlotLine(slot, false), "1 chance of 1 + roll Fate");

    *registered = *copy;
    copy.Reset();
    EXPECT_EQ(registered->slots[2].nested, registered.Get());
    EXPECT_FALSE(registered->slots[2].nestedRef);
    // 1 re-rolls and adds: no result is 1 or 2 except through -1 + 1 + ...
    for (int i = 0; i < 200; ++i)
    {
        const int64_t result = registered->Roll();
        EXPECT_TRUE(result >= -1 && result <= 64) << result;
    }
}

TEST_F(EditingTest, NestedChoicesOfferTextTablesOnlyToTextTables)
{
    Registry().Add(TextDie("Loot", {"a"}));
    const wxArrayString forIntegers = Editing::NestedChoices(*IntegerDie("i", {1}), 0);
    const wxArrayString forTables = Editing::NestedChoices(*TextDie("t", {"a"}), 0);
    // The new die itself comes last.
    ASSERT_EQ(forIntegers.size(), 11u);
    EXPECT_EQ(forIntegers[0], "");
    EXPECT_EQ(forIntegers[1], "4");
    EXPECT_EQ(forIntegers[9], "Fudge");
    EXPECT_EQ(forIntegers[10], "i");
    ASSERT_EQ(forTables.size(), 12u);
    EXPECT_EQ(forTables[10], "Loot");
    EXPECT_EQ(forTables[11], "t");
}

// A slot whose nested die the choice would not list keeps showing it, so
// that reading the choice back does not take the die away.
TEST_F(EditingTest, NestedChoicesKeepTheSelectedSlotsDie)
{
    RefPtr<CustomDice> fudge = Registered("Fudge");
    RefPtr<CustomDice> die = IntegerDie("d", {1, 2});
    Editing::ChangeSlot(*die, 0, "1", "1", "Fudge");
    // After removal from the registry the slot's own count still holds Fudge, so the pointer stays
    // valid.
    Registry().Remove(fudge->id);
    ASSERT_EQ(die->slots[0].nested, fudge.Get());

    // The choice lists the new die "d" itself too.
    EXPECT_EQ(Editing::NestedChoices(*die, 0).Last(), "Fudge");
    EXPECT_EQ(Editing::NestedChoices(*die, 0).size(), 11u);
    // Slots that nest nothing, and the closing line at index 2, get only the 10 standard choices.
    EXPECT_EQ(Editing::NestedChoices(*die, 1).size(), 10u) << "slot 1 nests nothing";
    EXPECT_EQ(Editing::NestedChoices(*die, 2).size(), 10u) << "the closing line is no slot";
    // Choosing Fudge by name again keeps the removed die that the slot already holds.
    Editing::ChangeSlot(*die, 0, "2", "1", "Fudge");
    EXPECT_EQ(die->slots[0].nested, fudge.Get());

    // A listed die is not offered twice.
    Editing::ChangeSlot(*die, 1, "1", "2", "Shadowrun");
    EXPECT_EQ(Editing::NestedChoices(*die, 1).size(), 10u);

    // The edited copy of Shadowrun, renamed, nests itself under its new name.
    RefPtr<CustomDice> copy = Registered("Shadowrun")->Clone();
    // Renaming the copy "SR" lists it under the new name, while the registered Shadowrun stays
    // among the choices as a separate die.
    Editing::ApplyFields(*copy, "SR", "SR", "6", "0");
    const wxArrayString choices = Editing::NestedChoices(*copy, 5);
    EXPECT_EQ(choices.Last(), "SR");
    EXPECT_NE(choices.Index("Shadowrun"), wxNOT_FOUND);
}

// A die not yet registered is offered under the name it has now and can
// nest itself, without a count on itself; once registered it rolls itself
// again. A name another die has stays that die's.
TEST_F(EditingTest, ANewDieCanNestItselfUnderItsCurrentName)
{
    RefPtr<CustomDice> die(new CustomDice(wxString(), 0));
    Editing::ApplyFields(*die, "Boom", "B", "0", "0");
    // Two added slots count up to values 1 and 2, which the rolls below rely on.
    Editing::AddSlot(*die, -1);
    Editing::AddSlot(*die, -1);
    const struct
    {
        const char* longName;
        bool listedLast;
    } names[] = {{"Boom", true}, {"Exploding", true}, {"", false}, {"fudge", false}};
    for (const auto& n : names)
    {
        SCOPED_TRACE(n.longName);
        Editing::ApplyFields(*die, n.longName, "B", "2", "0");
        const wxArrayString choices = Editing::NestedChoices(*die, 1);
        EXPECT_EQ(choices.Last() == n.longName && choices.size() == 11u, n.listedLast);
        EXPECT_EQ(choices.size(), n.listedLast ? 11u : 10u);
    }
    // "fudge" is the registered Fudge: choosing it nests that die.
    Editing::ChangeSlot(*die, 1, "1", "2", "fudge");
    EXPECT_EQ(die->slots[1].nested, Registered("Fudge").Get());

    Editing::ApplyFields(*die, "Boom", "B", "2", "0");
    // "boom" matches the die's current long name "Boom" without regard to case, so the slot nests
    // the die itself.
    Editing::ChangeSlot(*die, 1, "1", "2", "boom");
    const CustomDiceSlot& slot = die->slots[1];
    EXPECT_TRUE(slot.hasNested);
    EXPECT_EQ(slot.nested, die.Get());
    EXPECT_FALSE(slot.nestedRef);
    EXPECT_EQ(Editing::SlotLine(slot, false), "1 chance of 2 + roll Boom");
    EXPECT_EQ(Editing::NestedChoices(*die, 1).Last(), "Boom") << "listed once";
    EXPECT_EQ(Editing::NestedChoices(*die, 1).size(), 11u);

    // Registering the die puts it where rolling can find it as itself.
    Registry().Add(die);
    // A 2 rolls again and adds: every total but the first 1 is at least 3.
    bool exploded = false;
    // With slots 1 and 2 of equal chance, a 2 adds another roll, so a total of 2 can never appear.
    // Over 200 seeded rolls at least one explosion is expected.
    for (int i = 0; i < 200; ++i)
    {
        const int64_t result = die->Roll();
        EXPECT_TRUE(result == 1 || result >= 3) << result;
        exploded = exploded || result >= 3;
    }
    EXPECT_TRUE(exploded);
}

TEST_F(EditingTest, SwitchingDieTypeKeepsValuesAndDropsNestedTablesFromIntegers)
{
    RefPtr<CustomDice> loot = TextDie("Loot", {"a"});
    Registry().Add(loot);
    RefPtr<CustomDice> die = IntegerDie("Mixed", {1, 2, 3});
    die->slots[2].text = "kept";

    // Switching to a text table shows each integer value as text, except that a slot already
    // holding text shows that text.
    Editing::SetTextTable(*die, true);
    EXPECT_TRUE(die->textTable);
    const wxArrayString asText = Editing::SlotLines(*die);
    EXPECT_EQ(asText[0], "1 chance of '1'");
    EXPECT_EQ(asText[1], "1 chance of '2'");
    EXPECT_EQ(asText[2], "1 chance of 'kept'");

    // Now a table may nest tables, integer dice and itself.
    Editing::ChangeSlot(*die, 0, "1", "1", "Shadowrun");
    Editing::ChangeSlot(*die, 1, "1", "2", "Loot");
    // The self-nest is set directly, without a count, in the same form ChangeSlot gives a
    // self-reference.
    die->slots[2].hasNested = true;
    die->slots[2].nested = die.Get();
    ASSERT_EQ(die->slots[1].nested, loot.Get());

    Editing::SetTextTable(*die, false);
    EXPECT_FALSE(die->textTable);
    // Switching back keeps the values, keeps integer dice and the self-nest, and drops the nested
    // text table together with its count.
    EXPECT_EQ(Values(*die), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(die->slots[0].nested, Registered("Shadowrun").Get());
    EXPECT_FALSE(die->slots[1].hasNested) << "an integer die cannot roll a text table";
    EXPECT_EQ(die->slots[1].nested, nullptr);
    EXPECT_FALSE(die->slots[1].nestedRef);
    EXPECT_EQ(die->slots[2].nested, die.Get()) << "the die itself is an integer die now";
}

TEST_F(EditingTest, AddedSlotsCountUpAndGoInFrontOfTheSelection)
{
    struct Case
    {
        const char* what;
        int selected;
        std::vector<long> values;
        int select;
    };
    // A die of values 1, 2, 3 and base 3; its list's closing line is index 3.
    const Case cases[] = {
        {"no selection: appended, the closing line selected", -1, {1, 2, 3, 4}, 4},
        {"closing line: appended, the closing line selected", 3, {1, 2, 3, 4}, 4},
        {"first slot: in front of it, which stays selected", 0, {4, 1, 2, 3}, 1},
        {"last slot: in front of it", 2, {1, 2, 4, 3}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RefPtr<CustomDice> die = IntegerDie("d", {1, 2, 3});
        EXPECT_EQ(Editing::AddSlot(*die, c.selected), c.select);
        EXPECT_EQ(Values(*die), c.values);
        EXPECT_EQ(die->baseProb, 4u);
    }

    RefPtr<CustomDice> fresh = NewDie("", 0);
    // Feeding each returned selection into the next add always lands on the closing line, so the
    // slots append in order 1, 2, 3.
    for (int selected = -1, i = 0; i < 3; ++i)
        selected = Editing::AddSlot(*fresh, selected);
    const wxArrayString lines = Editing::SlotLines(*fresh);
    EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.end()),
              (std::vector<wxString>{"1 chance of 1", "1 chance of 2", "1 chance of 3", ""}));
    EXPECT_EQ(fresh->baseProb, 3u);

    RefPtr<CustomDice> table = TextDie("t", {"a"});
    table->SetBaseRoll(Parsed("2d6"));
    // Added in front of slot 0, the new text slot becomes slot 0 with empty text, and the old slot
    // 0 moves to index 1.
    EXPECT_EQ(Editing::AddSlot(*table, 0), 1);
    EXPECT_EQ(table->slots[0].text, "");
    EXPECT_EQ(Editing::SlotLine(table->slots[0], true), "1 chance of ''");
    EXPECT_EQ(table->baseProb, 2u) << "the base size grows even beside a base roll";
}

TEST_F(EditingTest, RemovedSlotsLowerTheBaseDownToZero)
{
    struct Case
    {
        const char* what;
        uint32_t baseProb;
        bool baseRoll;
        int selected;
        std::vector<unsigned> chances; // what is left; unchanged when nothing happens
        uint32_t wantBase;
        std::optional<int> select;
    };
    // Slots of chances 1, 2 and 3.
    const Case cases[] = {
        {"the second of base 6", 6, false, 1, {1, 3}, 4, 1},
        {"the last: its predecessor is selected", 6, false, 2, {1, 2}, 3, 1},
        {"a chance larger than the base stops at 0", 1, false, 2, {1, 2}, 0, 1},
        {"with a base roll the base size stays", 6, true, 0, {2, 3}, 6, 0},
        {"the closing line is no slot", 6, false, 3, {1, 2, 3}, 6, std::nullopt},
        {"nothing selected", 6, false, -1, {1, 2, 3}, 6, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RefPtr<CustomDice> die = NewDie("d", 0);
        for (unsigned chance : {1u, 2u, 3u})
            die->AddSlot(chance, chance, kNone);
        die->baseProb = c.baseProb;
        if (c.baseRoll)
            die->SetBaseRoll(Parsed("2d6"));
        EXPECT_EQ(Editing::RemoveSlot(*die, c.selected), c.select);
        EXPECT_EQ(Chances(*die), c.chances);
        EXPECT_EQ(die->baseProb, c.wantBase);
    }

    RefPtr<CustomDice> single = IntegerDie("one", {5});
    // -1 differs from nullopt: a slot was removed, but none is left to select.
    EXPECT_EQ(Editing::RemoveSlot(*single, 0), -1) << "no selection once the only slot is gone";
    EXPECT_TRUE(single->slots.empty());
}

TEST_F(EditingTest, SlotsMoveOnePlaceWithinTheList)
{
    struct Case
    {
        int selected;
        int step;
        std::vector<long> values;
        std::optional<int> select;
    };
    // A move swaps the slot with its neighbour and returns its new index, or nullopt at either
    // end, on the closing line or with no selection.
    const Case cases[] = {
        {1, -1, {2, 1, 3}, 0}, {1, +1, {1, 3, 2}, 2}, {0, -1, {1, 2, 3}, std::nullopt},
        {2, +1, {1, 2, 3}, std::nullopt}, {3, -1, {1, 2, 3}, std::nullopt}, {-1, +1, {1, 2, 3}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("slot %d by %d", c.selected, c.step));
        RefPtr<CustomDice> die = IntegerDie("d", {1, 2, 3});
        EXPECT_EQ(Editing::MoveSlot(*die, c.selected, c.step), c.select);
        EXPECT_EQ(Values(*die), c.values);
    }
}

TEST_F(EditingTest, TestRollsRollTheDieOrOneSlot)
{
    RefPtr<CustomDice> fudge = Registered("Fudge");
    std::set<wxString> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Editing::TestAll(*fudge));
    EXPECT_EQ(seen, (std::set<wxString>{"-1", "0", "1"}));
    // Slot 0 of Fudge is -1, and TestOne rolls only that slot, so every result is -1.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Editing::TestOne(*fudge, fudge->slots[0]), "-1");

    // Modifier + value + nested roll.
    RefPtr<CustomDice> seven = IntegerDie("seven", {7});
    RefPtr<CustomDice> die = IntegerDie("d", {10});
    die->modifier = 2;
    die->slots[0].hasNested = true;
    die->slots[0].nested = seven.Get();
    // Modifier 2, plus value 10, plus the nested die's 7 gives 19.
    EXPECT_EQ(Editing::TestOne(*die, die->slots[0]), "19");

    // Expanded text, then the nested die's roll without a separator.
    RefPtr<CustomDice> gems = TextDie("gems", {" gems"});
    RefPtr<CustomDice> table = TextDie("table", {"[[2d1]]", "Gold: "});
    table->slots[0].hasNested = true;
    table->slots[0].nested = gems.Get();
    table->slots[1].hasNested = true;
    table->slots[1].nested = seven.Get();
    // "[[2d1]]" expands to 2 and is joined directly to the nested table's " gems", and "Gold: " is
    // joined to the nested 7.
    EXPECT_EQ(Editing::TestOne(*table, table->slots[0]), "2 gems");
    EXPECT_EQ(Editing::TestOne(*table, table->slots[1]), "Gold: 7");
    EXPECT_EQ(Editing::TestAll(*TextDie("one", {"only"})), "only");
}

// An integer die can come to nest a text table when that die is later
// switched; its test rolls then fail with the model's message, which the
// dialog shows.
TEST_F(EditingTest, TestRollsOfADieThatCannotRollThrowTheModelsError)
{
    RefPtr<CustomDice> turned = IntegerDie("turned", {1});
    RefPtr<CustomDice> die = IntegerDie("d", {1});
    die->slots[0].hasNested = true;
    die->slots[0].nested = turned.Get();
    // The nested die becomes a text table only after it was nested, the case the editing rules
    // cannot stop.
    turned->textTable = true;
    for (const std::function<void()>& roll : std::vector<std::function<void()>>{
             [&] { Editing::TestAll(*die); }, [&] { Editing::TestOne(*die, die->slots[0]); }})
        EXPECT_THROW_MSG(roll(), std::runtime_error, "Invalid integer roll on text table");
}

TEST_F(EditingTest, OkChecksInOrderWithCaptionAndMessage)
{
    // The expected texts must match CheckDie's messages exactly, because the dialog shows them.
    const char* const kBackReference = "The base roll must not reference back to this custom die.";
    const char* const kTooSmall = "The base roll is too small for the chances listed.";
    const char* const kChanceRange = "Each chance must be a number from 1 to 2147483647. "
                                     "A chance typed as a negative number reads as a larger one.";
    const char* const kSumTooLarge = "The chances listed add up to more than 4294967295.";
    const char* const kDuplicateName = "The chosen name is the same as another custom die, it must be unique.";
    const char* const kDuplicateShort =
        "The chosen short name is the same as another custom die, it must be unique.";
    Registry().Add(TextDie("Loot Table", {"a"}));

    struct Case
    {
        const char* what;
        bool creating;
        const char* longName;
        const char* name;
        std::function<void(CustomDice&)> setUp; // on a copy of Fudge
        const char* caption;                    // nullptr: accepted
        const char* message;
    };
    // Replaces Fudge's slots with the given chances, each of value 1, and sets the base size. It
    // adds a base roll only when the text is non-empty.
    auto chances = [](std::vector<uint32_t> list, uint32_t baseProb, const char* baseRoll) {
        return [=](CustomDice& die) {
            die.slots.clear();
            for (uint32_t chance : list)
                die.AddSlot(chance, 1, kNone);
            die.baseProb = baseProb;
            if (*baseRoll)
                die.SetBaseRoll(Parsed(baseRoll));
        };
    };
    auto nothing = [](CustomDice&) {};
    // The refusals come in this order: back reference, base too small, chance out of range, sum
    // too large, then duplicate names, which are checked only when creating. For example, 3 + 4 =
    // 7 is too many chances for base 6 but fits base 7. Three chances of 2147483647 add up to more
    // than 4294967295, while 2147483647 + 2147483647 + 1 equals 4294967295 and is accepted.
    const Case cases[] = {
        {"an unchanged die", false, "Fudge", "F", nothing, nullptr, nullptr},
        {"a base roll naming the die", false, "Fudge", "F", [](CustomDice& d) { d.SetBaseRoll(Parsed("1dF")); },
         "Bad base roll", kBackReference},
        {"a base roll naming another die", false, "Fudge", "F", [](CustomDice& d) { d.SetBaseRoll(Parsed("1d6")); },
         nullptr, nullptr},
        {"a fixed text as base roll", false, "Fudge", "F",
         [](CustomDice& d) { d.SetBaseRoll(Parsed("[[1dF]]")); }, nullptr, nullptr},
        {"the back reference is found before a bad chance", false, "Fudge", "F",
         [](CustomDice& d) {
             d.AddSlot(4294967295u, 1, kNone);
             d.SetBaseRoll(Parsed("1dF"));
         },
         "Bad base roll", kBackReference},
        {"chances 7 on base 6", false, "Fudge", "F", chances({3, 4}, 6, ""), "Bad base roll", kTooSmall},
        {"chances 7 on base 7", false, "Fudge", "F", chances({3, 4}, 7, ""), nullptr, nullptr},
        {"chances 7 on a base roll 2d6", false, "Fudge", "F", chances({3, 4}, 6, "2d6"), nullptr, nullptr},
        {"a chance typed as -1 beside a base roll", false, "Fudge", "F",
         chances({1, 4294967295u}, 6, "2d6"), "Bad chances", kChanceRange},
        {"the largest chance accepted", false, "Fudge", "F", chances({2147483647u}, 2147483647u, ""), nullptr,
         nullptr},
        {"chances summing past 32 bits, which wrap to less than the base", false, "Fudge", "F",
         chances({2147483647u, 2147483647u, 2147483647u}, 4294967295u, ""), "Bad chances", kSumTooLarge},
        {"chances summing past 32 bits beside a base roll", false, "Fudge", "F",
         chances({2147483647u, 2147483647u, 2}, 6, "2d6"), "Bad chances", kSumTooLarge},
        {"chances summing to exactly 32 bits", false, "Fudge", "F",
         chances({2147483647u, 2147483647u, 1}, 4294967295u, ""), nullptr, nullptr},
        {"a base too small is found before a duplicate name", true, "fudge", "f", chances({3, 4}, 6, ""),
         "Bad base roll", kTooSmall},
        {"a new die named like Fudge", true, "fudge", "New", nothing, "Duplicate name", kDuplicateName},
        {"a new die named like a text table", true, "LOOT TABLE", "New", nothing, "Duplicate name",
         kDuplicateName},
        {"a new die short-named like Fudge", true, "NewDice", "f", nothing, "Duplicate short name",
         kDuplicateShort},
        {"a new die with a name of its own", true, "NewDice", "New", nothing, nullptr, nullptr},
        {"an edited die may take any names", false, "Shadowrun", "6", nothing, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RefPtr<CustomDice> die = Registered("Fudge")->Clone();
        // An id of -1 stops the clone from counting as the registered Fudge, so the name checks
        // apply to it.
        if (c.creating)
            die->id = -1;
        c.setUp(*die);
        const std::optional<Editing::Refusal> refusal = Editing::CheckDie(*die, c.creating, c.longName, c.name);
        if (!c.caption)
        {
            // The streamed text is built only when the expectation fails, which is exactly when
            // refusal holds a value to read.
            EXPECT_FALSE(refusal) << refusal->caption.utf8_str() << ": " << refusal->message.utf8_str();
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->caption, wxString(c.caption));
        EXPECT_EQ(refusal->message, wxString(c.message));
    }
}
