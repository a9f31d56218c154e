/*
 * Prints the --distribution table of one roll text, mapping each failure to an exit status with
 * one line on err. Plain dice that DecimalDiceRows can hold are streamed row by row without
 * building the full distribution; everything else is computed through RollDistribution into a
 * DistributionTable. JSON always builds the table for its summary figures, even when its rows are
 * streamed. Finish flushes and turns a failed write into status 1.
 */
#include "core/cli/DistributionCommand.h"

#include "core/cli/RollCommand.h"
#include "core/dice/DiceRoll.h"
#include "core/probability/DecimalDiceRows.h"
#include "core/dice/RollExpression.h"
#include "core/probability/DistributionTable.h"
#include "core/probability/RollDistribution.h"

#include <memory>
#include <new>
#include <stdexcept>

namespace
{
int Finish(std::ostream& out, std::ostream& err)
{
    // Flushing first makes write errors still in the buffer show in the stream state before it is
    // tested.
    out.flush();
    if (!out)
    {
        err << "tessaro: the distribution could not be written.\n";
        return 1;
    }
    return 0;
}
} // namespace

int PrintDistribution(const wxString& rollText, std::ostream& out, std::ostream& err, DistributionFormat format)
{
    RollExpression expression;
    // ReadCommandRoll sets the repeat count, which is then never used: "3 of 4d6" prints the table
    // of one 4d6.
    Count rolls = 1; // the figures are those of one roll, as in the window
    std::string error;
    if (!ReadCommandRoll(rollText, rolls, expression, error))
    {
        err << "tessaro: " << error << "\n";
        return 2;
    }
    // Built before the try so that every catch below can name the roll in its message.
    const std::string shown = OneLine(std::string(expression.Format().utf8_str()));
    const DiceRoll& roll = expression.Plain();
    try
    {
        // Plain dice are streamed in decimal, their counts never converted
        // from binary; only JSON's summary takes the whole table.
        const bool plain = expression.IsPlain() && roll.KeepsOrdinaryDice() && roll.DroppedDice() == 0 && !roll.customDie &&
                           DecimalDiceRows::Fits(roll.count, roll.sides);
        const bool json = format == DistributionFormat::Json;
        if (plain && !json)
        {
            DecimalDiceRows rows(roll.count, roll.sides, roll.modifier);
            WriteDistribution(out, rows, format, {});
            return Finish(out, err);
        }
        const DistributionTable table(RollDistribution::Compute(expression));
        const std::unique_ptr<DistributionRows> rows =
            plain ? std::make_unique<DecimalDiceRows>(roll.count, roll.sides, roll.modifier) : table.Rows();
        // Only JSON gets summary figures; other formats receive empty ones.
        WriteDistribution(out, *rows, format, json ? table.Figures(shown) : DistributionFigures());
    }
    catch (const DistributionTooLarge&)
    {
        err << "tessaro: " << DistributionTooLargeMessage(shown) << "\n";
        return 1;
    }
    catch (const std::bad_alloc&)
    {
        err << "tessaro: there is not enough memory for the distribution of " << shown << ".\n";
        return 1;
    }
    catch (const std::runtime_error& error)
    {
        // Other runtime errors, such as a roll needing a number where a text result stands, are
        // reported with the roll's text and status 1.
        err << "tessaro: " << shown << ": " << OneLine(error.what()) << "\n";
        return 1;
    }
    return Finish(out, err);
}

