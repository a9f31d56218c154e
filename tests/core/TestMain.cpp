// Entry point of the window-free tests. wxString formatting, the XML classes
// and the file helpers need the toolkit's base library initialised, but no
// display and no application object.
#include <gtest/gtest.h>
#include <wx/init.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
    {
        std::fputs("Failed to initialise the toolkit's base library.\n", stderr);
        return 1;
    }
    return RUN_ALL_TESTS();
}
