/*
 * Turns one die into a "CustomDie" element and back. ToXml writes the ID and Name attributes, then
 * LongName, BaseProb, Mod, TextTable, an optional BaseRoll and Slots, each slot holding Prob,
 * Value and an optional NestedCustom that names its die by id and name. The lookup form of FromXml
 * reads everything but the base roll, and ReadBaseRoll is called once every die of a file exists;
 * the registry form does both at once.
 */
#include "core/customdicefile/CustomDiceXml.h"

#include "core/dice/CustomDice.h"
#include "core/dice/CustomDiceManager.h"
#include "core/dice/DiceRoll.h"
#include "core/text/NumberText.h"
#include "core/text/StorableText.h"

#include <memory>
#include <optional>
#include <wx/xml/xml.h>

// Text and CDATA children count alike and empty ones are skipped; when none has content, text is
// left as it was.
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

wxXmlNode* ChildWriter::Append(wxXmlNode* node)
{
    // Inserting after the remembered last child avoids AddChild's walk to the end of the list;
    // only the first append uses AddChild.
    if (last)
        parent->InsertChildAfter(node, last);
    else
        parent->AddChild(node);
    last = node;
    return node;
}

wxXmlNode* ChildWriter::Element(const wxString& name)
{
    return Append(new wxXmlNode(wxXML_ELEMENT_NODE, name));
}

wxXmlNode* ChildWriter::Text(const wxString& name, const wxString& content)
{
    wxXmlNode* node = Element(name);
    node->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), content));
    return node;
}

wxString BaseRollText(const DiceRoll& roll)
{
    // A custom-die roll (negative sides) or one that keeps ordinary dice keeps its own form;
    // otherwise only the modifier is left, written after 0d1: -2 gives "0d1-2", since %ld prints
    // the sign, and 3 gives "0d1+3".
    if (roll.sides < 0 || roll.KeepsOrdinaryDice())
        return StorableText(roll.Format());
    if (roll.modifier > 0)
        return wxString::Format("0d1+%ld", long(roll.modifier));
    if (roll.modifier < 0)
        return wxString::Format("0d1%ld", long(roll.modifier));
    return "0d1";
}

bool BaseRollElement(const wxXmlNode& element, wxString& text)
{
    bool found = false;
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
    {
        // Every BaseRoll is visited, so the last one decides the text; a last one without text
        // empties it even when an earlier one had text.
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "BaseRoll")
        {
            found = true;
            if (!ElementText(*child, text))
                text.clear();
        }
    }
    return found;
}

namespace
{
bool ReadSlot(const wxXmlNode& element, bool asText, const FileDieLookup& lookup, CustomDiceSlot& slot)
{
    // The slot starts fresh with a chance of 1, but it counts only once a Prob reads as a whole
    // unsigned number and a Value reads; a later Prob or Value overrides an earlier one. False
    // makes the caller drop the slot.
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
            // An integer Value with no text, or with text that does not read as a signed number,
            // leaves valueRead false, so the slot is dropped.
            if (asText)
            {
                // An empty table entry is a real entry: keep it.
                slot.text = hasText ? text : wxString();
                valueRead = true;
            }
            else if (const std::optional<int32_t> value = hasText ? ReadSigned(text) : std::nullopt)
            {
                slot.value = *value;
                valueRead = true;
            }
        }
        else if (name == "NestedCustom")
        {
            wxString idText, nameText;
            std::optional<int32_t> id;
            if (child->GetAttribute("ID", &idText) && child->GetAttribute("Name", &nameText) &&
                (id = ReadSigned(idText)))
            {
                // Resolved by id, the name confirming it, so that dice whose
                // names differ only in case still find the right one.
                CustomDice* nested = lookup(*id);
                // A missing die, or a name that differs by more than case, leaves the slot without
                // a nested die rather than failing it.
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

} // namespace

wxXmlNode* ToXml(const CustomDice& die)
{
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, "CustomDie");
    element->AddAttribute("ID", wxString::Format("%d", int(die.id)));
    element->AddAttribute("Name", StorableText(die.GetName()));

    ChildWriter children(element);
    children.Text("LongName", StorableText(die.GetLongName()));
    children.Text("BaseProb", wxString::Format("%u", unsigned(die.baseProb)));
    children.Text("Mod", wxString::Format("%d", int(die.modifier)));
    // TextTable is written before Slots because the reader picks how to read each Value from
    // textTable as it stands when Slots is reached.
    children.Text("TextTable", die.textTable ? "true" : "false");
    if (die.GetBaseRoll())
        children.Text("BaseRoll", BaseRollText(*die.GetBaseRoll()));
    else if (!die.GetUnreadBaseRoll().empty())
        children.Text("BaseRoll", StorableText(die.GetUnreadBaseRoll()));

    wxXmlNode* slotsElement = children.Element("Slots");
    ChildWriter slotWriter(slotsElement);
    for (const CustomDiceSlot& slot : die.slots)
    {
        ChildWriter parts(slotWriter.Element("Slot"));
        parts.Text("Prob", wxString::Format("%u", unsigned(slot.chance)));
        parts.Text("Value", die.textTable ? StorableText(slot.text) : wxString::Format("%d", int(slot.value)));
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

bool FromXml(CustomDice& die, const wxXmlNode& element)
{
    wxString text;
    // Checked before anything changes, the id included.
    if (element.GetName() != "CustomDie" || !element.HasAttribute("Name"))
        return false;
    // Only a die that has no id yet takes the file's; an id that does not read as a number leaves
    // it unchanged.
    if (die.id < 0 && element.GetAttribute("ID", &text))
        die.id = ReadSigned(text).value_or(die.id);
    const CustomDiceManager& registry = CustomDiceManager::Get();
    // Nested dice resolve only to dice the registry finds under the ids the file names; the result
    // is not checked, since the element already passed the checks above.
    FromXml(die, element, [&registry](long fileId) { return registry.FindById(static_cast<int32_t>(fileId)).Get(); });
    ReadBaseRoll(die, element);
    return true;
}

bool FromXml(CustomDice& die, const wxXmlNode& element, const FileDieLookup& lookup)
{
    wxString name;
    if (element.GetName() != "CustomDie" || !element.GetAttribute("Name", &name))
        return false;
    wxString longName = die.GetLongName();

    wxString text;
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
            ReadWholeUnsigned(text, die.baseProb);
        }
        else if (childName == "Mod" && hasText)
        {
            die.modifier = ReadSigned(text).value_or(die.modifier);
        }
        else if (childName == "TextTable" && hasText)
        {
            // Only the exact text "true" makes a text table; any other text clears it, and a Mod
            // that does not read keeps the old modifier.
            die.textTable = text == "true";
        }
        else if (childName == "Slots")
        {
            for (const wxXmlNode* slotElement = child->GetChildren(); slotElement; slotElement = slotElement->GetNext())
            {
                if (slotElement->GetType() != wxXML_ELEMENT_NODE || slotElement->GetName() != "Slot")
                    continue;
                CustomDiceSlot slot;
                if (!ReadSlot(*slotElement, die.textTable, lookup, slot))
                    continue;
                if (slot.nested == &die)
                    slot.nestedRef.Reset(); // a die holds no count on itself
                // Slots are appended to those the die already holds rather than replacing them.
                die.slots.push_back(slot);
            }
        }
    }
    // Both names are set exactly as read, without SetName's fallback to the long name when the
    // short one is empty.
    die.SetStoredNames(name, longName);
    return true;
}

// A base roll as the file stores it. One that does not parse (it names a
// die that is not there) is kept as text, unless another element parses.
// The check of SetBaseRoll against a roll of the die itself is not made here.
void ReadBaseRoll(CustomDice& die, const wxXmlNode& element)
{
    wxString text;
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "BaseRoll" || !ElementText(*child, text))
            continue;
        DiceRoll roll;
        // Each BaseRoll with text is tried in turn: a parsed roll replaces whatever came before
        // and clears kept text, while unparsed text is kept only when no roll has parsed yet, so
        // the last parsed one wins.
        if (roll.Parse(text))
            die.SetStoredBaseRoll(roll);
        else if (!die.GetBaseRoll())
            die.KeepUnreadBaseRoll(text);
    }
}
