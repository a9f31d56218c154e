#pragma once

#include <wx/string.h>

class wxWindow;

// Names that screen readers and other assistive tools announce for controls
// that have no text of their own. GTK names a button by its label but a text
// field, spin control or list by nothing at all, so "Dice" beside its spin
// control would be read as a bare "spin button".

// Names the control, as a tool reads it.
void SetAccessibleName(wxWindow& control, const wxString& name);

// Describes the control to assistive tools beyond its name: what a sighted
// user reads in its tooltip, without the tooltip's help.
void SetAccessibleDescription(wxWindow& control, const wxString& description);

// Every text field, spin control, choice or list among the parent's children
// that comes right after a label takes the label's text (without its colon)
// as its name, and the label is tied to it as its label. Controls that
// already have a name keep it.
void NameFieldsByTheirLabels(wxWindow& parent);
