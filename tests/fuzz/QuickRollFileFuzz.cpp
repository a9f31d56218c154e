// QuickRoll files (".qr"): any bytes read as a set of rolls; written and
// read again, the window holds the same rolls with the same counts and names.

#include "FuzzSupport.h"

#include "core/quickroll/QuickRollFile.h"
#include "core/quickroll/QuickRollSet.h"
#include "core/text/LineFile.h"

#include <cstdint>
#include <string>

namespace
{
// The set in one text: each roll that is saved, with its count and name.
std::string Describe(const QuickRollSet& rolls)
{
    std::string text;
    for (const auto& [roll, entry] : rolls)
    {
        if (entry.times <= 0)
            continue;
        text += std::to_string(entry.times) + " x [" + Utf8(roll.Format()) + "] named [" + Utf8(entry.name) + "]\n";
    }
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    RegistrySession registry(RegistrySession::Dice::BuiltIn);
    QuickRollSet rolls;
    QuickRollFile::Read(std::string(reinterpret_cast<const char*>(data), size), rolls);
    const std::string written = QuickRollFile::Write(rolls);
    QuickRollSet again;
    QuickRollFile::Read(written, again);
    const std::string before = Describe(rolls);
    const std::string after = Describe(again);
    FUZZ_CHECK(before == after, "the rolls\n%s were written as\n%s and read back as\n%s", before.c_str(),
               written.c_str(), after.c_str());
    // Through a real file too, as Save and Load do.
    FUZZ_CHECK(QuickRollFile::Save(Scratch("rolls.qr"), rolls), "the file could not be written");
    QuickRollSet loaded;
    FUZZ_CHECK(QuickRollFile::Load(Scratch("rolls.qr"), loaded), "the file could not be read");
    FUZZ_CHECK(Describe(loaded) == before, "the rolls\n%s were loaded as\n%s", before.c_str(),
               Describe(loaded).c_str());

    // Any name the user may give (here the input's first line, colons and
    // all) reads back as the window shows it, and costs no roll.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const wxString name = DecodeLine(bytes.substr(0, bytes.find('\n')));
    QuickRollSet renamed = rolls;
    for (size_t i = 0; i < renamed.size(); ++i)
        renamed.RenameRoll(i, name);
    const std::string renamedText = Describe(renamed);
    QuickRollSet renamedAgain;
    QuickRollFile::Read(QuickRollFile::Write(renamed), renamedAgain);
    FUZZ_CHECK(Describe(renamedAgain) == renamedText, "the renamed rolls\n%s were read back as\n%s",
               renamedText.c_str(), Describe(renamedAgain).c_str());
    return 0;
}
