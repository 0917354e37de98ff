#pragma once

#include "platform/text/FontSet.h"

#include <string>
#include <vector>

namespace platform::text {

// A stretch of the text set in bold, italic or both; the rest is regular.
struct StyleRun {
    size_t start;
    size_t end;
    FontStyle style;
    bool operator==(StyleRun const&) const = default;
};

struct StyledText {
    std::u16string text;
    std::vector<StyleRun> runs;
};

// The HTML subset of the content: character references, <br>, <b>, <i>. Anything else that looks
// like a tag is dropped, so markup never reaches the screen, however broken it is.
class HtmlParser {
public:
    static StyledText parse(std::string const& html);
    // Plain text with its line ends made uniform; invalid UTF-8 becomes U+FFFD.
    static std::u16string plain(std::string const& utf8);
    static std::string toUtf8(std::u16string const& text);
};

}
