// Reading and writing "CustomDice.xml": CustomDiceManager::Load/Save and
// CustomDice::FromXml/ToXml.

#include "CustomDice.h"
#include "CustomDiceManager.h"
#include "core/DiceRoll.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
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

    wxXmlNode* Element(const wxString& name)
    {
        wxXmlNode* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
        if (last)
            parent->InsertChildAfter(node, last);
        else
            parent->AddChild(node);
        last = node;
        return node;
    }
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

bool ReadSlot(const wxXmlNode& element, bool asText, CustomDiceSlot& slot)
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
                RefPtr<CustomDice> nested = CustomDiceManager::Get().FindById(static_cast<int32_t>(id));
                if (nested && nested->GetName().IsSameAs(nameText, false))
                {
                    slot.hasNested = true;
                    slot.nestedRef = nested;
                    slot.nested = nested.Get();
                }
            }
        }
    }
    return chanceRead && valueRead;
}

// A base roll as the file stores it; one that does not parse is left out.
// The check of SetBaseRoll against a roll of the die itself is not made here.
void ReadBaseRollText(const wxString& text, std::unique_ptr<DiceRoll>& baseRoll)
{
    DiceRoll roll;
    if (roll.Parse(text))
        baseRoll.reset(new DiceRoll(roll));
}

bool IsCustomDiceFile(const wxString& path, wxXmlDocument& document)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxLogNull quiet; // a damaged file is handled below, not reported by the parser
    return document.Load(path, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES) && document.GetRoot() &&
           document.GetRoot()->GetName() == "CustomDiceList";
}

// Where an unreadable file is kept: "<path>.unreadable", or a numbered
// variant when that name is taken.
wxString AsideName(const wxString& path)
{
    wxString candidate = path + ".unreadable";
    for (int n = 2; wxFileName::Exists(candidate); ++n)
        candidate = wxString::Format("%s.unreadable-%d", path, n);
    return candidate;
}
} // namespace

wxXmlNode* CustomDice::ToXml() const
{
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, "CustomDie");
    element->AddAttribute("ID", wxString::Format("%d", int(id)));
    element->AddAttribute("Name", name);

    ChildWriter children(element);
    children.Text("LongName", longName);
    children.Text("BaseProb", wxString::Format("%u", unsigned(baseProb)));
    children.Text("Mod", wxString::Format("%d", int(modifier)));
    children.Text("TextTable", textTable ? "true" : "false");
    if (baseRoll)
        children.Text("BaseRoll", baseRoll->Format());

    wxXmlNode* slotsElement = children.Element("Slots");
    ChildWriter slotWriter(slotsElement);
    for (const CustomDiceSlot& slot : slots)
    {
        ChildWriter parts(slotWriter.Element("Slot"));
        parts.Text("Prob", wxString::Format("%u", unsigned(slot.chance)));
        parts.Text("Value", textTable ? slot.text : wxString::Format("%d", int(slot.value)));
        if (slot.hasNested && slot.nested)
        {
            wxXmlNode* nested = parts.Element("NestedCustom");
            nested->AddAttribute("ID", wxString::Format("%d", int(slot.nested->id)));
            nested->AddAttribute("Name", slot.nested->GetName());
        }
    }
    return element;
}

bool CustomDice::FromXml(const wxXmlNode& element)
{
    if (element.GetName() != "CustomDie")
        return false;
    wxString text;
    long number = 0;
    if (id < 0 && element.GetAttribute("ID", &text) && ReadWholeSigned(text, number))
        id = static_cast<int32_t>(number);
    if (!element.GetAttribute("Name", &text))
        return false;
    name = text;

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
        else if (childName == "BaseRoll" && hasText)
        {
            ReadBaseRollText(text, baseRoll);
        }
        else if (childName == "Slots")
        {
            for (const wxXmlNode* slotElement = child->GetChildren(); slotElement; slotElement = slotElement->GetNext())
            {
                if (slotElement->GetType() != wxXML_ELEMENT_NODE || slotElement->GetName() != "Slot")
                    continue;
                CustomDiceSlot slot;
                if (!ReadSlot(*slotElement, textTable, slot))
                    continue;
                if (slot.nested && slot.nested->id == id)
                    slot.nestedRef.Reset(); // a die holds no count on itself
                slots.push_back(slot);
            }
        }
    }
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
    wxXmlDocument document;
    if (!IsCustomDiceFile(path, document))
    {
        if (wxFileName::FileExists(path))
            wxLogWarning("The custom dice file \"%s\" could not be read, so the built-in dice are used. "
                         "The file will be kept as \"%s\".",
                         path, AsideName(path));
        return false;
    }

    // First pass: register every die under its id and short name, so that
    // slots and base rolls can name dice that come later in the file.
    std::vector<std::pair<const wxXmlNode*, RefPtr<CustomDice>>> registered;
    const wxXmlNode* root = document.GetRoot();
    for (const wxXmlNode* element = root->GetChildren(); element; element = element->GetNext())
    {
        if (element->GetType() != wxXML_ELEMENT_NODE || element->GetName() != "CustomDie")
            continue;
        wxString idText, nameText;
        long id = 0;
        if (!element->GetAttribute("ID", &idText) || !element->GetAttribute("Name", &nameText) ||
            !ReadWholeSigned(idText, id) || id > kMaxFileId)
            continue;
        RefPtr<CustomDice> die(new CustomDice(wxString(), 0));
        die->id = id < 0 ? -1 : static_cast<int32_t>(id);
        die->SetName(nameText);
        Add(die);
        if (nextId < die->id + 1)
            nextId = die->id + 1;
        registered.emplace_back(element, die);
    }

    // Second pass: fill each die from its own element. A die pushed out by a
    // later element of the same id is no longer registered and is skipped.
    for (const auto& [element, die] : registered)
    {
        if (FindById(die->id) != die)
            continue;
        if (!die->FromXml(*element))
            Remove(die->id);
    }

    // Third pass: now that every die is complete, base rolls naming dice
    // later in the file find them as they are.
    for (const auto& [element, die] : registered)
        if (FindById(die->id) == die)
            die->ReadBaseRoll(*element);
    return true;
}

bool CustomDiceManager::Save(const wxString& path)
{
    // Never write over a file we could not read: keep it under another name.
    wxXmlDocument existing;
    if (wxFileName::FileExists(path) && !IsCustomDiceFile(path, existing))
    {
        if (!wxRenameFile(path, AsideName(path), false))
            return false;
    }

    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "CustomDiceList");
    document.SetRoot(root);
    wxXmlNode* last = nullptr;
    for (const RefPtr<CustomDice>& die : dice)
    {
        if (!die)
            continue;
        wxXmlNode* element = die->ToXml();
        if (last)
            root->InsertChildAfter(element, last);
        else
            root->AddChild(element);
        last = element;
    }

    // Written beside the old file and renamed over it, so a crash never
    // leaves half a file behind.
    wxTempFileOutputStream out(path);
    if (!out.IsOk())
        return false;
    if (!document.Save(out))
    {
        out.Discard();
        return false;
    }
    return out.Commit();
}
