#pragma once

#include <functional>
#include <string>
#include <wx/string.h>

// Called with the path of the fully written temporary file before it replaces
// the old one; returning false abandons the write.
using WrittenFileCheck = std::function<bool(const wxString& writtenPath)>;

// Replaces the file at `path` with `bytes` so that the old contents survive
// anything that goes wrong: the bytes go to a temporary file beside the
// target, are flushed to disk and then renamed over it.
// - A symbolic link is followed to its final target (a dangling one gets its
//   target created), and the target is replaced; the link stays a link.
// - The new file keeps the old one's permission bits; a new file gets the
//   usual 0666 less the umask.
// - A file the user cannot write, or one without any write permission bit
//   (made read-only on purpose, which holds even for root), is left alone.
// - On any failure nothing but the temporary file is touched, and that is
//   removed. Nothing is printed or logged: the caller decides what to say.
// Returns true once the new contents are in place.
// Where a file the program could not read is kept rather than written over:
// "<path>.unreadable", or a numbered variant ("<path>.unreadable-2") when
// that name is taken.
wxString UnreadableFileName(const wxString& path);
// The same with another ending: "<path><suffix>", or "<path><suffix>-2"...
wxString AsideName(const wxString& path, const wxString& suffix);

bool WriteFileSafely(const wxString& path, const std::string& bytes, const WrittenFileCheck& check = {});
