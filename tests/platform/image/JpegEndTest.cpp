#include "platform/image/JpegEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(JpegEnd, FollowsSegmentsAndScansToTheEndMarker)
{
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        bool whole;
    };
    std::vector<Case> const cases = {
        { "start and end", { 0xFF, 0xD8, 0xFF, 0xD9 }, true },
        { "no start", { 0x00, 0xD8, 0xFF, 0xD9 }, false },
        // An end marker inside a segment's payload does not count.
        { "end marker inside a segment", { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0xFF, 0xD9 }, false },
        { "segment longer than the file", { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x40, 0xFF, 0xD9 }, false },
        { "segment length below two", { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9 }, false },
        { "segment then end", { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0xAA, 0xBB, 0xFF, 0xD9 }, true },
        // In scan data, FF 00 is a stuffed byte and FF D0..D7 a restart; neither ends the scan.
        { "scan with stuffing and restarts",
            { 0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56, 0xFF, 0xD9 }, true },
        { "scan cut short", { 0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0x00, 0x34 }, false },
        { "fill bytes before a marker", { 0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xD9 }, true },
    };
    for (auto const& c : cases)
        EXPECT_EQ(platform::reachesEndOfImage(c.bytes), c.whole) << c.name;
}

}
