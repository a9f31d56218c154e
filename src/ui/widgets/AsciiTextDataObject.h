#pragma once

#include <cstring>
#include <string>
#include <wx/dataobj.h>

// Plain text for the clipboard, kept as its bytes and handed over as they
// are. A text data object keeps a wxString (four bytes a character here) and
// converts it on every request; the lines of a large distribution come to
// hundreds of megabytes, which this way are held once. The text must be
// ASCII, which reads the same in every text format offered.
class AsciiTextDataObject : public wxTextDataObject
{
public:
    explicit AsciiTextDataObject(std::string ascii) : text(std::move(ascii)) {}

    size_t GetTextLength() const override { return text.size() + 1; }
    wxString GetText() const override { return wxString::FromAscii(text.data(), text.size()); }
    void SetText(const wxString& newText) override { text = newText.utf8_string(); }

    size_t GetDataSize(const wxDataFormat&) const override { return text.size(); }
    bool GetDataHere(const wxDataFormat&, void* buffer) const override
    {
        std::memcpy(buffer, text.data(), text.size());
        return true;
    }
    using wxTextDataObject::GetDataHere;
    using wxTextDataObject::GetDataSize;

private:
    std::string text;
};
