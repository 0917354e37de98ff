#pragma once

#include <string>
#include <string_view>

namespace talvani {

// Texts of the app beyond the UI string catalogue (the grown-ups' gate), carried inside the
// program in the catalogue's format and looked up with the same English fallback.
class ExtraTexts {
public:
    ExtraTexts() = delete;

    // The text of a key in the current language, else English, else empty; first character upper-cased.
    static std::string Get(std::string const& key);
    // Replaces the tables with those of another text; for tests. Returns false when it is not well-formed.
    static bool LoadForTests(std::string_view text);
};

}
