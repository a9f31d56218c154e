#pragma once

#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"
#include "support/Count.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <wx/string.h>

// What a QuickRoll window keeps for each of its rolls.
struct QuickRollEntry
{
    // How many times the roll is rolled per click. 0 or less: the roll stays
    // listed but is never rolled, summarised or saved. QuickRollSet holds
    // it within 32 bits, as the window's files have always stored it.
    Count times = 0;
    // Empty when the roll's text stands in for a name.
    wxString name;
};

// The order of a QuickRoll window's rolls, which is also what makes two rolls
// the same roll: fewer dice first, then fewer sides (custom dice by die
// object), then the smaller modifier, then, for ordinary dice only, the
// fewer dropped dice (a drop count below 0 drops none) with drop-low before
// drop-high when any are dropped. Fixed texts come in the order of their
// texts, so two different texts are two rolls. Typed rolls that are no plain
// DiceRoll come after the plain ones, in the order of their texts.
struct RollOrder
{
    bool operator()(const DiceRoll& a, const DiceRoll& b) const;
    bool operator()(const RollExpression& a, const RollExpression& b) const;
};

// The rolls of one QuickRoll window, in display order, with the operations
// its commands perform. Positions count from the first roll (0).
class QuickRollSet
{
public:
    using Map = std::map<RollExpression, QuickRollEntry, RollOrder>;
    using const_iterator = Map::const_iterator;

    // The per-roll commands keep a count between 1 and this.
    static constexpr Count kMaxTimes = 500;

    bool empty() const { return rolls.empty(); }
    size_t size() const { return rolls.size(); }
    const_iterator begin() const { return rolls.begin(); }
    const_iterator end() const { return rolls.end(); }
    void clear() { rolls.clear(); }
    const_iterator Find(const RollExpression& roll) const { return rolls.find(roll); }
    // The roll at position, or end() when there is none.
    const_iterator At(size_t position) const;

    // Raises the roll's count by times (a new roll starts at 0, unnamed).
    // Counts from files and drops are taken as they are, within 32 bits.
    void Add(const RollExpression& roll, Count times);
    // Gives the roll this count and name, whatever it had (a file's line).
    void Set(const RollExpression& roll, Count times, const wxString& name);
    // Reads a repeat prefix and a roll ("3 of 4d6 drop low 1") and adds the
    // roll that many times. False, and nothing changes, when it is no roll;
    // then `error`, when given, says which part was not understood.
    bool AddRollText(const wxString& text, wxString* error = nullptr);
    // The answer of Add New Roll: as AddRollText, or, when the whole text is
    // no roll, "NAME: N of ROLL" as a QuickRoll file's line reads it, which
    // adds the roll and gives it the name ("Attack: 1d20+5"). When neither
    // reading takes it, `refusedText` receives the part that was read as a
    // roll and `error` what of it was not understood.
    bool AddTypedRoll(const wxString& text, wxString* error = nullptr, wxString* refusedText = nullptr);

    // The per-roll commands. Each returns false when it changed nothing.
    bool RemoveRoll(size_t position);
    // Steps the count by +1 or -1; at 0 the roll goes, above 500 it stays 500.
    bool AdjustTimes(size_t position, int step);
    // The answer of the number dialog: below 0 (cancelled) changes nothing,
    // 0 removes the roll, more becomes its count.
    bool SetTimes(size_t position, Count times);
    // An empty answer (also Cancel's) keeps the old name. The name is taken
    // as StorableRollName makes it, so the window shows what a file keeps.
    bool RenameRoll(size_t position, const wxString& name);
    // The answer of the Change roll dialog ("2 of 3d8"): an optional repeat
    // prefix sets the count, and a roll text replaces the roll, keeping its
    // name. Becoming a roll the set already holds removes this one and
    // leaves the other as it was. An empty answer, or the roll's own text,
    // changes nothing. A roll text not understood changes no roll (a count
    // before it still counts) and is described in `error`, when given, and
    // given back in `refusedText`. An answer that is no roll as a whole
    // but reads as "NAME: N of ROLL" changes the roll and its name as well.
    bool ChangeRoll(size_t position, const wxString& answer, wxString* error = nullptr,
                    wxString* refusedText = nullptr);

    // "3 of Attack, 2d6": each roll that is rolled, with its count when more
    // than one, by name or text.
    wxString GetSummary() const;

private:
    Map::iterator MutableAt(size_t position);

    Map rolls;
};

// The roll's name, or its text when it has none.
wxString RollName(const RollExpression& roll, const QuickRollEntry& entry);

// The label of the roll's submenu in the popup menu: "Attack: 3 of 1d20+5",
// "Roll: 4d6" for an unnamed roll, and only "Attack: " for one that is
// never rolled.
wxString PopupLabel(const RollExpression& roll, const QuickRollEntry& entry);

// A roll's name as a QuickRoll file can hold it: a line reads "name: roll"
// and the reader ends the name at the first ":", so a ":" in a name becomes
// ";" ("Attack: longsword" is kept as "Attack; longsword"); a line break
// becomes a blank, and blanks at the end go, as the reader trims them.
wxString StorableRollName(const wxString& name);

// A QuickRoll file's line "Attack: 3 of 1d20+5" split at its first ":": the
// name before it, blanks at its end cut off, and the rest after it, without
// the one blank the writer puts after the colon. False, with nothing
// written, when the line holds no ":".
bool SplitRollName(const wxString& line, wxString& name, wxString& rest);
