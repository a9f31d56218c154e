#pragma once

#include "CustomDice.h"
#include "support/RefPtr.h"
#include "support/Singleton.h"

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The registry of every die a roll text can name, standard sizes included,
// indexed by die id. Ids are stable: removal only empties an entry.
class CustomDiceManager : public Singleton
{
public:
    // Ids read from a file above this are ignored: the registry is a list
    // indexed by id, and a stray huge id must not make it that long.
    static constexpr int32_t kMaxFileId = 1000000;

    static CustomDiceManager& Get();

    ~CustomDiceManager() noexcept(false) override;

    bool Load(const wxString& path);
    bool Save(const wxString& path);

    void CreateDefaults();
    void AddStandard(int sides);
    void Add(RefPtr<CustomDice> die);
    void Remove(int id);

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

    std::vector<RefPtr<CustomDice>> dice;
    int32_t nextId;
};
