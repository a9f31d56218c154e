// Reading and writing "CustomDice.xml": CustomDiceManager::Load/Save and
// CustomDice::FromXml/ToXml.

#include "core/dice/CustomDice.h"
#include "core/dice/CustomDiceFileCheck.h"
#include "core/dice/CustomDiceManager.h"
#include "core/text/StorableText.h"
#include "core/dice/DiceRoll.h"
#include "core/text/SafeFile.h"
#include "core/text/XmlLoader.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace
{
// Whole-text numbers as the file stores them: not empty, used up to the end;
// leading blanks and a sign are accepted. Signed values clamp to 32 bits,
// unsigned ones wrap a sign the way a 32-bit strtoul does.
bool ReadWholeSigned(const wxString& text, long& value)
{
    if (text.empty())
        return false;
    const wxScopedCharBuffer buffer = text.utf8_str();
    char* end = nullptr;
    const long number = std::strtol(buffer.data(), &end, 10);
    if (*end != '\0' || end == buffer.data())
        return false;
    value = number < INT32_MIN ? INT32_MIN : number > INT32_MAX ? INT32_MAX : number;
    return true;
}

bool ReadWholeUnsigned(const wxString& text, uint32_t& value)
{
    if (text.empty())
        return false;
    const wxScopedCharBuffer buffer = text.utf8_str();
    const char* start = buffer.data();
    char* end = nullptr;
    errno = 0;
    // Read the magnitude ourselves so "-1" means 4294967295 on every platform.
    const char* digits = start;
    while (*digits == ' ' || (*digits >= '\t' && *digits <= '\r'))
        ++digits;
    const bool negative = *digits == '-';
    if (*digits == '-' || *digits == '+')
        ++digits;
    if (*digits < '0' || *digits > '9')
        return false;
    const unsigned long long magnitude = std::strtoull(digits, &end, 10);
    if (*end != '\0')
        return false;
    if (errno == ERANGE || magnitude > UINT32_MAX)
        value = UINT32_MAX;
    else
        value = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude))
                         : static_cast<uint32_t>(magnitude);
    return true;
}

// The content of the element's first non-empty text child.
bool ElementText(const wxXmlNode& element, wxString& text)
{
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
    {
        if ((child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE) &&
            !child->GetContent().empty())
        {
            text = child->GetContent();
            return true;
        }
    }
    return false;
}

// Appends children in order without walking the sibling list each time.
class ChildWriter
{
public:
    explicit ChildWriter(wxXmlNode* parentNode) : parent(parentNode), last(nullptr) {}

    wxXmlNode* Append(wxXmlNode* node)
    {
        if (last)
            parent->InsertChildAfter(node, last);
        else
            parent->AddChild(node);
        last = node;
        return node;
    }
    wxXmlNode* Element(const wxString& name) { return Append(new wxXmlNode(wxXML_ELEMENT_NODE, name)); }
    wxXmlNode* Text(const wxString& name, const wxString& content)
    {
        wxXmlNode* node = Element(name);
        node->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), content));
        return node;
    }

private:
    wxXmlNode* parent;
    wxXmlNode* last;
};

bool ReadSlot(const wxXmlNode& element, bool asText, const CustomDice::FileDieLookup& lookup, CustomDiceSlot& slot)
{
    slot = CustomDiceSlot();
    slot.chance = 1;
    bool chanceRead = false;
    bool valueRead = false;
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        wxString text;
        const bool hasText = ElementText(*child, text);
        if (name == "Prob")
        {
            uint32_t chance = 0;
            if (hasText && ReadWholeUnsigned(text, chance))
            {
                slot.chance = chance;
                chanceRead = true;
            }
        }
        else if (name == "Value")
        {
            long value = 0;
            if (asText)
            {
                // An empty table entry is a real entry: keep it.
                slot.text = hasText ? text : wxString();
                valueRead = true;
            }
            else if (hasText && ReadWholeSigned(text, value))
            {
                slot.value = static_cast<int32_t>(value);
                valueRead = true;
            }
        }
        else if (name == "NestedCustom")
        {
            wxString idText, nameText;
            long id = 0;
            if (child->GetAttribute("ID", &idText) && child->GetAttribute("Name", &nameText) &&
                ReadWholeSigned(idText, id))
            {
                // Resolved by id, the name confirming it, so that dice whose
                // names differ only in case still find the right one.
                CustomDice* nested = lookup(id);
                if (nested && nested->GetName().IsSameAs(nameText, false))
                {
                    slot.hasNested = true;
                    slot.nestedRef = RefPtr<CustomDice>::Share(nested);
                    slot.nested = nested;
                }
            }
        }
    }
    return chanceRead && valueRead;
}

// The text a base roll is stored as. A roll of no dice ("0d6+3", "2d6 drop
// low 2") formats as its plain modifier, which is no roll and would be lost
// on reading; it is stored as the same modifier after no dice ("0d1+3"),
// which reads back and rolls the same.
wxString BaseRollText(const DiceRoll& roll)
{
    if (roll.sides < 0 || roll.KeepsOrdinaryDice())
        return StorableText(roll.Format());
    if (roll.modifier > 0)
        return wxString::Format("0d1+%ld", long(roll.modifier));
    if (roll.modifier < 0)
        return wxString::Format("0d1%ld", long(roll.modifier));
    return "0d1";
}

// A base roll as the file stores it; one that does not parse is left out.
// The check of SetBaseRoll against a roll of the die itself is not made here.
void ReadBaseRollText(const wxString& text, std::unique_ptr<DiceRoll>& baseRoll)
{
    DiceRoll roll;
    if (roll.Parse(text))
        baseRoll.reset(new DiceRoll(roll));
}

// Whether the die element has a "BaseRoll", with the text of the last one
// (empty when it has no text).
bool BaseRollElement(const wxXmlNode& element, wxString& text)
{
    bool found = false;
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "BaseRoll")
        {
            found = true;
            if (!ElementText(*child, text))
                text.clear();
        }
    }
    return found;
}

// Limits on what is handed to the XML parser. A file we write nests elements
// five deep; a far deeper one is no custom dice file, and would exhaust the
// stack when the parser's tree is freed, one level of recursion per level of
// nesting. The parsed tree takes about 26 bytes of memory per byte of file:
// 128 MB admits 100,000 dice of a dozen slots each (100,000 dice of six
// slots make 69 MB) and keeps the tree within a desktop's memory.
constexpr int kMaxDepth = 32;
constexpr size_t kMaxFileBytes = size_t(128) << 20;

// Scans the bytes of a document for nesting deeper than kMaxDepth, the way
// the parser will see its elements: comments, CDATA sections and processing
// instructions hold no elements, and a quoted attribute value may hold ">".
// A document type declaration is refused outright: the program never writes
// one, and its entities could build nesting that no scan of the bytes sees.
// So are NUL bytes, which no UTF-8 XML holds: they mean another encoding, in
// which the bytes scanned here would not be the characters parsed.
bool WithinReaderBounds(const std::string& bytes)
{
    if (bytes.size() > kMaxFileBytes || bytes.find('\0') != std::string::npos)
        return false;
    const size_t size = bytes.size();
    size_t at = 0;
    const auto skipPast = [&](const char* end, size_t length) {
        const size_t found = bytes.find(end, at);
        at = found == std::string::npos ? size : found + length;
    };
    int depth = 0;
    while ((at = bytes.find('<', at)) != std::string::npos)
    {
        if (bytes.compare(at, 4, "<!--") == 0)
        {
            at += 4;
            skipPast("-->", 3);
        }
        else if (bytes.compare(at, 9, "<![CDATA[") == 0)
        {
            at += 9;
            skipPast("]]>", 3);
        }
        else if (bytes.compare(at, 2, "<!") == 0)
        {
            return false;
        }
        else if (bytes.compare(at, 2, "<?") == 0)
        {
            at += 2;
            skipPast("?>", 2);
        }
        else if (bytes.compare(at, 2, "</") == 0)
        {
            if (depth > 0)
                --depth;
            at += 2;
            skipPast(">", 1);
        }
        else
        {
            char quote = 0;
            size_t end = at + 1;
            for (; end < size; ++end)
            {
                const char c = bytes[end];
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (end == size)
                break; // an unfinished tag: the parser stops there
            if (bytes[end - 1] != '/' && ++depth > kMaxDepth)
                return false;
            at = end + 1;
        }
    }
    return true;
}

// The whole file, if it is a regular file within the size limit.
bool ReadFileBytes(const wxString& path, std::string& bytes)
{
    if (!wxFileName::FileExists(path))
        return false;
    std::ifstream in(path.fn_str(), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxFileBytes)
        return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    return in.read(&bytes[0], size) && in.gcount() == size;
}

// Reads the file at path into document if it is a custom dice list the
// program can read: within the limits above, well-formed, with the root
// "CustomDiceList". Says nothing either way.
bool ReadCustomDiceFile(const wxString& path, wxXmlDocument& document)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes) || !WithinReaderBounds(bytes))
        return false;
    return LoadXmlDocument(bytes, document) && document.GetRoot()->GetName() == "CustomDiceList";
}

bool IsCustomDiceFile(const wxString& path)
{
    wxXmlDocument document;
    return ReadCustomDiceFile(path, document);
}

// The file's bytes for the registered dice, in id order, as the toolkit's
// XML writer lays them out, one element to a line but not indented: the
// indentation of deep elements would make the file of a large registry half
// as large again, past what the reader takes.
bool WriteDocument(const std::vector<RefPtr<CustomDice>>& dice, std::string& bytes)
{
    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "CustomDiceList");
    document.SetRoot(root);
    ChildWriter children(root);
    for (const RefPtr<CustomDice>& die : dice)
        if (die)
            children.Append(die->ToXml());
    wxMemoryOutputStream out;
    wxLogNull quiet;
    if (!document.Save(out, 0))
        return false;
    bytes.resize(out.GetSize());
    out.CopyTo(&bytes[0], bytes.size());
    return true;
}

// Where a file is kept aside: "<path><suffix>" (".unreadable" for a file
// that could not be read), or a numbered variant when that name is taken.
wxString AsideName(const wxString& path, const wxString& suffix = ".unreadable")
{
    wxString candidate = path + suffix;
    for (int n = 2; wxFileName::Exists(candidate); ++n)
        candidate = wxString::Format("%s%s-%d", path, suffix, n);
    return candidate;
}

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
        long fileId = 0;
        if (!element->GetAttribute("ID", &idText) || !element->GetAttribute("Name", &nameText) ||
            !ReadWholeSigned(idText, fileId))
            continue;
        const bool usable = fileId >= 0 && fileId <= CustomDiceManager::kMaxFileId;
        if (usable)
        {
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
        if (placed.back().id < 0)
            placed.back().id = nextId++;
    }
    return placed;
}

// The dice of one file, found by the ids the file gives them.
class FileDice
{
public:
    // A new die for a placed element, with its id and short name only: the
    // rest is filled in once every die of the file exists.
    RefPtr<CustomDice> Make(const PlacedDie& entry)
    {
        RefPtr<CustomDice> die(new CustomDice(wxString(), 0));
        die->id = entry.id;
        die->SetName(entry.name);
        byFileId[entry.fileId] = die.Get();
        fileIdOf[die.Get()] = entry.fileId;
        return die;
    }
    CustomDice::FileDieLookup Lookup() const
    {
        return [this](long fileId) {
            const auto found = byFileId.find(fileId);
            return found == byFileId.end() ? nullptr : found->second;
        };
    }
    long FileIdOf(const CustomDice* die) const
    {
        const auto found = fileIdOf.find(die);
        return found == fileIdOf.end() ? -1 : found->second;
    }

private:
    std::unordered_map<long, CustomDice*> byFileId;
    std::unordered_map<const CustomDice*, long> fileIdOf;
};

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
    if (hasBaseRoll != (written.GetBaseRoll() != nullptr) ||
        (hasBaseRoll && baseText != BaseRollText(*written.GetBaseRoll())))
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

// Whether the file at path reads back, by the loader's rules, to the dice
// that were written to it.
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
        same = read[i]->FromXml(*placed[i].element, file.Lookup()) &&
               ReadsBackAs(*written[i], *read[i], *placed[i].element, file);
    for (const RefPtr<CustomDice>& die : read)
        die->slots.clear(); // they may nest one another
    return same;
}
} // namespace

wxXmlNode* CustomDice::ToXml() const
{
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, "CustomDie");
    element->AddAttribute("ID", wxString::Format("%d", int(id)));
    element->AddAttribute("Name", StorableText(name));

    ChildWriter children(element);
    children.Text("LongName", StorableText(longName));
    children.Text("BaseProb", wxString::Format("%u", unsigned(baseProb)));
    children.Text("Mod", wxString::Format("%d", int(modifier)));
    children.Text("TextTable", textTable ? "true" : "false");
    if (baseRoll)
        children.Text("BaseRoll", BaseRollText(*baseRoll));

    wxXmlNode* slotsElement = children.Element("Slots");
    ChildWriter slotWriter(slotsElement);
    for (const CustomDiceSlot& slot : slots)
    {
        ChildWriter parts(slotWriter.Element("Slot"));
        parts.Text("Prob", wxString::Format("%u", unsigned(slot.chance)));
        parts.Text("Value", textTable ? StorableText(slot.text) : wxString::Format("%d", int(slot.value)));
        // A nested die that is no longer registered (id -1) could not be
        // found again when the file is read: the slot is written without it.
        if (slot.hasNested && slot.nested && slot.nested->id >= 0)
        {
            wxXmlNode* nested = parts.Element("NestedCustom");
            nested->AddAttribute("ID", wxString::Format("%d", int(slot.nested->id)));
            nested->AddAttribute("Name", StorableText(slot.nested->GetName()));
        }
    }
    return element;
}

bool CustomDice::FromXml(const wxXmlNode& element)
{
    wxString text;
    // Checked before anything changes, the id included.
    if (element.GetName() != "CustomDie" || !element.HasAttribute("Name"))
        return false;
    long number = 0;
    if (id < 0 && element.GetAttribute("ID", &text) && ReadWholeSigned(text, number))
        id = static_cast<int32_t>(number);
    const CustomDiceManager& registry = CustomDiceManager::Get();
    FromXml(element, [&registry](long fileId) { return registry.FindById(static_cast<int32_t>(fileId)).Get(); });
    ReadBaseRoll(element);
    return true;
}

bool CustomDice::FromXml(const wxXmlNode& element, const FileDieLookup& lookup)
{
    wxString text;
    if (element.GetName() != "CustomDie" || !element.GetAttribute("Name", &text))
        return false;
    name = text;

    long number = 0;
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& childName = child->GetName();
        const bool hasText = ElementText(*child, text);
        if (childName == "LongName" && hasText)
        {
            longName = text;
        }
        else if (childName == "BaseProb" && hasText)
        {
            ReadWholeUnsigned(text, baseProb);
        }
        else if (childName == "Mod" && hasText)
        {
            if (ReadWholeSigned(text, number))
                modifier = static_cast<int32_t>(number);
        }
        else if (childName == "TextTable" && hasText)
        {
            textTable = text == "true";
        }
        else if (childName == "Slots")
        {
            for (const wxXmlNode* slotElement = child->GetChildren(); slotElement; slotElement = slotElement->GetNext())
            {
                if (slotElement->GetType() != wxXML_ELEMENT_NODE || slotElement->GetName() != "Slot")
                    continue;
                CustomDiceSlot slot;
                if (!ReadSlot(*slotElement, textTable, lookup, slot))
                    continue;
                if (slot.nested == this)
                    slot.nestedRef.Reset(); // a die holds no count on itself
                slots.push_back(slot);
            }
        }
    }
    ++nameChanges;
    return true;
}

void CustomDice::ReadBaseRoll(const wxXmlNode& element)
{
    wxString text;
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "BaseRoll" && ElementText(*child, text))
            ReadBaseRollText(text, baseRoll);
}

bool CustomDiceManager::Load(const wxString& path)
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
    const std::vector<PlacedDie> placed = PlaceDice(*document.GetRoot(), nextId);
    std::vector<RefPtr<CustomDice>> loaded;
    loaded.reserve(placed.size());
    FileDice file;
    for (const PlacedDie& entry : placed)
    {
        loaded.push_back(file.Make(entry));
        Add(loaded.back());
    }
    for (size_t i = 0; i < placed.size(); ++i)
        loaded[i]->FromXml(*placed[i].element, file.Lookup()); // placed elements are all dice

    // Base rolls last: by now every die they may name is complete, and each
    // is parsed once.
    for (size_t i = 0; i < placed.size(); ++i)
        loaded[i]->ReadBaseRoll(*placed[i].element);

    std::vector<const wxXmlNode*> elements;
    for (const PlacedDie& entry : placed)
        elements.push_back(entry.element);
    readInPart = !FileReadWhole(*document.GetRoot(), elements, loaded);
    partlyReadCopy = readInPart ? AsideName(path, ".partly-read") : wxString();
    return true;
}

bool CustomDiceManager::Save(const wxString& path)
{
    std::string bytes;
    if (!WriteDocument(dice, bytes))
        return false;

    // Never write over a file we could not read: keep it under another name.
    if (wxFileName::FileExists(path) && !IsCustomDiceFile(path) &&
        std::rename(path.fn_str(), AsideName(path).fn_str()) != 0)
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
    // lost, which is worth a line on standard error.
    bool readBack = true;
    const bool written = WriteFileSafely(path, bytes, [&](const wxString& writtenPath) {
        readBack = FileHoldsDice(writtenPath, dice);
        return readBack;
    });
    if (!readBack)
        std::fprintf(stderr, "Warning: the custom dice were not saved: \"%s\" would not read back as they are.\n",
                     static_cast<const char*>(path.utf8_str()));
    return written;
}
