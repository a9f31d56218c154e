#pragma once

#include "ui/widgets/DragSourceData.h"

#include <utility>
#include <wx/event.h>

// A control that starts a drag of its data object on a left press. The press
// is not passed on: on these controls it only ever starts a drag.
template <class Control>
class DragSourceControl : public Control
{
public:
    template <class... Args>
    explicit DragSourceControl(Args&&... args) : Control(std::forward<Args>(args)...)
    {
        this->Bind(wxEVT_LEFT_DOWN, &DragSourceControl::OnLeftDown, this);
    }

    // The control deletes an owned data object when it is replaced or when
    // the control goes.
    void SetDataObject(StaticTextDataObject* data, bool owned) { data_.Set(data, owned); }
    StaticTextDataObject* GetDataObject() const { return data_.Get(); }

private:
    void OnLeftDown(wxMouseEvent&) { RunTextDrag(data_.Get(), this); }

    DragSourceData data_;
};
