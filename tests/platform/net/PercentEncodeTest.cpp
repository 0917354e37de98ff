/*
 * Checks percent-encoding through a table of inputs and exact outputs: unreserved characters pass
 * unchanged, and other bytes become a percent sign with two upper-case hex digits.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Case {
    std::string_view input;
    std::string_view encoded;
};

TEST(PercentEncode, KeepsUnreservedAndEncodesTheRestUpperCase)
{
    using namespace std::string_view_literals;
    // Encoding works byte by byte, so a two-byte UTF-8 character gives two escapes. The sv suffix
    // keeps the text after the embedded NUL.
    Case const cases[] = {
        { "", "" },
        { "AZaz09-._~", "AZaz09-._~" },
        { "Magic Box", "Magic%20Box" },
        // A hostile value must not be able to add a key or end the query.
        { "us&las=1", "us%26las%3D1" },
        { "a=b#c?d/e", "a%3Db%23c%3Fd%2Fe" },
        { "+%", "%2B%25" },
        { "x\r\nHost: evil", "x%0D%0AHost%3A%20evil" },
        { "\xC3\xA9", "%C3%A9" },
        { "\xFF\x7F", "%FF%7F" },
        { "a\0b"sv, "a%00b" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(platform::percentEncode(c.input), c.encoded) << "input: " << c.input;
}

}
