#pragma once

#include "core/dice/CustomDiceSlot.h"
#include "support/RefCountedObject.h"
#include "support/RefPtr.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <wx/string.h>

class DiceRoll;

// A user-defined die. A base value, from the built-in base die of baseProb
// outcomes or from the base roll, selects a slot; the slot's number (plus the
// modifier, plus any nested die) or text is the result.
class CustomDice : public RefCountedObject
{
public:
    CustomDice(const wxString& name, unsigned baseProb);
    // Copies every field, id included; nested dice are shared, the base roll
    // is copied. A slot nesting the source die nests the copy itself, so the
    // copy never points at a die that may be gone; a slot nesting the copy
    // (an edited clone assigned back over its source) holds no count on it.
    CustomDice(const CustomDice& other);
    CustomDice& operator=(const CustomDice& other);
    ~CustomDice() override;

    RefPtr<CustomDice> Clone() const;

    const wxString& GetLongName() const { return longName; }
    const wxString& GetName() const { return name; }
    void SetLongName(const wxString& text);
    void SetName(const wxString& text);

    // Throws "Recursive base roll not allowed" for a roll of this very die.
    void SetBaseRoll(const DiceRoll& roll);
    void ClearBaseRoll();
    const DiceRoll* GetBaseRoll() const { return baseRoll.get(); }
    // A base roll the file gave as a text that is no roll (it names a die
    // that is not there): not rolled, but written back as the file had it,
    // so that the user's text is never lost. Setting or clearing the base
    // roll replaces it.
    const wxString& GetUnreadBaseRoll() const { return unreadBaseRoll; }
    void KeepUnreadBaseRoll(const wxString& text);

    void AddSlot(unsigned chance, long value, RefPtr<CustomDice> nestedDie);
    void AddTextSlot(unsigned chance, const wxString& text, RefPtr<CustomDice> nestedDie);

    // The die's numeric result. 64 bits: the modifier, the slot's value and
    // a nested die's result may each be near the 32-bit limits.
    int64_t Roll() const;
    wxString RollText() const;
    // Makes roll a roll of this die: a custom-die roll, or an ordinary roll
    // of baseProb sides when the die is only a plain range of numbers.
    void ApplyTo(DiceRoll& roll) const;
    // The fewest RollBudget units one roll of this die spends while rolls may
    // still nest levelsLeft deep: the roll itself and its base die or base
    // roll. Nested slots may not be chosen, so they are not counted.
    int64_t LeastWork(int levelsLeft) const;

    // The names and the base roll as a file stored them, taken without the
    // editor's rules: a short name may be empty, and a base roll may roll
    // the die itself (SetBaseRoll refuses that), so that what a file says
    // is what the die holds.
    void SetStoredNames(const wxString& shortName, const wxString& fullName);
    void SetStoredBaseRoll(const DiceRoll& roll);

    // Rises whenever the long or short name of any die changes, so that a
    // lookup by name can tell when what it indexed may be out of date.
    static uint64_t NameChanges() { return nameChanges; }

    int32_t id;
    uint32_t baseProb;
    int32_t modifier;
    std::vector<CustomDiceSlot> slots;
    bool textTable;

private:
    static uint64_t nameChanges;

    void CopyFrom(const CustomDice& other);
    // The base value for one roll (see the slot walk in SelectSlot), paying
    // the roll's cost to the RollBudget.
    int64_t DrawBaseValue() const;
    const CustomDiceSlot* SelectSlot(int64_t baseValue) const;
    CustomDiceSlot MakeSlot(unsigned chance, RefPtr<CustomDice> nestedDie);

    // The last base value of every slot (the running sum of the chances),
    // so that a die of 200,000 slots finds a slot in 18 steps rather than a
    // walk through them all. Made at the first roll of a command that needs
    // it (see RollBudget::Command): the slots may change between commands.
    mutable std::vector<uint64_t> slotEnds;
    mutable uint64_t slotEndsCommand = 0;

    // Changed only through the members above, which count every change.
    wxString longName;
    wxString name;
    std::unique_ptr<DiceRoll> baseRoll;
    wxString unreadBaseRoll;
};
