#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <unicode/brkiter.h>

namespace platform::text {

// Line break opportunities by ICU's rules, which break Thai, Lao, Khmer and CJK text without
// spaces. Each locale's iterator is made once and reused: the first Thai one costs milliseconds.
class LineBreaker {
public:
    static LineBreaker& forLocale(std::string const& locale);
    ~LineBreaker();

    // Offsets at which a line may end, ascending, always ending with text.size().
    std::vector<size_t> opportunities(std::u16string const& text);
    // Offsets between user-perceived characters, for cutting a word longer than a line.
    std::vector<size_t> graphemes(std::u16string const& text);

private:
    explicit LineBreaker(std::string const& locale);

    std::unique_ptr<icu::BreakIterator> m_lines;
    std::unique_ptr<icu::BreakIterator> m_chars;
};

}
