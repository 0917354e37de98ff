#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// Numbers written out in words by ICU's rule-based spell-out, for an app language code
// ("iw", "zh-cn", "tl", …).
class NumberWords {
public:
    // The words of `value` in the language, or nothing when ICU has no spell-out rules of the
    // language's own (it would otherwise answer in a neighbouring language).
    static std::optional<std::string> spell(long value, std::string_view language);
    // Reads words written by spell() back to their number; nothing when they are not a number.
    static std::optional<long> read(std::string_view words, std::string_view language);
    // What separates the items of a short list in the language: ", ", "、" or "، ".
    static std::string listSeparator(std::string_view language);
};

}
