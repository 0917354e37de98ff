#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvani::server {

// Charts drawn on the server as inline SVG: the page needs no script and no outside file,
// and a viewBox lets the browser scale them to a phone's width.
class SvgChart {
public:
    struct Bar {
        std::string label;
        std::int64_t value = 0;
    };

    // One labelled bar per row, longest at full width; suits names and long lists.
    static std::string horizontalBars(const std::vector<Bar>& bars, const std::string& colour);
    // Upright columns along a time or page axis, labelled below at a readable spacing.
    static std::string columns(const std::vector<Bar>& bars, const std::string& colour);
};

}  // namespace talvani::server
