#include "ui/widgets/TextFilters.h"

#include "core/text/StorableText.h"

#include <wx/window.h>

FieldValidator::FieldValidator(FieldFilter filter, wxString* bound) : wxTextValidator(wxFILTER_NONE, bound)
{
    SetFilter(filter);
}

void FieldValidator::SetFilter(FieldFilter filter)
{
    switch (filter)
    {
    case FieldFilter::Ascii:
        SetStyle(wxFILTER_ASCII);
        break;
    case FieldFilter::Alphanumeric:
        SetStyle(wxFILTER_ALPHANUMERIC);
        break;
    case FieldFilter::Numeric:
        // Exactly these: the toolkit's own numeric filter admits "+" and
        // exponents as well.
        SetStyle(wxFILTER_INCLUDE_CHAR_LIST);
        SetCharIncludes("0123456789.,-");
        break;
    }
}

wxString FieldValidator::IsValid(const wxString& text) const
{
    for (const wxUniChar c : text)
        if (!IsStorableChar(c))
            return "'%s' cannot be stored.";
    return wxTextValidator::IsValid(text);
}

void SetFieldFilter(wxWindow& control, FieldFilter filter)
{
    if (FieldValidator* validator = dynamic_cast<FieldValidator*>(control.GetValidator()))
        validator->SetFilter(filter);
}
