#pragma once

#include <string>
#include <vector>

// The ten shipped books and the interface's languages, read from the sources the build ships.
namespace shipped_books {

struct Book {
    const char* folder;
    int pages;
};

std::vector<Book> const& All();

// Every language code of the interface catalogue, in its order.
std::vector<std::string> CatalogueLanguages();

// Whether the page text is laid out right to left in that language.
bool RightToLeft(std::string const& code);

}
