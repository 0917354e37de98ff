#pragma once

#include <string>
#include <variant>
#include <vector>

#include "options/ServerOptions.h"

namespace talvani::server {

// The command line. A bad value gives one line naming the option, as the app's options do.
class OptionParser {
public:
    struct Help {};
    struct Error {
        std::string message;
    };

    static std::variant<ServerOptions, Help, Error> parse(const std::vector<std::string>& arguments);
    static std::string usage();
};

}  // namespace talvani::server
