#pragma once

#include "core/dice/CustomDice.h"
#include "support/RefPtr.h"
#include "support/Singleton.h"

#include <cstdint>
#include <unordered_map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

// The registry of every die a roll text can name, standard sizes included,
// indexed by die id. Ids are stable: removal only empties an entry.
class CustomDiceManager : public Singleton
{
public:
    // The registry is a list indexed by id, so a stray huge id read from a
    // file must not make it that long: a die whose id is above this gets the
    // next free id instead, like a die whose id is negative.
    static constexpr int32_t kMaxFileId = 1000000;

    static CustomDiceManager& Get();

    ~CustomDiceManager() noexcept(false) override;

    void CreateDefaults();
    // Adds back each of the dice CreateDefaults makes (4, 6, 8, 10, 12, 20,
    // 100, Shadowrun, Fudge) that no registered die names, by long or short
    // name in any case; every other die stays as it is. A restored die takes
    // its old place in the list when that is free. Returns the long names of
    // the dice added back, in list order.
    wxArrayString RestoreStandardDice();
    void AddStandard(int sides);
    void Add(RefPtr<CustomDice> die);
    void Remove(int id);
    // Ids below `id` are taken from now on: a die added without one gets `id`
    // or above. (A file's loader places its dice under the ids it read.)
    void TakeIdsBelow(int32_t id);

    RefPtr<CustomDice> FindByLongName(const wxString& text) const;
    RefPtr<CustomDice> FindByName(const wxString& text) const;
    // The die registered under id, or empty.
    RefPtr<CustomDice> FindById(int32_t id) const;
    void GetLongNames(wxArrayString& out, bool includeTextTables) const;
    void GetNames(wxArrayString& out, bool includeTextTables) const;

    // Replaces every "[[roll]]" in text by the roll's result.
    wxString ExpandText(const wxString& text) const;

    const std::vector<RefPtr<CustomDice>>& GetDice() const { return dice; }
    int32_t GetNextId() const { return nextId; }

private:
    CustomDiceManager();
    static Singleton* Create();

    // Lower-cased names to the lowest id that has them, so that lookups by
    // name do not walk the list: a roll text is parsed for every base roll of
    // a file and every embedded roll of a table. Rebuilt on the first lookup
    // after dice came or went or any die's names changed.
    using NameMap = std::unordered_map<wxString, int32_t, wxStringHash, wxStringEqual>;
    struct NameIndex
    {
        NameMap longNames;
        NameMap names;
        uint64_t nameChanges = 0;
        bool valid = false;
    };
    const NameIndex& Index() const;
    RefPtr<CustomDice> Find(const NameMap& names, const wxString& text) const;

    std::vector<RefPtr<CustomDice>> dice;
    int32_t nextId;
    mutable NameIndex index;
};
