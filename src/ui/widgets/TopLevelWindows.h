#pragma once

class wxWindow;

// The Quit commands of the main window and the QuickRoll windows: every
// top-level window of the program but `keep` is destroyed (the toolkit's
// deferred destruction: no close event, no question), in the toolkit's order.
void DestroyOtherTopLevelWindows(const wxWindow* keep);
