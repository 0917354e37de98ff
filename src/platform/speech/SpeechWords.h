#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform::speech {

// The words of a text by ICU's word rules (dictionary-based for Thai, Lao, Khmer, Chinese and
// Japanese), as [start, end) in UTF-16 units; spaces and punctuation are not words.
std::vector<std::pair<size_t, size_t>> WordsOf(std::u16string const& text, std::string const& language);
// The text as UTF-16, the units every word range counts in.
std::u16string Utf16(std::string const& utf8);

}
