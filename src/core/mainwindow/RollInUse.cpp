#include "core/mainwindow/RollInUse.h"

#include "core/dice/RepeatPrefix.h"
#include "core/text/NumberText.h"
#include "support/CommandRefused.h"

#include <algorithm>

namespace
{
wxString Number(Count value)
{
    return wxString::Format("%lld", static_cast<long long>(value));
}

// The fields show a roll only when they build it back as it is, count
// included: a custom die's drop, 20000 dice or a modifier beyond the
// field's range would otherwise roll as something else than was asked.
bool ShowWhole(RollFields& fields, const DiceRoll& roll, Count rolls)
{
    RollFields shown = fields;
    if (!shown.Show(roll, rolls))
        return false;
    Count built = 0;
    if (shown.BuildRoll(built).Format() != roll.Format() || built != rolls)
        return false;
    fields = shown;
    return true;
}
} // namespace

RollInUse::RollInUse()
{
    Rebuild();
}

wxString RollInUse::SavedEntry() const
{
    return typedInUse ? label : SavedRollEntry(label, fieldsRoll);
}

void RollInUse::ChangeFields(const RollFields& changed)
{
    fields = changed;
    Rebuild();
}

void RollInUse::ChangeRolls(const wxString& rollsText)
{
    fields.rollsText = rollsText;
    if (!typedInUse)
    {
        Rebuild();
        return;
    }
    rolls = ReadInRange(rollsText, 0, RollFields::kMaxRolls);
    Use(inUse);
}

void RollInUse::Type(const wxString& text)
{
    wxString rollText;
    const Count count = std::clamp<Count>(SplitSavedRollLabel(text, rollText), 0, RollFields::kMaxRolls);
    RollExpression typed;
    wxString error;
    if (!typed.Parse(rollText, error))
        throw CommandRefused(RefusedRollMessage(rollText, error).utf8_string());

    if (typed.IsPlain() && ShowWhole(fields, typed.Plain(), count))
    {
        Rebuild();
        return;
    }
    fields.rollsText = Number(count);
    typedInUse = true;
    rolls = count;
    Use(typed);
}

void RollInUse::Choose(const wxString& entry)
{
    Type(entry);
    chosenLabel = label;
}

void RollInUse::ChangeDice(const RollFields& changed)
{
    const bool typed = typedInUse;
    const wxString text = inUse.Format();
    fields = changed;
    Count built = 0;
    fieldsRoll = fields.BuildRoll(built);
    RollExpression again;
    if (typed && again.Parse(text))
    {
        Use(again);
        return;
    }
    Rebuild();
}

// The fields' roll becomes the one in use.
void RollInUse::Rebuild()
{
    Count built = 0;
    fieldsRoll = fields.BuildRoll(built);
    typedInUse = false;
    rolls = built;
    Use(RollExpression(fieldsRoll));
}

void RollInUse::Use(const RollExpression& roll)
{
    if (&roll != &inUse)
        inUse = roll;
    // A text-table die's roll formats as the die's long name.
    label = FormatRollLabel(rolls, inUse.Format());
    if (label != chosenLabel)
        chosenLabel.clear();
}
