#pragma once

#include <utility>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/utils.h>

class wxWindow;

// Opens menu over control at `at` (control coordinates) and sends the command
// chosen, if any, from the control once the menu has closed, so that the
// command may rebuild the menu it came from.
void ShowQuickRollMenu(wxWindow* control, wxMenu* menu, const wxPoint& at);

// A control of a QuickRoll window that opens the window's popup menu on a
// right press or a context-menu request. The press is not passed on.
template <class Control>
class QuickRollPopupControl : public Control
{
public:
    template <class... Args>
    explicit QuickRollPopupControl(Args&&... args) : Control(std::forward<Args>(args)...)
    {
        this->Bind(wxEVT_RIGHT_DOWN, &QuickRollPopupControl::OnRightDown, this);
        this->Bind(wxEVT_CONTEXT_MENU, &QuickRollPopupControl::OnContextMenu, this);
    }

    // The owning window's menu; the control does not own it.
    void SetPopupMenu(wxMenu* menu) { popupMenu = menu; }
    wxMenu* GetPopupMenu() const { return popupMenu; }

private:
    void OnRightDown(wxMouseEvent& event) { ShowQuickRollMenu(this, popupMenu, event.GetPosition()); }
    void OnContextMenu(wxContextMenuEvent&)
    {
        ShowQuickRollMenu(this, popupMenu, this->ScreenToClient(wxGetMousePosition()));
    }

    wxMenu* popupMenu = nullptr;
};
