/*
 * Answers from a list of names compiled into the program, searched from the front for an exact
 * match, case and underscores included.
 */
#include "stats/BookNames.h"

#include <algorithm>

namespace talvani::server {

namespace {

constexpr std::string_view kNames[] = {
#include "stats/BookNamesList.inc"
};

}  // namespace

// The span views static data, so it stays valid after the call.
std::span<const std::string_view> BookNames::all() { return kNames; }

bool BookNames::isKnown(std::string_view name) {
    const auto names = all();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string BookNames::title(std::string_view name) {
    std::string title(name);
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

}  // namespace talvani::server
