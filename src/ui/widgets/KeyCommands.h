#pragma once

#include <vector>
#include <wx/accel.h>

class wxTopLevelWindow;

// Makes a window's keyboard shortcuts reach their commands whichever of its
// controls has the focus. GTK hands a key to the focused control before the
// window's accelerators see it, and the controls keep some for themselves: a
// text field takes Ctrl+A, a list takes Ctrl+P and Ctrl+N to move its cursor.
// This looks at every key pressed in the window before the focused control
// does, and sends the command of a shortcut as the menu or the accelerator
// table would.
//
// The shortcuts are the window's own entries, which it also gets as its
// accelerator table, and, for a frame, the accelerators of its menu bar as
// they stand when the key is pressed. A menu item's shortcut does what
// choosing the item does: nothing while the item is disabled. Keys pressed
// in another top-level window (a child frame or dialog) are left to it.
void RouteKeyCommands(wxTopLevelWindow& window, const std::vector<wxAcceleratorEntry>& entries = {});
