/*
 * Builds text validators that apply a chosen character filter on top of a storability check, and
 * makes pastes pass the same per-character test as typing. FilterPastes walks the window tree once
 * and binds a paste handler to each text control that has a text validator. The handler reads the
 * clipboard and keeps only the characters the control's current validator accepts, one at a time.
 */
#include "ui/widgets/TextFilters.h"

#include "core/text/StorableText.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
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
    // The storability check runs before the filter, so an unstorable character is refused whatever
    // the filter.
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

namespace
{
void OnPaste(wxClipboardTextEvent& event)
{
    wxTextCtrl* control = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    const wxTextValidator* validator = control ? dynamic_cast<wxTextValidator*>(control->GetValidator()) : nullptr;
    if (!validator)
    {
        event.Skip();
        return;
    }
    wxString pasted;
    {
        wxClipboardLocker locker;
        wxTextDataObject data;
        // A locked clipboard or no text on it ends the paste without Skip, so nothing is inserted.
        if (!locker || !wxTheClipboard->GetData(data))
            return;
        pasted = data.GetText();
    }
    wxString kept;
    for (const wxUniChar c : pasted)
        if (validator->IsValid(wxString(c)).empty())
            kept += c;
    if (kept.empty())
    {
        wxBell();
        return;
    }
    // The event is not skipped, so the control's own paste of the unfiltered text does not also
    // run.
    control->WriteText(kept);
}

// dynamic_cast, not wxDynamicCast: the toolkit's macro converts the pointer
// to the class before it checks the class, which is undefined for the
// panels and buttons this walk meets.
void BindPastes(wxWindow& window)
{
    if (wxTextCtrl* control = dynamic_cast<wxTextCtrl*>(&window))
        if (dynamic_cast<wxTextValidator*>(control->GetValidator()))
            control->Bind(wxEVT_TEXT_PASTE, OnPaste);
    for (wxWindow* child : window.GetChildren())
        BindPastes(*child);
}
} // namespace

void FilterPastes(wxWindow& root)
{
    BindPastes(root);
}
