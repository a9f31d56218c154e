// Roll texts, as typed, dropped or read from a file: whatever parses formats
// to a text that parses back to the same roll, and rolling it, also as the
// Roll command does, ends within the work bound.

#include "FuzzSupport.h"

#include "core/dice/DiceRoll.h"
#include "core/text/LineFile.h"
#include "core/dice/RollBudget.h"
#include "core/mainwindow/RollResults.h"
#include "core/dice/CustomDice.h"

#include <cstdint>
#include <vector>

namespace
{
// Small enough that thousands of inputs a second stay possible, large enough
// for every kind of roll to be rolled for real now and then.
constexpr int64_t kFuzzBudget = 200'000;

// Whether two parsed rolls roll the same way.
bool SameRoll(const DiceRoll& a, const DiceRoll& b)
{
    if (a.sides != b.sides || a.customDie.Get() != b.customDie.Get() || a.text != b.text)
        return false;
    if (a.sides < 0 && a.customDie && a.customDie->textTable)
        return true; // rolled by the table alone
    if (a.count != b.count || a.modifier != b.modifier || a.DroppedDice() != b.DroppedDice())
        return false;
    return a.DroppedDice() == 0 || a.dropHigh == b.dropHigh;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1024)
        return 0;
    RegistrySession registry(RegistrySession::Dice::BuiltIn);
    const wxString text = DecodeLine(std::string(reinterpret_cast<const char*>(data), size));

    DiceRoll roll;
    if (!roll.Parse(text))
        return 0;
    const wxString formatted = roll.Format();
    DiceRoll again;
    const bool reparsed = again.Parse(formatted);
    // A roll of dice, a custom die or a text formats to its own text. A roll
    // of no dice rolls nothing: one of ordinary dice formats to its plain
    // modifier, which is a number, not a roll; one of a custom die (a die
    // named alone, which only a table rolls from) to "0d" and the name.
    const bool table = roll.sides < 0 && roll.customDie && roll.customDie->textTable;
    const bool rollsDice = (roll.sides < 0 && !roll.customDie) || table ||
                           (roll.sides < 0 && roll.count > 0) || roll.KeepsOrdinaryDice();
    if (rollsDice)
    {
        FUZZ_CHECK(reparsed, "\"%s\" formats to \"%s\", which does not parse", Utf8(text).c_str(), Utf8(formatted).c_str());
        FUZZ_CHECK(SameRoll(roll, again), "\"%s\" formats to \"%s\", which parses to another roll", Utf8(text).c_str(),
                   Utf8(formatted).c_str());
    }
    // Its text, parsed again, formats the same (only a roll of no dice may
    // come back as a plain number).
    if (reparsed && rollsDice)
        FUZZ_CHECK(again.Format() == formatted, "\"%s\" formats to \"%s\", and that to \"%s\"", Utf8(text).c_str(),
                   Utf8(formatted).c_str(), Utf8(again.Format()).c_str());

    // Dice of no sides cost no budget, and nothing bounds their number but
    // the memory their values take, whose failure the Roll command reports
    // (its tests show that); here they would only exhaust the fuzzer's.
    if (roll.sides == 0 && roll.count > 100'000)
        return 0;
    RollBudget::Scope budget(kFuzzBudget);
    try
    {
        if (roll.IsTextRoll())
        {
            roll.RollText();
        }
        else
        {
            roll.Roll();
            if (roll.count > 0 && roll.count <= 100'000)
            {
                std::vector<int64_t> values(static_cast<size_t>(roll.count));
                int64_t* kept = values.data();
                int64_t* dropped = values.data();
                roll.RollSplit(kept, dropped);
            }
        }
        RollResults::Output out;
        RollResults::Roll(roll, 3, true, false, out);
    }
    catch (const RollBudgetExceeded&)
    {
    }
    FUZZ_CHECK(RollBudget::Spent() <= RollBudget::Limit(), "\"%s\" spent %lld of %lld units", Utf8(text).c_str(),
               static_cast<long long>(RollBudget::Spent()), static_cast<long long>(RollBudget::Limit()));
    return 0;
}
