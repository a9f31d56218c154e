#pragma once

#include <wx/dnd.h>

class QuickRollWindow;

// Takes roll texts dropped on a QuickRoll window's button or results ("3 of
// 4d6 drop low 1", from the main window's roll label or another program) and
// adds them to the window; refuses texts that are no roll.
class QuickRollDrop : public wxTextDropTarget
{
public:
    explicit QuickRollDrop(QuickRollWindow* window);

    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

private:
    QuickRollWindow* window; // outlives the controls that own this target
};
