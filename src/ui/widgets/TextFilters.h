#pragma once

#include <wx/valtext.h>

// The character filters of the editor's text fields. They act on typed
// characters only (control keys such as Backspace always pass); what a
// field's text means is up to its reader.
enum class FieldFilter
{
    Ascii,        // ASCII characters
    Alphanumeric, // letters and digits
    Numeric,      // digits and "." "," "-"
};

// A text validator with one of the filters that, whatever the filter, also
// refuses characters the custom dice file cannot store.
class FieldValidator : public wxTextValidator
{
public:
    FieldValidator(FieldFilter filter, wxString* bound);
    FieldValidator(const FieldValidator& other) = default;

    wxObject* Clone() const override { return new FieldValidator(*this); }
    wxString IsValid(const wxString& text) const override;

    void SetFilter(FieldFilter filter);
};

// Changes the filter of a text control that has a FieldValidator.
void SetFieldFilter(wxWindow& control, FieldFilter filter);

// A text pasted into a field whose validator filters characters passes the
// same filter as typing: only the characters typing would let through are
// inserted ("5 rolls" pasted into a digits-only field gives "5"), and a
// paste of none of them inserts nothing. Applies to every text control
// under `root` that has a wxTextValidator at the time of the call; the
// filter is looked up at each paste, so SetFieldFilter keeps working.
void FilterPastes(wxWindow& root);
