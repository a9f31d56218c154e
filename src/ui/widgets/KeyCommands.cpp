/*
 * Routes shortcuts through a char hook on the top-level window, which sees keys before the focused
 * control does. A key pressed in this window is first matched against the given entries and sent
 * to the window as a menu command. Failing that, a frame's menu bar is searched recursively and
 * the matching item is processed. Otherwise the key goes on to the focused control.
 */
#include "ui/widgets/KeyCommands.h"

#include <memory>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

namespace
{
int NormalKeyCode(int code)
{
    // Folds lowercase letters to upper case, so 'a' and 'A' compare equal on either side.
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

// Exactly these modifiers and this key: Ctrl+Shift+A is not Ctrl+A.
bool Matches(const wxAcceleratorEntry& entry, const wxKeyEvent& key)
{
    const int modifiers = entry.GetFlags() & (wxACCEL_ALT | wxACCEL_CTRL | wxACCEL_SHIFT);
    return entry.IsOk() && key.GetModifiers() == modifiers &&
           NormalKeyCode(entry.GetKeyCode()) == NormalKeyCode(key.GetKeyCode());
}

wxMenuItem* FindShortcutItem(const wxMenu& menu, const wxKeyEvent& key)
{
    for (wxMenuItem* item : menu.GetMenuItems())
    {
        if (wxMenu* submenu = item->GetSubMenu())
        {
            if (wxMenuItem* found = FindShortcutItem(*submenu, key))
                return found;
            continue;
        }
        // GetAccel returns a new entry that the caller owns, hence the unique_ptr; an item without
        // a shortcut gives null.
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && Matches(*accel, key))
            return item;
    }
    return nullptr;
}

wxMenuItem* FindShortcutItem(const wxMenuBar* bar, const wxKeyEvent& key)
{
    if (bar)
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (wxMenuItem* item = FindShortcutItem(*bar->GetMenu(i), key))
                return item;
    return nullptr;
}

bool IsPressedIn(const wxKeyEvent& key, const wxTopLevelWindow& window)
{
    wxWindow* source = dynamic_cast<wxWindow*>(key.GetEventObject());
    return source && wxGetTopLevelParent(source) == &window;
}
} // namespace

void RouteKeyCommands(wxTopLevelWindow& window, const std::vector<wxAcceleratorEntry>& entries)
{
    if (!entries.empty())
        window.SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));

    // The lambda keeps its own copy of entries. The window is captured by reference, which holds
    // because the handler is bound to that same window.
    window.Bind(wxEVT_CHAR_HOOK, [&window, entries](wxKeyEvent& key) {
        if (IsPressedIn(key, window))
        {
            for (const wxAcceleratorEntry& entry : entries)
            {
                if (Matches(entry, key))
                {
                    wxCommandEvent command(wxEVT_MENU, entry.GetCommand());
                    command.SetEventObject(&window);
                    window.HandleWindowEvent(command);
                    return;
                }
            }
            if (wxFrame* frame = dynamic_cast<wxFrame*>(&window))
            {
                if (wxMenuItem* item = FindShortcutItem(frame->GetMenuBar(), key))
                {
                    frame->ProcessCommand(item);
                    return;
                }
            }
        }
        key.Skip();
    });
}
