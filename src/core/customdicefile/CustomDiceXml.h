#pragma once

// The pieces of a "CustomDie" element that its writer, its reader and the
// check that a saved file reads back all share.

#include <wx/string.h>

class DiceRoll;
class wxXmlNode;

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
