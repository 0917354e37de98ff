#pragma once

#include <map>
#include <string>

namespace talvani {

// The languages spoken in each country, keyed by lower-case two-letter country code; each value
// is a comma-separated list of language codes, most widely used first. It is written into the
// country file unchanged.
std::map<std::string, std::string> const& CountryLanguagesTable();

} // namespace talvani
