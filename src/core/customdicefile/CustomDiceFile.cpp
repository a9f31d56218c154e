#include "core/customdicefile/CustomDiceFile.h"

#include "core/customdicefile/CustomDiceFileCheck.h"
#include "core/customdicefile/CustomDicePlacement.h"
#include "core/customdicefile/CustomDiceReadBack.h"
#include "core/customdicefile/CustomDiceXml.h"
#include "core/dice/CustomDiceManager.h"
#include "core/dice/DiceRoll.h"
#include "core/text/SafeFile.h"
#include "core/text/XmlBounds.h"
#include "core/text/XmlLoader.h"

#include <cstdio>
#include <unordered_map>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

bool ReadCustomDiceFile(const wxString& path, wxXmlDocument& document)
{
    std::string bytes;
    if (!ReadXmlFileBytes(path, bytes) || !WithinXmlBounds(bytes))
        return false;
    return LoadXmlDocument(bytes, document) && document.GetRoot()->GetName() == "CustomDiceList";
}

bool IsCustomDiceFile(const wxString& path)
{
    wxXmlDocument document;
    return ReadCustomDiceFile(path, document);
}

bool WriteCustomDiceDocument(const std::vector<RefPtr<CustomDice>>& dice, std::string& bytes)
{
    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "CustomDiceList");
    document.SetRoot(root);
    ChildWriter children(root);
    for (const RefPtr<CustomDice>& die : dice)
        if (die)
            children.Append(ToXml(*die));
    wxMemoryOutputStream out;
    wxLogNull quiet;
    if (!document.Save(out, 0))
        return false;
    bytes.resize(out.GetSize());
    out.CopyTo(&bytes[0], bytes.size());
    return true;
}

namespace
{
// Base rolls last, when every die they may name is complete; and each after
// the base roll of the die it names. A die that has only a base roll reads
// as that die once its base roll is there, but as a plain die of baseProb
// sides before ("1dBell" as "1d2"), so reading in file order would make the
// order of dice in the file change what a roll means. Of dice whose base
// rolls name each other in a ring, the one read first is read again at the
// end, once the others are there. No recursion: a chain of a hundred
// thousand dice takes no stack.
void ReadBaseRolls(CustomDiceManager& registry, const std::vector<PlacedDie>& placed,
                   const std::vector<RefPtr<CustomDice>>& loaded)
{
    std::unordered_map<const CustomDice*, size_t> indexOf;
    for (size_t i = 0; i < loaded.size(); ++i)
        indexOf.emplace(loaded[i].Get(), i);
    enum class State : uint8_t { Waiting, Started, Read };
    std::vector<State> state(loaded.size(), State::Waiting);
    std::vector<size_t> pending;
    std::vector<size_t> again;
    for (size_t first = 0; first < loaded.size(); ++first)
    {
        if (state[first] != State::Waiting)
            continue;
        state[first] = State::Started;
        pending.push_back(first);
        while (!pending.empty())
        {
            const size_t i = pending.back();
            wxString text;
            if (BaseRollElement(*placed[i].element, text))
            {
                const RefPtr<CustomDice> named = registry.FindByName(DiceRoll::SidesToken(text));
                const auto found = named ? indexOf.find(named.Get()) : indexOf.end();
                if (found != indexOf.end() && state[found->second] == State::Waiting)
                {
                    state[found->second] = State::Started;
                    pending.push_back(found->second);
                    continue;
                }
                // A ring: the die named is waiting for this one. (A die
                // naming itself is no ring; the editor refuses it.)
                if (found != indexOf.end() && state[found->second] == State::Started && found->second != i)
                    again.push_back(i);
            }
            ReadBaseRoll(*loaded[i], *placed[i].element);
            state[i] = State::Read;
            pending.pop_back();
        }
    }
    for (size_t i : again)
        ReadBaseRoll(*loaded[i], *placed[i].element);
}
} // namespace

bool CustomDiceFile::Load(CustomDiceManager& registry, const wxString& path)
{
    // A file that cannot be read is not reported: the built-in dice take its
    // place, and Save keeps the file aside rather than writing over it.
    readInPart = false;
    partlyReadCopy.clear();
    wxXmlDocument document;
    if (!ReadCustomDiceFile(path, document))
        return false;

    // Every die is registered before any is filled in, so that slots and
    // base rolls can name dice that come later in the file.
    int32_t nextId = registry.GetNextId();
    const std::vector<PlacedDie> placed = PlaceDice(*document.GetRoot(), nextId);
    registry.TakeIdsBelow(nextId);
    std::vector<RefPtr<CustomDice>> loaded;
    loaded.reserve(placed.size());
    FileDice file;
    for (const PlacedDie& entry : placed)
    {
        loaded.push_back(file.Make(entry));
        registry.Add(loaded.back());
    }
    for (size_t i = 0; i < placed.size(); ++i)
        FromXml(*loaded[i], *placed[i].element, file.Lookup()); // placed elements are all dice

    ReadBaseRolls(registry, placed, loaded);

    std::vector<const wxXmlNode*> elements;
    for (const PlacedDie& entry : placed)
        elements.push_back(entry.element);
    readInPart = !FileReadWhole(*document.GetRoot(), elements, loaded);
    partlyReadCopy = readInPart ? AsideName(path, ".partly-read") : wxString();
    return true;
}

bool CustomDiceFile::Save(const CustomDiceManager& registry, const wxString& path, wxString* warning)
{
    const std::vector<RefPtr<CustomDice>>& dice = registry.GetDice();
    std::string bytes;
    if (!WriteCustomDiceDocument(dice, bytes))
        return false;

    // Never write over a file we could not read: keep it under another name.
    if (wxFileName::FileExists(path) && !IsCustomDiceFile(path) &&
        std::rename(path.fn_str(), UnreadableFileName(path).fn_str()) != 0)
        return false;
    // Nor over one read only in part, the first time: a copy keeps what was
    // not read. (The copy's name was told the user when the file was read.)
    if (readInPart && wxFileName::FileExists(path))
    {
        const wxString copy = wxFileName::Exists(partlyReadCopy) ? AsideName(path, ".partly-read") : partlyReadCopy;
        if (!wxCopyFile(path, copy, false))
            return false;
        readInPart = false;
    }

    // The new file replaces the old one only once it has been read back to
    // the same dice; otherwise the old file stays, and the run's changes are
    // lost, which is worth a line to the caller.
    bool readBack = true;
    const bool written = WriteFileSafely(path, bytes, [&](const wxString& writtenPath) {
        readBack = FileHoldsDice(writtenPath, dice);
        return readBack;
    });
    if (!readBack && warning)
        *warning = wxString::Format("Warning: the custom dice were not saved: \"%s\" would not read back as they are.",
                                    path);
    return written;
}
