#include "core/dice/CustomDiceFile.h"

#include "core/dice/CustomDiceXml.h"
#include "core/text/XmlBounds.h"
#include "core/text/XmlLoader.h"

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
            children.Append(die->ToXml());
    wxMemoryOutputStream out;
    wxLogNull quiet;
    if (!document.Save(out, 0))
        return false;
    bytes.resize(out.GetSize());
    out.CopyTo(&bytes[0], bytes.size());
    return true;
}

