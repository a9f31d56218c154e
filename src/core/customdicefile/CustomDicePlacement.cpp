/*
 * Picks which die elements of a file become dice and under which ids, then makes empty dice for
 * them that can be found again by the file's ids. PlaceDice runs first, Make is called once per
 * placed entry, and Lookup and FileIdOf serve the filling of slots that follows.
 */
#include "core/customdicefile/CustomDicePlacement.h"

#include "core/dice/CustomDiceManager.h"
#include "core/text/NumberText.h"

#include <optional>
#include <wx/xml/xml.h>

std::vector<PlacedDie> PlaceDice(const wxXmlNode& root, int32_t& nextId)
{
    std::vector<PlacedDie> candidates;
    std::unordered_map<long, size_t> holders; // id -> the candidate holding it
    std::vector<bool> pushedOut;
    for (const wxXmlNode* element = root.GetChildren(); element; element = element->GetNext())
    {
        if (element->GetType() != wxXML_ELEMENT_NODE || element->GetName() != "CustomDie")
            continue;
        wxString idText, nameText;
        if (!element->GetAttribute("ID", &idText) || !element->GetAttribute("Name", &nameText))
            continue;
        const std::optional<int32_t> readId = ReadSigned(idText);
        if (!readId)
            continue;
        const long fileId = *readId;
        const bool usable = fileId >= 0 && fileId <= CustomDiceManager::kMaxFileId;
        if (usable)
        {
            // emplace fails on a repeated id: the earlier holder is marked pushed out and the
            // newer index takes the id, so ids 3, 7, 3 keep 7 and the second 3, in file order.
            const auto [holder, first] = holders.emplace(fileId, candidates.size());
            if (!first)
            {
                pushedOut[holder->second] = true;
                holder->second = candidates.size();
            }
            if (nextId < fileId + 1)
                nextId = static_cast<int32_t>(fileId + 1);
        }
        candidates.push_back({element, fileId, usable ? static_cast<int32_t>(fileId) : -1, nameText});
        pushedOut.push_back(false);
    }

    std::vector<PlacedDie> placed;
    placed.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (pushedOut[i])
            continue;
        placed.push_back(candidates[i]);
        // Out-of-range ids are numbered only here, after every usable id has raised nextId: for
        // ids 3, 7, 3, -5 with nextId starting at 0, the -5 die gets 8 and nextId ends at 9.
        if (placed.back().id < 0)
            placed.back().id = nextId++;
    }
    return placed;
}

RefPtr<CustomDice> FileDice::Make(const PlacedDie& entry)
{
    RefPtr<CustomDice> die(new CustomDice(wxString(), 0));
    die->id = entry.id;
    die->SetName(entry.name);
    byFileId[entry.fileId] = die.Get();
    fileIdOf[die.Get()] = entry.fileId;
    return die;
}

FileDieLookup FileDice::Lookup() const
{
    // The lambda holds this, so the FileDice must outlive every copy of the lookup; an id never
    // made here gives null.
    return [this](long fileId) {
        const auto found = byFileId.find(fileId);
        return found == byFileId.end() ? nullptr : found->second;
    };
}

long FileDice::FileIdOf(const CustomDice* die) const
{
    const auto found = fileIdOf.find(die);
    return found == fileIdOf.end() ? -1 : found->second;
}
