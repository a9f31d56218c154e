/*
 * Checks how deleting a custom die is prepared. DiceRolling lists the other registered dice that
 * roll it, noting whether each one's base roll names it and how many of its slots do. Question
 * turns that list into the confirmation text, and LetGo detaches those dice. The list from
 * DiceRolling must go to LetGo before the die is removed from the registry. Saving, restarting and
 * loading then shows that the detached dice persist without the deleted one.
 */
#include "CoreTestSupport.h"

#include "core/editor/DieDeletion.h"

namespace
{
// Empty die reference for slots that nest no die.
const RefPtr<CustomDice> kNone;

DiceRoll RollOf(const wxString& text)
{
    DiceRoll roll;
    // The text is streamed into the failure, so a fixture that fails to parse names itself.
    EXPECT_TRUE(roll.Parse(text)) << text;
    return roll;
}
} // namespace

class DieDeletionTest : public RegistryTest
{
};

// The question names every die that rolls the deleted one and what becomes
// of it; after Yes the dice roll as they will after a restart, and the file
// written then reads back as they are.
TEST_F(DieDeletionTest, DiceThatRollTheDeletedDieAreNamedAndLetGo)
{
    ScopedTempDir directory;
    RefPtr<CustomDice> goblin = NewDie("Goblin", 6);
    goblin->SetName("Gob");
    goblin->AddSlot(1, 1, kNone);
    // A slot that nests the die in itself does not make it a dependent; the check after LetGo
    // shows this slot survives.
    goblin->AddSlot(1, 2, goblin); // itself: not another die
    Registry().Add(goblin);

    RefPtr<CustomDice> horde = NewDie("Horde", 4);
    // Names the die by the short name set above, not by its long name.
    horde->SetBaseRoll(RollOf("3dGob"));
    RefPtr<CustomDice> hoard = NewDie("Hoard");
    hoard->AddSlot(2, 10, goblin);
    // A slot with no die sits between the two that nest Goblin, so Hoard's count of 2 counts only
    // slots naming the deleted die.
    hoard->AddSlot(1, 20, kNone);
    hoard->AddSlot(3, 30, goblin);
    RefPtr<CustomDice> both = NewDie("Both", 0);
    both->AddSlot(1, 5, goblin);
    both->SetBaseRoll(RollOf("1dGob"));
    RefPtr<CustomDice> apart = NewDie("Apart", 8);
    apart->SetBaseRoll(RollOf("2d6"));
    for (const RefPtr<CustomDice>& die : {horde, hoard, both, apart})
        Registry().Add(die);

    const std::vector<DieDeletion::Dependent> dependents = DieDeletion::DiceRolling(*goblin);
    // Three dependents, in the order they were added; Apart and the deleted die itself are left
    // out.
    ASSERT_EQ(dependents.size(), 3u);
    struct Expected
    {
        const CustomDice* die;
        bool baseRoll;
        size_t slots;
    };
    const Expected expected[] = {{horde.Get(), true, 0}, {hoard.Get(), false, 2}, {both.Get(), true, 1}};
    for (size_t i = 0; i < dependents.size(); ++i)
    {
        EXPECT_EQ(dependents[i].die.Get(), expected[i].die);
        EXPECT_EQ(dependents[i].baseRoll, expected[i].baseRoll);
        EXPECT_EQ(dependents[i].slots, expected[i].slots);
    }
    // Each base die number comes from the dependent: Horde was made with 4, while Both, made with
    // 0, is expected to read 1.
    EXPECT_EQ(DieDeletion::Question(*goblin, dependents),
              "Are you sure you want to delete the custom die 'Goblin'?\n\n"
              "Other dice roll it, and will change:\n"
              "'Horde' loses its base roll and rolls a base die of 4 instead.\n"
              "'Hoard' keeps the 2 slots that roll it, without the die.\n"
              "'Both' loses its base roll and rolls a base die of 1 instead; keeps the slot that rolls it, "
              "without the die.");
    // No die rolls the last one: the question is the plain one.
    EXPECT_EQ(DieDeletion::Question(*apart, DieDeletion::DiceRolling(*apart)),
              "Are you sure you want to delete the custom die 'Apart'?");

    DieDeletion::LetGo(*goblin, dependents);
    Registry().Remove(goblin->id);
    EXPECT_EQ(horde->GetBaseRoll(), nullptr);
    EXPECT_EQ(both->GetBaseRoll(), nullptr);
    for (const CustomDice* die : {hoard.Get(), both.Get()})
        for (const CustomDiceSlot& slot : die->slots)
            EXPECT_FALSE(slot.hasNested || slot.nested || slot.nestedRef.Get());
    // Slots are stripped of the die, not removed: Hoard's third slot is still in place with its
    // value 30.
    EXPECT_EQ(hoard->slots[2].value, 30);
    ASSERT_NE(apart->GetBaseRoll(), nullptr);
    // The deleted die still rolls itself for whoever holds it.
    EXPECT_EQ(goblin->slots[1].nested, goblin.Get());

    ASSERT_TRUE(DiceFile().Save(Registry(), "CustomDice.xml"));
    Restart();
    ASSERT_TRUE(DiceFile().Load(Registry(), "CustomDice.xml"));
    EXPECT_FALSE(Registry().FindByLongName("Goblin"));
    EXPECT_EQ(Registry().FindByLongName("Horde")->GetBaseRoll(), nullptr);
    EXPECT_EQ(Registry().FindByLongName("Horde")->baseProb, 4u);
    // Hoard keeps all three slots after the round trip through the file.
    EXPECT_EQ(Registry().FindByLongName("Hoard")->slots.size(), 3u);
    ASSERT_NE(Registry().FindByLongName("Apart")->GetBaseRoll(), nullptr);
}

// A long list names ten dice and counts the rest.
TEST_F(DieDeletionTest, LongListsNameTenDice)
{
    RefPtr<CustomDice> target = NewDie("Target", 6);
    Registry().Add(target);
    // Thirteen dice each have one slot rolling the target: ten are named (User 0 to User 9), and
    // 13 minus 10 leaves 3 to be counted.
    for (int i = 0; i < 13; ++i)
    {
        RefPtr<CustomDice> die = NewDie(wxString::Format("User %d", i));
        die->AddSlot(1, i, target);
        Registry().Add(die);
    }
    const wxString question = DieDeletion::Question(*target, DieDeletion::DiceRolling(*target));
    EXPECT_NE(question.Find("'User 9' keeps the slot"), wxNOT_FOUND);
    EXPECT_EQ(question.Find("'User 10'"), wxNOT_FOUND);
    EXPECT_TRUE(question.EndsWith("\nand 3 more dice the same way."));
}
