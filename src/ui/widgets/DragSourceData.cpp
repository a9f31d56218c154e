/*
 * Keeps a drag source's data object with a flag saying whether it is owned, and runs a text drag
 * whose pointer shows the text drawn as a label. Set deletes an owned object before replacing it,
 * and the destructor releases it through Set.
 */
#include "ui/widgets/DragSourceData.h"

#include "ui/widgets/StaticTextDataObject.h"

#include <algorithm>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/icon.h>
#include <wx/window.h>

DragSourceData::~DragSourceData()
{
    Set(nullptr, false);
}

void DragSourceData::Set(StaticTextDataObject* data, bool owned)
{
    // Comparing with the new pointer keeps Set(same, ...) from deleting the object it is about to
    // keep; only the ownership flag changes then.
    if (ownsData && dataObject && dataObject != data)
        delete dataObject;
    dataObject = data;
    ownsData = owned;
}

void RunTextDrag(StaticTextDataObject* data, wxWindow* window)
{
    if (!data)
        return;
    // Without a picture of its own the toolkit shows a blank page.
    wxIcon picture;
    picture.CopyFromBitmap(TextDragImage(data->GetText(), window->GetFont()));
    wxDropSource source(*data, window, picture, picture, picture);
    source.DoDragDrop(wxDrag_AllowMove);
}

wxBitmap TextDragImage(const wxString& text, const wxFont& font)
{
    // A very long text is cut at a width the screen can show.
    constexpr int kMaxWidth = 600;
    constexpr int kMargin = 4;
    wxMemoryDC measure;
    measure.SetFont(font);
    // An empty text is measured as one space, so the label still gets a height and a small width.
    const wxSize extent = measure.GetTextExtent(text.empty() ? wxString(" ") : text);
    // A 900-pixel-wide text gives a 608-pixel picture; the part past 600 is clipped when drawn.
    wxBitmap picture(std::min(extent.x, kMaxWidth) + 2 * kMargin, extent.y + 2 * kMargin);
    wxMemoryDC dc(picture);
    dc.SetFont(font);
    dc.SetBackground(wxBrush(wxColour(255, 255, 225)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(96, 96, 96)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, picture.GetWidth(), picture.GetHeight());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(text, kMargin, kMargin);
    dc.SelectObject(wxNullBitmap);
    return picture;
}
