// "CustomDice.xml": any bytes load or are refused; what loads saves, and the
// saved file loads again to the same dice, so that it saves to the same bytes.
// A save never leaves a file that cannot be loaded.

#include "FuzzSupport.h"

#include "core/customdicefile/CustomDiceFile.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string ReadBytes(const char* name)
{
    std::ifstream in(Scratch(name).fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const char* name)
{
    return std::ifstream(Scratch(name).fn_str()).good();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::remove(Scratch("first.xml").fn_str());
    std::remove(Scratch("second.xml").fn_str());
    {
        std::ofstream out(Scratch("input.xml").fn_str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    {
        RegistrySession registry;
        CustomDiceFile file;
        if (!file.Load(registry.Registry(), Scratch("input.xml")))
            return 0;
        // Dice that loaded are the user's: they must be kept.
        FUZZ_CHECK(file.Save(registry.Registry(), Scratch("first.xml")), "the loaded dice could not be saved");
    }
    const std::string first = ReadBytes("first.xml");
    {
        RegistrySession registry;
        CustomDiceFile file;
        FUZZ_CHECK(file.Load(registry.Registry(), Scratch("first.xml")), "a saved file does not load:\n%s", first.c_str());
        FUZZ_CHECK(file.Save(registry.Registry(), Scratch("second.xml")), "a reloaded file could not be saved");
    }
    const std::string second = ReadBytes("second.xml");
    FUZZ_CHECK(first == second, "saved, loaded and saved again, the file changed:\n%s\n----\n%s", first.c_str(),
               second.c_str());
    FUZZ_CHECK(!Exists("first.xml.unreadable") && !Exists("second.xml.unreadable"), "a file was set aside");
    return 0;
}
