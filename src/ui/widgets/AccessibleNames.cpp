/*
 * Gives GTK's accessibility layer names and descriptions for wxWidgets controls by setting them on
 * the ATK object of the GTK widget that takes the focus. FocusWidget finds that widget, stepping
 * into a scrolled window's child. NameFieldsByTheirLabels walks a parent's children in order,
 * pairs each static label with the control right after it, names that control when it has no name
 * yet and makes the label its mnemonic target.
 */
#include "ui/widgets/AccessibleNames.h"

#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace
{
// The widget that takes the focus and the keys: the entry of a spin control,
// the text view inside a multi-line field's scrolled window, the tree view
// inside a list's.
GtkWidget* FocusWidget(wxWindow& control)
{
    GtkWidget* widget = control.GetConnectWidget();
    // A list built on a data view connects its scrolled window.
    if (widget && GTK_IS_SCROLLED_WINDOW(widget) && gtk_bin_get_child(GTK_BIN(widget)))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    return widget;
}

bool TakesAName(const wxWindow* control)
{
    return dynamic_cast<const wxTextCtrl*>(control) || dynamic_cast<const wxSpinCtrl*>(control) ||
           dynamic_cast<const wxChoice*>(control) || dynamic_cast<const wxListBox*>(control) ||
           dynamic_cast<const wxDataViewCtrl*>(control);
}

bool HasName(wxWindow& control)
{
    const gchar* name = atk_object_get_name(gtk_widget_get_accessible(FocusWidget(control)));
    // A null or empty ATK name counts as no name.
    return name && *name;
}
} // namespace

void SetAccessibleName(wxWindow& control, const wxString& name)
{
    GtkWidget* widget = FocusWidget(control);
    if (widget)
        atk_object_set_name(gtk_widget_get_accessible(widget), name.utf8_str());
}

void SetAccessibleDescription(wxWindow& control, const wxString& description)
{
    GtkWidget* widget = FocusWidget(control);
    if (widget)
        atk_object_set_description(gtk_widget_get_accessible(widget), description.utf8_str());
}

void NameFieldsByTheirLabels(wxWindow& parent)
{
    const wxStaticText* label = nullptr;
    for (wxWindow* child : parent.GetChildren())
    {
        if (const wxStaticText* isLabel = dynamic_cast<const wxStaticText*>(child))
        {
            label = isLabel;
            continue;
        }
        // Only the child right after a label is named; any other child clears the label, so a
        // label followed by a button names nothing after it.
        if (label && TakesAName(child) && !HasName(*child))
        {
            wxString name = label->GetLabelText();
            name.Trim();
            // For example "Dice: " trims to "Dice:" and then to "Dice".
            if (name.EndsWith(":"))
                name.RemoveLast().Trim();
            SetAccessibleName(*child, name);
            // The mnemonic ties the label's access key to the control's focus widget.
            if (GTK_IS_LABEL(label->GetHandle()))
                gtk_label_set_mnemonic_widget(GTK_LABEL(label->GetHandle()), FocusWidget(*child));
        }
        label = nullptr;
    }
}
