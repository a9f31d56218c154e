// The "rolls" file: any bytes read as a list of entries; written and read
// again, the list is the same.

#include "FuzzSupport.h"

#include "core/mainwindow/SavedRollsFile.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        // Read takes a path, so the input bytes go to a real file first; the inner block closes
        // the stream so they are flushed before Read opens it.
        std::ofstream out(Scratch("input").fn_str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Each input starts with no "written" file, so what Read returns below comes from this input's
    // Write alone.
    std::remove(Scratch("written").fn_str());
    const std::vector<wxString> entries = SavedRollsFile::Read(Scratch("input"));
    // Whatever the bytes were, each entry Read returns must be non-empty, hold no newline and not
    // end in a carriage return.
    for (const wxString& entry : entries)
        FUZZ_CHECK(!entry.empty() && !entry.Contains("\n") && entry.Last() != '\r', "entry \"%s\"",
                   Utf8(entry).c_str());
    FUZZ_CHECK(SavedRollsFile::Write(Scratch("written"), entries), "the entries could not be written");
    const std::vector<wxString> again = SavedRollsFile::Read(Scratch("written"));
    // Counts are compared first, so the loop below can index both lists by the same position.
    FUZZ_CHECK(again.size() == entries.size(), "%zu entries read back as %zu", entries.size(), again.size());
    for (size_t i = 0; i < entries.size(); ++i)
        FUZZ_CHECK(again[i] == entries[i], "entry %zu \"%s\" read back as \"%s\"", i, Utf8(entries[i]).c_str(),
                   Utf8(again[i]).c_str());
    return 0;
}
