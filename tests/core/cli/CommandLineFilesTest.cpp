// Which command-line arguments the desktop program opens as QuickRoll files.

#include "CoreTestSupport.h"

#include "core/cli/CommandLineFiles.h"

#include <sstream>

TEST(CommandLineFiles, ArgumentsAreFilesUnlessTheyLookLikeOptions)
{
    struct Case
    {
        std::vector<wxString> arguments;
        std::vector<wxString> files;
        const char* err;
    };
    const Case cases[] = {
        {{}, {}, ""},
        {{"party.qr", "/home/me/loot.qr", "no such.qr"}, {"party.qr", "/home/me/loot.qr", "no such.qr"}, ""},
        // A file of a name with no ".qr" is opened all the same.
        {{"notes.txt"}, {"notes.txt"}, ""},
        {{"--help", "a.qr", "-x"},
         {"a.qr"},
         "tessaro: unknown option \"--help\" ignored\ntessaro: unknown option \"-x\" ignored\n"},
        // "--" ends the options; a lone "-" is a name.
        {{"-", "--", "-odd.qr", "--", "b.qr"}, {"-", "-odd.qr", "--", "b.qr"}, ""},
        {{wxString::FromUTF8("W\xC3\xBCrfel.qr")}, {wxString::FromUTF8("W\xC3\xBCrfel.qr")}, ""},
    };
    for (const Case& c : cases)
    {
        std::ostringstream err;
        EXPECT_EQ(QuickRollFilesToOpen(c.arguments, err), c.files);
        EXPECT_EQ(err.str(), c.err);
    }
}
