#pragma once

#include <wx/dataobj.h>

class StaticTextDragSource;

// Plain text read from a roll label at the moment it is asked for, so a drag
// always carries the label's current text. It never takes data in.
class StaticTextDataObject : public wxTextDataObject
{
public:
    explicit StaticTextDataObject(StaticTextDragSource* labelSource);

    // The text itself; the base class encodes it for each text format the
    // platform offers (UTF-8 and plain text here).
    size_t GetTextLength() const override;
    wxString GetText() const override;

    bool SetData(size_t length, const void* buffer) override;
    bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override;

private:
    StaticTextDragSource* source;
};
