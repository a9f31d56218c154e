// The check a saved custom dice file passes before it replaces the old one.

#include "core/customdicefile/CustomDiceReadBack.h"

#include "core/customdicefile/CustomDiceFile.h"
#include "core/customdicefile/CustomDicePlacement.h"
#include "core/customdicefile/CustomDiceXml.h"
#include "core/dice/CustomDiceManager.h"
#include "core/text/StorableText.h"

#include <wx/xml/xml.h>

namespace
{
// Whether a die read back from the file (by the loader's rules, base roll
// aside) holds what ToXml wrote of `written`: the same text where the file
// keeps text, the same numbers, the same base roll text and each nested die
// found under the id it was written with. A die whose id was above
// kMaxFileId is given another id on reading, by design.
bool ReadsBackAs(const CustomDice& written, const CustomDice& read, const wxXmlNode& element, const FileDice& file)
{
    if ((written.id <= CustomDiceManager::kMaxFileId && read.id != written.id) ||
        read.GetName() != StorableText(written.GetName()) ||
        read.GetLongName() != StorableText(written.GetLongName()) || read.baseProb != written.baseProb ||
        read.modifier != written.modifier || read.textTable != written.textTable ||
        read.slots.size() != written.slots.size())
        return false;

    wxString baseText;
    const bool hasBaseRoll = BaseRollElement(element, baseText);
    const bool wroteBaseRoll = written.GetBaseRoll() || !written.GetUnreadBaseRoll().empty();
    if (hasBaseRoll != wroteBaseRoll ||
        (hasBaseRoll && baseText != (written.GetBaseRoll() ? BaseRollText(*written.GetBaseRoll())
                                                           : StorableText(written.GetUnreadBaseRoll()))))
        return false;

    for (size_t i = 0; i < read.slots.size(); ++i)
    {
        const CustomDiceSlot& a = written.slots[i];
        const CustomDiceSlot& b = read.slots[i];
        if (a.chance != b.chance || (written.textTable ? b.text != StorableText(a.text) : b.value != a.value))
            return false;
        const CustomDice* nestedA = a.hasNested && a.nested && a.nested->id >= 0 ? a.nested : nullptr;
        const CustomDice* nestedB = b.hasNested ? b.nested : nullptr;
        if (!nestedA != !nestedB || (nestedA && file.FileIdOf(nestedB) != nestedA->id))
            return false;
    }
    return true;
}
} // namespace

bool FileHoldsDice(const wxString& path, const std::vector<RefPtr<CustomDice>>& dice)
{
    wxXmlDocument document;
    if (!ReadCustomDiceFile(path, document))
        return false;
    int32_t nextId = 0;
    const std::vector<PlacedDie> placed = PlaceDice(*document.GetRoot(), nextId);
    std::vector<const CustomDice*> written;
    for (const RefPtr<CustomDice>& die : dice)
        if (die)
            written.push_back(die.Get());
    if (placed.size() != written.size())
        return false;

    // Read into dice of our own, registered nowhere.
    std::vector<RefPtr<CustomDice>> read;
    FileDice file;
    for (const PlacedDie& entry : placed)
        read.push_back(file.Make(entry));
    bool same = true;
    for (size_t i = 0; i < placed.size() && same; ++i)
        same = FromXml(*read[i], *placed[i].element, file.Lookup()) &&
               ReadsBackAs(*written[i], *read[i], *placed[i].element, file);
    for (const RefPtr<CustomDice>& die : read)
        die->slots.clear(); // they may nest one another
    return same;
}
