/*
 * Holds the book rows as a constexpr array and finds a folder by a front-to-back scan, first match
 * winning.
 */
#include "shell/BookTable.h"

namespace talvani {

namespace {

constexpr BookTable::Book Books[] = {
#include "shell/BookTableRows.inc"
};

}

std::span<BookTable::Book const> BookTable::all()
{
    return Books;
}

std::string BookTable::folderFor(std::string_view previewClass)
{
    for (auto const& b : Books) {
        if (b.previewClass == previewClass)
            return std::string(b.folder);
    }
    return {};
}

}
