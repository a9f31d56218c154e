/*
 * Reads the program's files of lines a buffer at a time and passes each line to a callback, so
 * memory grows only with the longest line. A file beyond kMaxLineFileBytes is refused with
 * FileTooLarge. DecodeLine turns a line's bytes into text, falling back to Latin-1 when they are
 * not UTF-8.
 */
#include "core/text/LineFile.h"

#include <cstring>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

// The bound is printed in whole MB: 16 * 1024 * 1024 bytes divided by 1024 * 1024 shows as 16.
FileTooLarge::FileTooLarge(const wxString& path)
    : CommandRefused(wxString::Format("\"%s\" was not read: it is larger than %llu MB, more than any list of "
                                          "rolls.",
                                          wxFileName(path).GetFullName(),
                                          static_cast<unsigned long long>(kMaxLineFileBytes / (1024 * 1024)))
                             .utf8_string())
{
}

wxString DecodeLine(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 gives an empty string for invalid UTF-8, so bytes that are there but decode to
    // nothing are read as Latin-1 instead, each byte becoming the character of the same code.
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

bool ReadFileLines(const wxString& path, const std::function<void(const std::string& line)>& onLine)
{
    wxLogNull quiet; // a file that cannot be read is no news to the user
    wxFFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, "rb"))
        return false;
    const wxFileOffset length = file.Length();
    // A length of 0 or below, as a pipe reports, skips this early refusal and leaves the running
    // total below as the only bound.
    if (length > 0 && static_cast<uint64_t>(length) > kMaxLineFileBytes)
        throw FileTooLarge(path);
    std::string line;
    char buffer[65536];
    size_t got = 0;
    uint64_t total = 0;
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
    {
        // Counting every byte read catches a file that grows past the bound while it is read;
        // lines already passed to onLine stay passed.
        total += got;
        if (total > kMaxLineFileBytes)
            throw FileTooLarge(path);
        const char* start = buffer;
        const char* end = buffer + got;
        while (start < end)
        {
            const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', end - start));
            if (!lineEnd)
            {
                // Bytes after the last "\n" of a buffer wait in line and are joined to the next
                // buffer, so a line split between two reads arrives whole.
                line.append(start, end);
                break;
            }
            line.append(start, lineEnd);
            onLine(line);
            line.clear();
            start = lineEnd + 1;
        }
    }
    // The remainder is passed even when empty: "a\n" gives "a" and then "", and an empty file
    // gives one empty line. A read error also ends here with true.
    onLine(line);
    return true;
}
