#pragma once

class StaticTextDataObject;
class wxWindow;

// What a drag-source control carries: its data object, owned or not.
class DragSourceData
{
public:
    DragSourceData() = default;
    ~DragSourceData();
    DragSourceData(const DragSourceData&) = delete;
    DragSourceData& operator=(const DragSourceData&) = delete;

    // Deletes the current object first when it is owned.
    void Set(StaticTextDataObject* data, bool owned);
    StaticTextDataObject* Get() const { return dataObject; }

private:
    StaticTextDataObject* dataObject = nullptr;
    bool ownsData = false;
};

// Runs a drag of data from window; the outcome does not matter to the source.
// The pointer carries a picture of the dragged text.
void RunTextDrag(StaticTextDataObject* data, wxWindow* window);

class wxBitmap;
class wxFont;
class wxString;
// The picture a drag of text shows under the pointer: the text in font,
// dark on a light label with a border, wide enough for the whole text.
wxBitmap TextDragImage(const wxString& text, const wxFont& font);
