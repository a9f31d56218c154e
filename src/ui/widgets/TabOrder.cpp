/*
 * Chains each non-null control after the one before it, so a null leaves no gap.
 */
#include "ui/widgets/TabOrder.h"

#include <wx/window.h>

void SetTabOrder(std::initializer_list<wxWindow*> controls)
{
    wxWindow* previous = nullptr;
    for (wxWindow* control : controls)
    {
        if (!control)
            continue;
        if (previous)
            control->MoveAfterInTabOrder(previous);
        previous = control;
    }
}
