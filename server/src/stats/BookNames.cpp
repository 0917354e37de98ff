#include "stats/BookNames.h"

#include <algorithm>

namespace talvani::server {

const std::array<std::string_view, 10>& BookNames::all() {
    static constexpr std::array<std::string_view, 10> kNames{
        "Popo_and_the_rabbit",
        "Tim_is_going_to_Kindergarten",
        "Who_Is_Better",
        "Mini_Wants_To_Play",
        "Candies_are_bad_for_teeth",
        "Kate_arrives_in_a_new_neighborhood",
        "Mishi_goes_to_sleep",
        "Tedi_and_the_Ballon",
        "The_Flying_Unicorns",
        "Magic_Box",
    };
    return kNames;
}

bool BookNames::isKnown(std::string_view name) {
    const auto& names = all();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string BookNames::title(std::string_view name) {
    std::string title(name);
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

}  // namespace talvani::server
