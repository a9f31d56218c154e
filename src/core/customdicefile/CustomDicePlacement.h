#pragma once

// Which dice a custom dice file holds and under which ids, shared by the
// loader and by the check that a saved file reads back.

#include "core/customdicefile/CustomDiceXml.h"
#include "core/dice/CustomDice.h"
#include "support/RefPtr.h"

#include <cstdint>
#include <unordered_map>
#include <vector>
#include <wx/string.h>

class wxXmlNode;

// One die element of a file and the id the loader gives its die.
struct PlacedDie
{
    const wxXmlNode* element;
    long fileId;
    int32_t id;
    wxString name;
};

// Which die elements of a file become dice, and under which ids: every
// "CustomDie" with a "Name" and an "ID" that reads as a number. Of two
// elements with the same id, the later keeps it. A die whose id is negative
// or above kMaxFileId gets an id after all the others, counting from nextId,
// so that no later element can push it out. The dice come back in file
// order, and nextId ends above every id they were given.
std::vector<PlacedDie> PlaceDice(const wxXmlNode& root, int32_t& nextId);

// The dice of one file, found by the ids the file gives them.
class FileDice
{
public:
    // A new die for a placed element, with its id and short name only: the
    // rest is filled in once every die of the file exists.
    RefPtr<CustomDice> Make(const PlacedDie& entry);
    FileDieLookup Lookup() const;
    // The id the file gave a die made here, or -1.
    long FileIdOf(const CustomDice* die) const;

private:
    std::unordered_map<long, CustomDice*> byFileId;
    std::unordered_map<const CustomDice*, long> fileIdOf;
};
