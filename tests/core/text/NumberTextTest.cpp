// The number readers side by side: each keeps its own rule, and the rules
// the files rely on ("-1" is 4294967295, what lies beyond 32 bits) hold.

#include "core/text/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

// Each row gives one text to every reader. ReadSigned clamps to the int32 limits, so "4294967296"
// gives INT32_MAX. ReadBaseSize refuses any minus sign, even in "-0". ReadWholeUnsigned wraps
// negatives, so "-2147483648" gives 2147483648. ReadChance gives 1 for zero and for any text no
// reader accepts.
TEST(NumberTextTest, WholeNumberReadersAgreeOnWhatIsANumberAndDifferInRange)
{
    struct Case
    {
        const char* text;
        std::optional<int32_t> asSigned;
        std::optional<uint32_t> asBaseSize;
        std::optional<uint32_t> asUnsigned; // as the files store it
        uint32_t asChance;                  // with 2147483647 the largest chance
    };
    const Case cases[] = {
        {"12", 12, 12u, 12u, 12u},
        {" \t+7", 7, 7u, 7u, 7u},
        {"-1", -1, std::nullopt, 4294967295u, 4294967295u},
        {"-0", 0, std::nullopt, 0u, 1u},
        {"0", 0, 0u, 0u, 1u},
        {"4294967295", INT32_MAX, 4294967295u, 4294967295u, 4294967295u},
        {"4294967296", INT32_MAX, std::nullopt, 4294967295u, 4294967295u},
        {"-4294967296", INT32_MIN, std::nullopt, 4294967295u, 2147483648u},
        {"-2147483648", INT32_MIN, std::nullopt, 2147483648u, 2147483648u},
        {"99999999999999999999999", INT32_MAX, std::nullopt, 4294967295u, 4294967295u},
        {"", std::nullopt, std::nullopt, std::nullopt, 1u},
        {"-", std::nullopt, std::nullopt, std::nullopt, 1u},
        {"12 ", std::nullopt, std::nullopt, std::nullopt, 1u},
        {"1x", std::nullopt, std::nullopt, std::nullopt, 1u},
        {"0x10", std::nullopt, std::nullopt, std::nullopt, 1u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadSigned(c.text), c.asSigned);
        EXPECT_EQ(ReadBaseSize(c.text), c.asBaseSize);
        // Starts at 77 so the check sees that a refused text leaves the output untouched and an
        // accepted one overwrites it.
        uint32_t value = 77;
        EXPECT_EQ(ReadWholeUnsigned(c.text, value), c.asUnsigned.has_value());
        EXPECT_EQ(value, c.asUnsigned.value_or(77));
        // In these rows no result is held to the bound passed in: "4294967295" still gives
        // 4294967295 against 2147483647.
        EXPECT_EQ(ReadChance(c.text, 2147483647u), c.asChance);
    }
}

TEST(NumberTextTest, TrailingSpaceIsWhatTheCLibraryCallsSpace)
{
    // Space, tab, carriage return, newline, vertical tab and form feed are all trimmed, leaving
    // only the digit.
    wxString text = "3 \t\r\n\v\f";
    TrimTrailingSpace(text);
    EXPECT_EQ(text, "3");
    text = wxString::FromUTF8("3\xC2\xA0"); // a no-break space is no blank here
    TrimTrailingSpace(text);
    EXPECT_EQ(text, wxString::FromUTF8("3\xC2\xA0"));
}
