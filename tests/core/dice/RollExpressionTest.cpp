/*
 * Checks that RollExpression reads, formats and rolls dice texts, using the older DiceRoll reader
 * as the reference for single-group texts. Each test starts with the built-in custom dice
 * registered, because texts such as 4dF, Fudge and 2dShadowrun name them. Parsed wraps Parse so
 * that a refused text fails the test with its error. The tests compare plain expressions with
 * DiceRoll field by field. They check that formatted texts read back to the same format and that
 * refusals leave the expression unchanged. Totals are checked with one-sided dice, whose rolls are
 * fixed, and random rolls are checked against their rules.
 */
#include "CoreTestSupport.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
class RollExpressionTest : public RegistryTest
{
protected:
    // Defaults are added on top of the base fixture's setup, so dice texts that name a custom die
    // can find it.
    void SetUp() override
    {
        RegistryTest::SetUp();
        Registry().CreateDefaults();
        // A fixed seed gives std::rand the same sequence on every run, so the random-roll test
        // repeats exactly.
        std::srand(20261216);
    }

    // A refused text only records a failure with the text and its error; the expression is still
    // returned, so the calling loop keeps going.
    static RollExpression Parsed(const wxString& text)
    {
        RollExpression expression;
        wxString error;
        EXPECT_TRUE(expression.Parse(text, error)) << text << ": " << error;
        return expression;
    }
};

void ExpectSameRoll(const DiceRoll& a, const DiceRoll& b)
{
    EXPECT_EQ(a.sides, b.sides);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.modifier, b.modifier);
    EXPECT_EQ(a.dropCount, b.dropCount);
    // The drop direction is compared only when dice are actually dropped, so "1d100 drop high 0"
    // matches whatever direction the old reader stored for zero drops.
    EXPECT_EQ(a.dropCount > 0 && a.dropHigh, b.dropCount > 0 && b.dropHigh);
    // Custom dice are compared by identity, the registered object each roll points to.
    EXPECT_EQ(a.customDie.Get(), b.customDie.Get());
    EXPECT_EQ(a.text, b.text);
}
} // namespace

// Every text the old reader uses up is that same DiceRoll, with its text.
TEST_F(RollExpressionTest, TextsTheOldReaderTakesWholeReadAsBefore)
{
    // Whitespace, tabs, a trailing carriage return, upper-case keywords and inline [[...]] text
    // are all included, so the new reader must take each of them the way DiceRoll does.
    const char* texts[] = {
        "3d6", "   3d6", "3 d6", "3d6   ", "1d20", "0d6", "3d0", "-2d6", "2d6 + 3", "2d6+3", "2d6 +3",
        "2d6\t+\t3", "2d6-3", "2d6 - 3", "2d6 +-3", "4d6 drop low 1", "4d6 DROP HIGH 1", "4d6+1 drop high 1",
        "3d6 drop low 3", "4dF", "4dF+1", "Fudge", "fudge", "F", "2dShadowrun-1", "You find [[2d6]] coins",
        "[[x]]", "4d6\r", "2d6+99999999999", "1d100 drop high 0",
        // A count before the d may be negative, and numbers clamp to 32 bits.
        "-1d4+5", "99999999999d6", "1d99999999999",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        DiceRoll old;
        // The old reader must accept the text first; otherwise the comparison below has nothing to
        // check.
        ASSERT_TRUE(old.Parse(text));
        const RollExpression expression = Parsed(text);
        ASSERT_TRUE(expression.IsPlain());
        ExpectSameRoll(expression.Plain(), old);
        EXPECT_EQ(expression.Format(), old.Format());
    }
}

// New texts: what each reads as, and that its text reads back the same.
TEST_F(RollExpressionTest, NewFormsReadAsTheySay)
{
    struct Case
    {
        const char* text;
        const char* format;
        bool plain;
    };
    // The format column is the canonical text. For example, "3 + d6 - 1" folds 3 - 1 into one
    // modifier and gives 1d6+2, and kh3 on 4d6 keeps the highest three, which is written as
    // dropping the lowest one.
    const Case cases[] = {
        // Nothing a DiceRoll cannot say: it becomes one.
        {"d20", "1d20", true},
        {"d%", "1d100", true},
        {"d20 + 5", "1d20+5", true},
        {"3 + d6 - 1", "1d6+2", true},
        {"4d6kh3", "4d6 drop low 1", true},
        {"4d6kl3", "4d6 drop high 1", true},
        {"4d6dh1", "4d6 drop high 1", true},
        {"4d6dl1", "4d6 drop low 1", true},
        {"4d6kh9", "4d6", true},
        {"dF", "1dF", true},
        {"5", "5", true},
        // The old reader left out a modifier after the drop clause.
        {"3d6 drop low 1 +3", "3d6+3 drop low 1", true},
        {"-5", "-5", true},
        // Several groups, signs, and the new suffixes.
        {"1d8+2d6+3", "1d8+2d6+3", false},
        {"2d20 - 1d4", "2d20-1d4", false},
        {"5-1d4", "5-1d4", false},
        {"-1d4+1d6", "-1d4+1d6", false},
        {"6d10>=7", "6d10>=7", false},
        {"6d10 > 7", "6d10>7", false},
        {"5d6<=2", "5d6<=2", false},
        {"5d6<2", "5d6<2", false},
        {"5d6=6", "5d6=6", false},
        {"4dF>=-1", "4dF>=-1", false},
        {"3d6!", "3d6!", false},
        {"4d6!kh3", "4d6!kh3", false},
        {"10d10kh5>=7", "10d10kh5>=7", false},
        {"4dFkh2", "4dFkh2", false},
        {"4dF drop low 1", "4dF drop low 1", false},
        {"2dShadowrun+1d6", "2dShadowrun+1d6", false},
        {"4d6 drop low 1 + 1d4", "4d6 drop low 1+1d4", false},
        {"4d6kh3+1d4", "4d6kh3+1d4", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const RollExpression expression = Parsed(c.text);
        EXPECT_EQ(expression.IsPlain(), c.plain);
        EXPECT_EQ(expression.Format(), c.format);
        // Formatting is a fixed point: reading the formatted text again yields the same text.
        EXPECT_EQ(Parsed(expression.Format()).Format(), c.format);
    }

    // Keeping the highest 5 of 10 dice is stored as dropping the 5 lowest, so dropCount is 5 and
    // dropHigh is false.
    const RollExpression pool = Parsed("10d10kh5>=7");
    ASSERT_EQ(pool.Terms().size(), 1u);
    const RollExpression::Term& term = pool.Terms()[0];
    EXPECT_EQ(term.dice.count, 10);
    EXPECT_EQ(term.dice.sides, 10);
    EXPECT_EQ(term.dice.dropCount, 5);
    EXPECT_FALSE(term.dice.dropHigh);
    EXPECT_EQ(term.compare, RollExpression::Compare::AtLeast);
    EXPECT_EQ(term.target, 7);
}

// A text not understood in full is refused, naming its first bad part;
// texts the old reader shortened are among them.
TEST_F(RollExpressionTest, RefusedTextsNameTheirFirstBadPart)
{
    // A registered text table lets "1dLoot+1d6" reach the refusal for adding text to a number.
    RefPtr<CustomDice> table = NewDie("Loot");
    table->textTable = true;
    table->AddTextSlot(1, "gold", RefPtr<CustomDice>());
    Registry().Add(table);

    struct Case
    {
        const char* text;
        const char* error;
    };
    // Positions count from 1. In "4d6 keep 3", the k is at index 4 and is reported as character 5.
    // A text that ends too early names its last character, so "4d6 drop low" names "w" at 12.
    const Case cases[] = {
        {"", "There is no roll in the text."},
        {"   ", "There is no roll in the text."},
        {"4d6 keep 3", "\"keep\" at character 5 is not understood."},
        {"4d6 2", "\"2\" at character 5 is not understood."},
        {"2d6 --3", "\"-3\" at character 6 is not understood."},
        {"4d6 drop middle 1", "\"middle\" at character 10 is not understood."},
        {"4d6 drop low", "The roll ends too early: something must follow \"w\" at character 12."},
        {"1d8+", "The roll ends too early: something must follow \"+\" at character 4."},
        {"6d10>=", "The roll ends too early: something must follow \"=\" at character 6."},
        {"3dx", "\"x\" at character 3 is not understood."},
        {"3D6", "\"D6\" at character 2 is not understood."},
        {"1d8+2dx6", "\"x6\" at character 7 is not understood."},
        {"3d", "The roll ends too early: something must follow \"d\" at character 2."},
        {"1d6+99999999999d6", "\"99999999999\" at character 5 is too large a number."},
        {"1d6+1d99999999999", "\"99999999999\" at character 7 is not understood."},
        {"2dF!", "\"!\" at character 4 is not understood: only ordinary dice explode."},
        {"1dLoot+1d6", "\"1dLoot\" at character 1 is a table of texts, which gives no number to add."},
        {"1d6 x 2", "\"x\" at character 5 is not understood."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Every refused text is tried on an expression that already holds "1d8+1d4", so the test
        // can see that it was kept.
        RollExpression expression = Parsed("1d8+1d4");
        wxString error;
        EXPECT_FALSE(expression.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(expression.Format(), "1d8+1d4") << "a refused text leaves the expression alone";
    }
}

// A line reads like the roll: each group's dice in place of the group.
TEST_F(RollExpressionTest, ForcedDiceRollToTheirTotals)
{
    struct Case
    {
        const char* text;
        int64_t total;
    };
    // Every one-sided die shows 1, so the totals are fixed. "2d1+3d1>=1-1" is 2, plus 3 successes,
    // minus 1, giving 4. "1d1!" explodes on every roll and ends at 64, and "3d1!kh2" keeps two
    // such dice for 128. In "3d1kl2+2d1=1", two kept dice plus two successes give 4.
    const Case cases[] = {
        {"2d1+3d1>=1-1", 4}, {"2d1-3d1", -1}, {"1d1!", 64}, {"3d1!kh2", 128},
        {"5d1<1", 0},        {"-7", -7},   {"3d1kl2+2d1=1", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<RollExpression::GroupDice> groups;
        EXPECT_EQ(Parsed(c.text).Roll(&groups), c.total);
    }
}

// Properties of random rolls: every die in range, the kept ones and the
// successes as the total says, no exploding six that stops.
TEST_F(RollExpressionTest, RandomRollsKeepTheirRules)
{
    const RollExpression pool = Parsed("10d10kh5>=7");
    const RollExpression exploding = Parsed("3d6!");
    const RollExpression mixed = Parsed("4d6kh3+1d4-2");
    std::vector<RollExpression::GroupDice> groups;
    // 2000 rolls of each expression, each reusing the same groups vector, which Roll refills every
    // time.
    for (int i = 0; i < 2000; ++i)
    {
        const int64_t successes = pool.Roll(&groups);
        ASSERT_EQ(groups.size(), 1u);
        const std::vector<int64_t>& dice = groups[0].values;
        ASSERT_EQ(dice.size(), 10u);
        // The pool's dice come back sorted and separator 5 marks where the kept dice start, so
        // only indexes 5 to 9 are counted as successes.
        EXPECT_TRUE(std::is_sorted(dice.begin(), dice.end()));
        EXPECT_EQ(groups[0].separator, 5);
        EXPECT_EQ(successes, std::count_if(dice.begin() + 5, dice.end(), [](int64_t v) { return v >= 7; }));

        exploding.Roll(&groups);
        for (int64_t value : groups[0].values)
        {
            EXPECT_GE(value, 1);
            // An exploding die's value includes its re-rolls, so a value of 6 or 12 would be a six
            // that did not roll again.
            EXPECT_NE(value % 6, 0) << "a six rolls again";
        }

        const int64_t total = mixed.Roll(&groups);
        ASSERT_EQ(groups.size(), 3u);
        const std::vector<int64_t>& ability = groups[0].values;
        // Dropping the lowest die of four gives separator 1, and the kept dice are indexes 1 to 3.
        EXPECT_EQ(groups[0].separator, 1);
        // The constant -2 forms its own group with no dice.
        EXPECT_TRUE(groups[2].values.empty());
        EXPECT_EQ(total, ability[1] + ability[2] + ability[3] + groups[1].values[0] - 2);
        EXPECT_GE(groups[1].values[0], 1);
        EXPECT_LE(groups[1].values[0], 4);
    }
}
