#pragma once

// Helpers of the QuickRoll core tests: building a roll set from short
// descriptions and showing one as a line that compares as text.

#include "CoreTestSupport.h"

#include "core/quickroll/QuickRollSet.h"

#include <initializer_list>
#include <string>
#include <tuple>

// A set from (times, name, roll text) triples (UTF-8), in any order.
inline QuickRollSet MakeRolls(std::initializer_list<std::tuple<long, const char*, const char*>> rolls)
{
    QuickRollSet set;
    for (const auto& [times, name, text] : rolls)
        set.Set(Parsed(wxString::FromUTF8(text)), times, wxString::FromUTF8(name));
    return set;
}

// The set as one line: "name=roll xtimes" per roll (name= only when named),
// in the set's order.
inline std::string Listing(const QuickRollSet& rolls)
{
    wxString listing;
    for (const auto& [roll, entry] : rolls)
    {
        if (!listing.empty())
            listing << "; ";
        if (!entry.name.empty())
            listing << entry.name << "=";
        listing << roll.Format() << " x" << entry.times;
    }
    return listing.utf8_string();
}

// A registry with the built-in dice (F is Fudge), as the program starts.
class QuickRollTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        Registry().CreateDefaults();
    }
};
