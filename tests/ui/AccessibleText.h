#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <string>
#include <vector>
#include <wx/window.h>

// Walks a window's accessibility objects in tree order, as a screen reader
// gets them, collecting the names of those whose role `wanted` picks; what
// it picks is not looked into further.
template <typename Wanted>
void CollectAccessibleNames(AtkObject* object, Wanted wanted, std::vector<std::string>& names, int depth = 0)
{
    if (!object || depth > 20)
        return;
    if (wanted(atk_object_get_role(object)))
    {
        const char* name = atk_object_get_name(object);
        names.push_back(name ? name : "");
        return;
    }
    const int children = atk_object_get_n_accessible_children(object);
    for (int i = 0; i < children; ++i)
    {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        CollectAccessibleNames(child, wanted, names, depth + 1);
        if (child)
            g_object_unref(child);
    }
}

// What assistive tools read out of a window's lists: the names of its table
// cells (the rows of a list), in order.
inline std::vector<std::string> AccessibleCellNames(wxWindow& window)
{
    std::vector<std::string> names;
    CollectAccessibleNames(
        gtk_widget_get_accessible(window.GetHandle()), [](AtkRole role) { return role == ATK_ROLE_TABLE_CELL; },
        names);
    return names;
}

// The names assistive tools announce for the window's fields and lists
// (text fields, spin controls, drop-down choices, tables), in tree order.
inline std::vector<std::string> AccessibleFieldNames(wxWindow& window)
{
    std::vector<std::string> names;
    CollectAccessibleNames(gtk_widget_get_accessible(window.GetHandle()),
                           [](AtkRole role) {
                               return role == ATK_ROLE_TEXT || role == ATK_ROLE_SPIN_BUTTON ||
                                      role == ATK_ROLE_COMBO_BOX || role == ATK_ROLE_TABLE;
                           },
                           names);
    return names;
}

// The name assistive tools announce for one control.
inline std::string AccessibleName(wxWindow& control)
{
    const char* name = atk_object_get_name(gtk_widget_get_accessible(control.GetHandle()));
    return name ? name : "";
}
