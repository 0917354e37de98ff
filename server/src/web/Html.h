#pragma once

#include <string>
#include <string_view>

namespace talvani::server {

class Html {
public:
    // Escapes text for element content and quoted attribute values alike.
    static std::string escape(std::string_view text);
};

}  // namespace talvani::server
