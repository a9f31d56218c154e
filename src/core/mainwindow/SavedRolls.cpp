/*
 * Keeps the saved-roll entries and the index of the longest one current, so GetWidestLine answers
 * without a scan.
 */
#include "core/mainwindow/SavedRolls.h"

#include <utility>

void SavedRolls::Set(std::vector<wxString> newEntries)
{
    entries = std::move(newEntries);
    FindWidest();
}

size_t SavedRolls::Add(const wxString& entry)
{
    entries.push_back(entry);
    const size_t added = entries.size() - 1;
    // Ties keep the earlier entry; after the push the list holds at least one entry, so
    // entries[widest] exists.
    if (entries[widest].length() < entry.length())
        widest = added;
    return added;
}

bool SavedRolls::Remove(size_t index)
{
    if (index >= entries.size())
        return false;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Only removing the widest entry needs a rescan; removing an earlier entry shifts the index
    // down: widest 5 becomes 4.
    if (index == widest)
        FindWidest();
    else if (index < widest)
        --widest;
    return true;
}

wxString SavedRolls::GetLine(size_t index) const
{
    return index < entries.size() ? entries[index] : wxString();
}

void SavedRolls::FindWidest()
{
    widest = 0;
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].length() > entries[widest].length())
            widest = i;
}
