#pragma once

#include "platform/Geometry.h"

#include <string>
#include <vector>

namespace hardening {

// Where the real program will draw its toolbar and the chooser's buttons: the same controller
// is built on virtual time for the same screen, so scripts can press what a user would.
struct ToolbarLayout {
    platform::Point music;
    platform::Point language;
    // The chooser's buttons in order, and the language each one picks.
    std::vector<platform::Point> languageButtons;
    std::vector<std::string> codes;
};

class ToolbarProbe {
public:
    ToolbarProbe() = delete;
    static ToolbarLayout Measure(std::string const& installDir, double width, double height, double dpi,
        std::vector<std::string> const& deviceLanguages, std::string const& countryFile);
};

}
