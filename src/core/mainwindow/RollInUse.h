#pragma once

#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"
#include "core/mainwindow/RollFields.h"
#include "support/Count.h"

#include <wx/string.h>

// The roll the main window uses: the one that Roll, Add, Probability,
// Distribution and New QuickRoll take, whichever way it came. It is either
// the fields' roll, or a typed roll the fields cannot show ("1d8+2d6+3",
// "6d10>=7"); a typed or saved roll the fields can show is put into them, so
// the fields never show another roll than the one in use. The Rolls field
// is the count of the roll in use either way.
//
// The window only wires its controls to this: it hands over what the user
// changed and writes back Fields() and Label().
class RollInUse
{
public:
    RollInUse();

    // The fields as the controls show them. While a typed roll is in use the
    // fields keep the last roll they showed, except Rolls, which is the typed
    // roll's count.
    const RollFields& Fields() const { return fields; }
    // Whether the fields' roll is the one in use; when false the window shows
    // the fields as not in use (Rolls aside).
    bool FieldsInUse() const { return !typedInUse; }
    // The fields' own roll, as they build it: for the controls' states, and
    // for Probability, which is for the fields' ordinary dice only.
    const DiceRoll& FieldsRoll() const { return fieldsRoll; }

    // The roll in use and how many times it is rolled (0 to kMaxRolls).
    const RollExpression& Roll() const { return inUse; }
    Count Rolls() const { return rolls; }
    // "3 of 4d6 drop low 1": the roll label, as the window shows it.
    const wxString& Label() const { return label; }
    // What Add keeps in the saved-rolls list: the label, except for a
    // fields' roll of no dice, whose entry keeps its dice type
    // (SavedRollEntry).
    wxString SavedEntry() const;
    // The roll in use as the typed roll box shows it: its text alone when it
    // is rolled once, else the label, so that Enter rolls it again the same.
    wxString TypedText() const { return rolls == 1 ? inUse.Format() : label; }

    // Whether a saved entry chosen earlier is still the roll in use; any
    // change that gives another label ends the choice, and the window takes
    // the list's highlight off.
    bool ShowsSavedChoice() const { return !chosenLabel.empty(); }
    // Add kept the roll in use as an entry, which is now the one chosen
    // (true); or the entry chosen was removed (false).
    void KeepSavedChoice(bool kept) { chosenLabel = kept ? label : wxString(); }

    // Any field but Rolls changed (the window read the controls into
    // `changed`): the fields' roll is the one in use. Throws
    // std::runtime_error "Cannot find dice type" as RollFields::BuildRoll.
    void ChangeFields(const RollFields& changed);
    // The Rolls field changed: the count of the roll in use, typed or not.
    // A text that is no number from 0 to kMaxRolls counts as 0.
    void ChangeRolls(const wxString& rollsText);
    // A typed text ("3 of 4d6kh3", "1d8+2d6"): put in use, its "N of" (1
    // without one, 0 taken as 1) the count. Throws CommandRefused naming the
    // part not understood (RefusedRollMessage) when it is no roll; then
    // nothing changes.
    void Type(const wxString& text);
    // A saved entry chosen: as Type, and the choice is kept while the label
    // stays the same. An entry that no longer reads whole (a die it names
    // was deleted) is refused the same way, and the roll in use stays.
    void Choose(const wxString& entry);
    // The custom dice changed (`changed` are the fields as the controls now
    // show them): the fields' roll is built again, and a typed roll in use
    // is read again from its text; one that no longer reads whole (a die it
    // names was deleted) gives way to the fields' roll.
    void ChangeDice(const RollFields& changed);

private:
    void Use(const RollExpression& roll);
    void Rebuild();

    RollFields fields;
    DiceRoll fieldsRoll;
    bool typedInUse = false;
    RollExpression inUse;
    Count rolls = 1;
    wxString label;
    wxString chosenLabel;
};
