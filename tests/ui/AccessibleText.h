#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <string>
#include <vector>
#include <wx/window.h>

// What assistive tools read out of a window: the names of its table cells
// (the rows of a list), in order, taken from GTK's accessibility objects as
// a screen reader gets them.
inline void CollectCellNames(AtkObject* object, std::vector<std::string>& names, int depth = 0)
{
    if (!object || depth > 20)
        return;
    if (atk_object_get_role(object) == ATK_ROLE_TABLE_CELL)
    {
        const char* name = atk_object_get_name(object);
        names.push_back(name ? name : "");
    }
    const int children = atk_object_get_n_accessible_children(object);
    for (int i = 0; i < children; ++i)
    {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        CollectCellNames(child, names, depth + 1);
        if (child)
            g_object_unref(child);
    }
}

inline std::vector<std::string> AccessibleCellNames(wxWindow& window)
{
    std::vector<std::string> names;
    CollectCellNames(gtk_widget_get_accessible(window.GetHandle()), names);
    return names;
}

// The names assistive tools announce for the window's fields and lists
// (text fields, spin controls, drop-down choices, tables), in tree order.
inline void CollectFieldNames(AtkObject* object, std::vector<std::string>& names, int depth = 0)
{
    if (!object || depth > 20)
        return;
    switch (atk_object_get_role(object))
    {
    case ATK_ROLE_TEXT:
    case ATK_ROLE_SPIN_BUTTON:
    case ATK_ROLE_COMBO_BOX:
    case ATK_ROLE_TABLE: {
        const char* name = atk_object_get_name(object);
        names.push_back(name ? name : "");
        return;
    }
    default:
        break;
    }
    const int children = atk_object_get_n_accessible_children(object);
    for (int i = 0; i < children; ++i)
    {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        CollectFieldNames(child, names, depth + 1);
        if (child)
            g_object_unref(child);
    }
}

inline std::vector<std::string> AccessibleFieldNames(wxWindow& window)
{
    std::vector<std::string> names;
    CollectFieldNames(gtk_widget_get_accessible(window.GetHandle()), names);
    return names;
}
