#pragma once

#include <span>
#include <string>
#include <string_view>

namespace talvani::server {

// The books as the app names them in its statistics requests, in the roller's order. The build
// writes them from content/books/books.csv, the list the app is built from.
class BookNames {
public:
    static std::span<const std::string_view> all();
    static bool isKnown(std::string_view name);
    // "Magic_Box" becomes "Magic Box", the title people know.
    static std::string title(std::string_view name);
};

}  // namespace talvani::server
