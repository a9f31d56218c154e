#include "core/quickroll/UnsavedQuickRolls.h"

#include "core/quickroll/QuickRollFile.h"
#include "core/text/LineFile.h"
#include "core/text/SafeFile.h"

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace UnsavedQuickRolls
{
const char* const kNoteName = ".unsaved-quickrolls";

namespace
{
// Past this many names taken, the folder is full of them, or not ours.
constexpr int kMostTries = 100000;

wxString InFolder(const wxString& folder, const wxString& name)
{
    return wxFileName(folder, name).GetFullPath();
}

// Claims a name no file has: created empty, exclusively, so that a file made
// meanwhile by anyone else is never written over.
wxString ClaimNewFile(const wxString& folder)
{
    wxLogNull quiet;
    for (int n = 1; n <= kMostTries; ++n)
    {
        const wxString path = InFolder(folder, wxString::Format("unsaved-%d.qr", n));
        if (wxFileName::Exists(path))
            continue;
        wxFile file;
        if (file.Create(path, false))
            return path;
        if (!wxFileName::Exists(path))
            return wxString(); // the folder takes no file at all
    }
    return wxString();
}

void Note(const wxString& folder, const wxString& name)
{
    wxLogNull quiet;
    wxFFile note(InFolder(folder, kNoteName), "ab");
    if (note.IsOpened())
        note.Write(name + "\n", wxConvUTF8);
}
} // namespace

wxString Keep(const wxString& folder, const QuickRollSet& rolls)
{
    const wxString path = ClaimNewFile(folder);
    if (path.empty())
        return path;
    if (!WriteFileSafely(path, QuickRollFile::Write(rolls)))
    {
        wxLogNull quiet;
        wxRemoveFile(path);
        return wxString();
    }
    Note(folder, wxFileName(path).GetFullName());
    return path;
}

std::vector<wxString> TakeNoted(const wxString& folder)
{
    std::vector<wxString> names;
    const wxString note = InFolder(folder, kNoteName);
    try
    {
        ReadFileLines(note, [&](const std::string& line) {
            const wxString name = DecodeLine(line);
            if (!name.empty() && wxFileName::FileExists(InFolder(folder, name)))
                names.push_back(name);
        });
    }
    catch (const FileTooLarge&)
    {
        // No note of ours grows so large: it is dropped below.
    }
    wxLogNull quiet;
    if (wxFileName::Exists(note))
        wxRemoveFile(note);
    return names;
}

wxString Message(const wxString& folder, const std::vector<wxString>& names)
{
    wxString list;
    for (const wxString& name : names)
        list << "\n    " << name;
    return wxString::Format("When the program was last ended, %s changes nobody had saved. %s kept in \"%s\":\n%s\n\n"
                            "Open QuickRoll (Ctrl+O) opens %s.",
                            names.size() == 1 ? "a QuickRoll window had" : "QuickRoll windows had",
                            names.size() == 1 ? "It was" : "They were", folder, list,
                            names.size() == 1 ? "it" : "them");
}
} // namespace UnsavedQuickRolls
