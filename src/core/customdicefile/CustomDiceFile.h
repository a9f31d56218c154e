#pragma once

// The custom dice file as a whole: reading it into a document, and the bytes
// of the document the registry's dice make.

#include "core/dice/CustomDice.h"
#include "support/RefPtr.h"

#include <string>
#include <vector>
#include <wx/string.h>

class wxXmlDocument;

// Reads the file at path into document if it is a custom dice list the
// program can read: within the limits of XmlBounds.h, well-formed, with the root
// "CustomDiceList". Says nothing either way.
bool ReadCustomDiceFile(const wxString& path, wxXmlDocument& document);

bool IsCustomDiceFile(const wxString& path);

// The file's bytes for the registered dice, in id order, as the toolkit's
// XML writer lays them out, one element to a line but not indented: the
// indentation of deep elements would make the file of a large registry half
// as large again, past what the reader takes.
bool WriteCustomDiceDocument(const std::vector<RefPtr<CustomDice>>& dice, std::string& bytes);

