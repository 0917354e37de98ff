#pragma once

#include "platform/Device.h"

#include <sstream>
#include <string>

namespace testing_support {

// A device's screen: its size in pixels and its DPI.
struct Screen {
    double width;
    double height;
    double dpi;
};

// Every screen the app is checked on: a small and a common tablet, two large ones, a phone held
// either way and a narrow phone held upright. scripts/tour reads this table too: keep one
// screen to a brace.
inline constexpr Screen Screens[] = {
    { 800, 480, 160 }, { 1280, 800, 160 }, { 2048, 1536, 264 }, { 2732, 2048, 264 },
    { 2340, 1080, 420 }, { 1080, 2340, 420 }, { 720, 1600, 320 },
};

// "800x480@160", for failure messages and test names.
inline std::string describe(Screen const& s)
{
    std::ostringstream out;
    out << s.width << "x" << s.height << "@" << s.dpi;
    return out.str();
}

// A device with this screen, all of it visible.
inline platform::Device deviceOf(Screen const& s)
{
    platform::Device d;
    d.dpi = s.dpi;
    d.screenWidth = s.width;
    d.screenHeight = s.height;
    d.visibleBounds = { 0, 0, s.width, s.height };
    return d;
}

}
