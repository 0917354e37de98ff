#pragma once

#include <string>
#include <string_view>

namespace talvani {

// The UI string catalogue carried inside the program.
class Languages {
public:
    Languages() = delete;
    static std::string_view const Language;

    // Builds the string tables of the supported languages from a catalogue text (adding "en" to the
    // supported set first). Tables of skipped languages keep what an earlier load put there.
    // Returns false when the text is not well-formed.
    static bool LoadTables(std::string_view catalogueText);
};

}
