#pragma once

#include <map>
#include <string>

namespace talvani {

// The name of each language in that language, keyed by language code. It labels the language
// chooser's buttons and decides which device languages may become candidates.
std::map<std::string, std::string> const& EndonymTable();

} // namespace talvani
