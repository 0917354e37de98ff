#pragma once

#include <array>
#include <string>
#include <string_view>

namespace talvani::server {

// The ten books as the app names them in its statistics requests.
class BookNames {
public:
    static const std::array<std::string_view, 10>& all();
    static bool isKnown(std::string_view name);
    // "Magic_Box" becomes "Magic Box", the title people know.
    static std::string title(std::string_view name);
};

}  // namespace talvani::server
