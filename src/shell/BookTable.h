#pragma once

#include <span>
#include <string>
#include <string_view>

namespace talvani {

// The books of the main screen in the roller's order. The build writes them from
// content/books/books.csv, the one list of the books.
class BookTable {
public:
    struct Book {
        std::string_view previewClass;
        std::string_view folder;
    };

    static std::span<Book const> all();
    // The folder of the book whose preview is `previewClass`, matched exactly; empty for any other name.
    static std::string folderFor(std::string_view previewClass);
};

}
