#pragma once

// One die as a "CustomDie" element of the custom dice file: its writer, its
// reader, and the pieces of the element that they and the check that a saved
// file reads back share.

#include <functional>
#include <wx/string.h>

class CustomDice;
class DiceRoll;
class wxXmlNode;

// A new "CustomDie" element for the die; the caller owns it. Characters the
// file cannot hold are left out (see StorableText.h).
wxXmlNode* ToXml(const CustomDice& die);
// Fills the die from a "CustomDie" element, nested dice found by id in the
// registry. False, with the die left exactly as it was, when the element is
// no die (another name, or no "Name" attribute).
bool FromXml(CustomDice& die, const wxXmlNode& element);
// The loader's form of FromXml: a nested die is found by the id the file
// gives it, through `lookup`, and the base roll is not read. The loader
// reads base rolls with ReadBaseRoll once every die of the file is filled
// in, since a base roll may name a die that comes later in the file.
using FileDieLookup = std::function<CustomDice*(long fileId)>;
bool FromXml(CustomDice& die, const wxXmlNode& element, const FileDieLookup& lookup);
void ReadBaseRoll(CustomDice& die, const wxXmlNode& element);

// The content of the element's first non-empty text child.
bool ElementText(const wxXmlNode& element, wxString& text);

// Appends children in order without walking the sibling list each time.
class ChildWriter
{
public:
    explicit ChildWriter(wxXmlNode* parentNode) : parent(parentNode), last(nullptr) {}

    wxXmlNode* Append(wxXmlNode* node);
    wxXmlNode* Element(const wxString& name);
    // An element holding the text content.
    wxXmlNode* Text(const wxString& name, const wxString& content);

private:
    wxXmlNode* parent;
    wxXmlNode* last;
};

// The text a base roll is stored as. A roll of no dice ("0d6+3", "2d6 drop
// low 2") formats as its plain modifier, which is no roll and would be lost
// on reading; it is stored as the same modifier after no dice ("0d1+3"),
// which reads back and rolls the same.
wxString BaseRollText(const DiceRoll& roll);

// Whether the die element has a "BaseRoll", with the text of the last one
// (empty when it has no text).
bool BaseRollElement(const wxXmlNode& element, wxString& text);
