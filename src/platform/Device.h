#pragma once

#include "platform/Geometry.h"

#include <string>
#include <vector>

namespace platform {

// What the app knows of the device it runs on. On the desktop the window plays the device.
struct Device {
    std::string manufacturer = "Linux";
    std::vector<std::string> languages = { "en-US" };
    double dpi = 160;
    double screenWidth = 1280;
    double screenHeight = 800;
    // The part of the main screen not covered by system bars.
    Rect visibleBounds = { 0, 0, 1280, 800 };
};

}
