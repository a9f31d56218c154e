/*
 * Tests RollInUse, which keeps one roll in use, taken from typed text, a chosen saved entry or the
 * form fields. It keeps the fields, the Rolls field and the saved-list highlight in step with that
 * roll. Each case applies a list of steps to a fresh model. Type and Choose parse their text and
 * throw CommandRefused on failure, leaving the earlier state whole. A typed roll the fields cannot
 * show leaves them alone and marks them as not in use, until a field change makes the fields' roll
 * the one in use again.
 */
#include "CoreTestSupport.h"

#include "core/dice/RepeatPrefix.h"
#include "core/mainwindow/RollInUse.h"
#include "support/CommandRefused.h"

#include <functional>
#include <vector>

namespace
{
using Step = std::function<void(RollInUse&)>;

// Each builder captures the pointer of a string literal, which outlives the step.
Step Typed(const char* text)
{
    return [text](RollInUse& model) { model.Type(text); };
}
Step Chosen(const char* entry)
{
    return [entry](RollInUse& model) { model.Choose(entry); };
}
Step RollsField(const char* text)
{
    return [text](RollInUse& model) { model.ChangeRolls(text); };
}
// Changes one member of a copy of the current fields and hands the whole set to ChangeFields, so
// the other members keep their values.
Step DiceField(Count dice)
{
    return [dice](RollInUse& model) {
        RollFields changed = model.Fields();
        changed.diceCount = dice;
        model.ChangeFields(changed);
    };
}
Step DiceType(const char* name)
{
    return [name](RollInUse& model) {
        RollFields changed = model.Fields();
        changed.sidesText = name;
        model.ChangeFields(changed);
    };
}
} // namespace

// The built-in dice and a text table "Coin"; no die "X".
class RollInUseTest : public RegistryTest
{
protected:
    // No die "X" is registered, so rolls naming it are refused.
    void SetUp() override
    {
        RegistryTest::SetUp();
        Registry().CreateDefaults();
        RefPtr<CustomDice> coin = NewDie("Coin");
        coin->textTable = true;
        coin->AddTextSlot(1, "Heads", RefPtr<CustomDice>());
        Registry().Add(coin);
    }
};

// Each case starts from the fields as the window opens (1 of 1d4) and takes
// its steps; the last one may be refused, which must change nothing.
TEST_F(RollInUseTest, FieldsNeverShowAnotherRollThanTheOneInUse)
{
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        bool lastRefused;
        const char* label;     // the roll in use and its count
        bool fieldsInUse;      // else the fields show they are not in use
        const char* fieldsRoll; // what the fields build
        const char* rollsField;
        bool savedChoice; // the saved-rolls list keeps its highlight
    };
    // Worked cases: 2d20kh1 keeps the highest 1 of 2, shown as drop low 1. A typed roll without "N
    // of" resets the count to 1, "0 of" is taken as 1, and 20000 rolls are cut to 10000. An empty
    // Rolls field gives 0 rolls. Changing Rolls keeps the saved highlight only when the count
    // stays the same.
    const Case cases[] = {
        {"as the window opens", {}, false, "1 of 1d4", true, "1d4", "1", false},
        {"a typed roll without \"N of\" rolls once", {Typed("3 of 4d6dl1"), Typed("2d20kh1+5")}, false,
         "1 of 2d20+5 drop low 1", true, "2d20+5 drop low 1", "1", false},
        {"a typed roll's \"N of\" fills Rolls", {Typed("3 of 4d6dl1")}, false, "3 of 4d6 drop low 1", true,
         "4d6 drop low 1", "3", false},
        {"a roll the fields cannot show leaves them as they were", {DiceField(3), Typed("2 of 1d8+2d6+3")}, false,
         "2 of 1d8+2d6+3", false, "3d4", "2", false},
        {"success counts", {Typed("6d10>=7")}, false, "1 of 6d10>=7", false, "1d4", "1", false},
        {"Rolls changes the typed roll's count", {Typed("1d8+2d6"), RollsField("4")}, false, "4 of 1d8+2d6", false,
         "1d4", "4", false},
        {"Rolls that is no number rolls a typed roll no times", {Typed("1d8+2d6"), RollsField("")}, false,
         "0 of 1d8+2d6", false, "1d4", "", false},
        {"another field makes the fields' roll the one in use", {Typed("3 of 1d8+2d6"), DiceField(2)}, false,
         "3 of 2d4", true, "2d4", "3", false},
        {"a dice type does too", {Typed("1d8+2d6"), DiceType("6")}, false, "1 of 1d6", true, "1d6", "1", false},
        {"more dice than the field holds", {Typed("20000d6")}, false, "1 of 20000d6", false, "1d4", "1", false},
        {"a modifier beyond the field's range", {Typed("1d6+20000")}, false, "1 of 1d6+20000", false, "1d4", "1",
         false},
        {"a fixed text", {Typed("You find [[1d6]] gold")}, false, "1 of You find [[1d6]] gold", false, "1d4", "1",
         false},
        {"a text table", {Typed("2 of Coin")}, false, "2 of Coin", true, "Coin", "2", false},
        {"a custom die", {Typed("d%"), Typed("4dF+1")}, false, "1 of 4dF+1", true, "4dF+1", "1", false},
        {"\"0 of\" rolls once", {Typed("0 of 2d6")}, false, "1 of 2d6", true, "2d6", "1", false},
        {"more rolls than Rolls holds", {Typed("20000 of 1d8+1d6")}, false, "10000 of 1d8+1d6", false, "1d4",
         "10000", false},
        {"a saved plain roll", {Chosen("3 of 4d6+1 drop low 1")}, false, "3 of 4d6+1 drop low 1", true,
         "4d6+1 drop low 1", "3", true},
        {"a saved typed roll", {DiceField(5), Chosen("2 of 1d8+2d6")}, false, "2 of 1d8+2d6", false, "5d4", "2",
         true},
        {"Rolls of the same count keeps the choice", {Chosen("2 of 1d8+2d6"), RollsField("2")}, false,
         "2 of 1d8+2d6", false, "1d4", "2", true},
        {"Rolls of another count ends it", {Chosen("2 of 4d6"), RollsField("3")}, false, "3 of 4d6", true, "4d6", "3",
         false},
        {"a field ends it", {Chosen("2 of 1d8+2d6"), DiceField(2)}, false, "2 of 2d4", true, "2d4", "2", false},
        {"a saved roll naming a die that is gone", {Typed("2 of 1d8+2d6"), Chosen("5 of 2d6+1dX")}, true,
         "2 of 1d8+2d6", false, "1d4", "2", false},
        {"a refused choice keeps the earlier one",
         {Chosen("3 of 4d6+1 drop low 1"), Chosen("5 of 2d6+1dX")}, true, "3 of 4d6+1 drop low 1", true,
         "4d6+1 drop low 1", "3", true},
        {"a saved line only the old reader took", {Chosen("3d6 and more")}, true, "1 of 1d4", true, "1d4", "1",
         false},
        {"a typed text that ends too early", {Typed("3 of 4d6dl1"), Typed("1d8+")}, true, "3 of 4d6 drop low 1",
         true, "4d6 drop low 1", "3", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RollInUse model;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            // Only the last step may throw, and only when the case says so; a throw from any other
            // step fails the test.
            if (c.lastRefused && i + 1 == c.steps.size())
                EXPECT_THROW(c.steps[i](model), CommandRefused);
            else
                c.steps[i](model);
        }
        EXPECT_EQ(model.Label(), c.label);
        // The label must agree with formatting the count and roll that the model exposes.
        EXPECT_EQ(FormatRollLabel(model.Rolls(), model.Roll().Format()), c.label);
        EXPECT_EQ(model.FieldsInUse(), c.fieldsInUse);
        EXPECT_EQ(model.FieldsRoll().Format(), c.fieldsRoll);
        EXPECT_EQ(model.Fields().rollsText, c.rollsField);
        EXPECT_EQ(model.ShowsSavedChoice(), c.savedChoice);
        // When the fields are in use, building them again must give the same label, with the count
        // taken from the Rolls field.
        if (model.FieldsInUse())
        {
            Count built = 0;
            EXPECT_EQ(FormatRollLabel(built, model.Fields().BuildRoll(built).Format()), c.label)
                << "the fields build the roll in use";
        }
    }
}

TEST_F(RollInUseTest, RefusalNamesThePartNotUnderstood)
{
    RollInUse model;
    // Character positions count from 1: "X" is the seventh character of "2d6+1dX". The quoted roll
    // leaves out the "5 of" prefix.
    EXPECT_THROW_MSG(model.Choose("5 of 2d6+1dX"), CommandRefused,
                     "Cannot read \"2d6+1dX\" as a roll: \"X\" at character 7 is not understood.");
    // "keep" starts at the fifth character of "4d6 keep 3".
    EXPECT_THROW_MSG(model.Type("4d6 keep 3"), CommandRefused,
                     "Cannot read \"4d6 keep 3\" as a roll: \"keep\" at character 5 is not understood.");
}

// What Add keeps, and what the typed box shows, for the roll in use.
TEST_F(RollInUseTest, SavedEntryAndBoxTextReadBackAsTheRollInUse)
{
    struct Case
    {
        std::vector<Step> steps;
        const char* entry;
        const char* boxText;
    };
    // The saved entry always carries "N of". The box text drops "1 of", and for a roll of no dice
    // it shows only the modifier. In the last case the fields hold 0d6+6 after typing 1d6+6 and
    // setting the dice to 0, so the entry is "1 of 0d6+6" and the box reads "6".
    const Case cases[] = {
        {{}, "1 of 1d4", "1d4"},
        {{Typed("3 of 4d6dl1")}, "3 of 4d6 drop low 1", "3 of 4d6 drop low 1"},
        {{Typed("2 of 1d8 + 2d6")}, "2 of 1d8+2d6", "2 of 1d8+2d6"},
        {{Typed("1d8+2d6")}, "1 of 1d8+2d6", "1d8+2d6"},
        {{DiceField(0), Typed("1d6+6"), DiceField(0)}, "1 of 0d6+6", "6"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        RollInUse model;
        for (const Step& step : c.steps)
            step(model);
        EXPECT_EQ(model.SavedEntry(), c.entry);
        EXPECT_EQ(model.TypedText(), c.boxText);

        RollInUse again;
        // Choosing the saved entry in a fresh model must give the same roll in use.
        again.Choose(model.SavedEntry());
        EXPECT_EQ(again.Label(), model.Label());
    }
}
