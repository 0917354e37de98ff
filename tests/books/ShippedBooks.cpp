/*
 * Supplies a fixed table of books with page counts, and language codes read afresh from the
 * catalogue XML on each call.
 */
#include "ShippedBooks.h"

#include <pugixml.hpp>

#include <set>

namespace shipped_books {

std::vector<Book> const& All()
{
    static std::vector<Book> const books = {
        { "Popo and the rabbit", 10 },
        { "Tim is going to Kindergarten", 12 },
        { "Who Is Better", 27 },
        { "Mini Wants To Play", 19 },
        { "Candies are bad for teeth", 18 },
        { "Kate arrives in a new neighborhood", 16 },
        { "Mishi goes to sleep", 14 },
        { "Tedi and the Ballon", 14 },
        { "The Flying Unicorns", 19 },
        { "Magic Box", 20 },
    };
    return books;
}

std::vector<std::string> CatalogueLanguages()
{
    pugi::xml_document doc;
    std::vector<std::string> codes;
    // A catalogue that fails to load gives an empty list, not an error, so a caller looping over
    // it would check nothing.
    if (!doc.load_file(TALVANI_CATALOGUE))
        return codes;
    for (auto const& language : doc.child("main").child("Languages").children())
        codes.emplace_back(language.name());
    return codes;
}

bool RightToLeft(std::string const& code)
{
    // Matching is exact: "iw" is found, while "he" or "ar-EG" gives false.
    static std::set<std::string> const rtl = { "ar", "iw", "fa", "ur" };
    return rtl.contains(code);
}

}
