#pragma once

// The custom dice file as a whole: loading it into the registry and saving
// the registry to it, reading it into a document, and the bytes of the
// document the registry's dice make.

#include "core/dice/CustomDice.h"
#include "support/RefPtr.h"

#include <string>
#include <vector>
#include <wx/string.h>

class CustomDiceManager;
class wxXmlDocument;

// "CustomDice.xml" between runs, and what a run must remember of it: the
// program, the command line and the tests each hold one from the load to
// the last save.
class CustomDiceFile
{
public:
    // Reads the file at path into the registry: false when there is no
    // custom dice list there (nothing is reported; the caller falls back to
    // the built-in dice, and Save keeps that file aside rather than writing
    // over it).
    bool Load(CustomDiceManager& registry, const wxString& path);
    // Writes the registry's dice to path. When the written file would not read
    // back as the same dice the old file stays, false is returned and, if
    // warning is given, it receives the one line that says so; nothing is
    // printed here.
    bool Save(const CustomDiceManager& registry, const wxString& path, wxString* warning = nullptr);
    // Whether the last Load read its file only in part (see
    // CustomDiceFileCheck.h). The next Save then first keeps the file as it
    // was under PartlyReadCopyName(), once, so that what was not read is
    // not lost.
    bool ReadInPart() const { return readInPart; }
    const wxString& PartlyReadCopyName() const { return partlyReadCopy; }

private:
    bool readInPart = false;
    wxString partlyReadCopy;
};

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
