/*
 * Uses ICU to convert UTF-8 to UTF-16 and to find the words in the result by the rules of a
 * language.
 */
#include "platform/speech/SpeechWords.h"

#include "platform/text/IcuLocale.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace platform::speech {

std::vector<std::pair<size_t, size_t>> WordsOf(std::u16string const& text, std::string const& language)
{
    std::vector<std::pair<size_t, size_t>> words;
    std::string const locale = text::IcuLocale(language);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale(locale.c_str()), status));
    // Failure gives an empty list, the same as a text without words.
    if (U_FAILURE(status) || !it)
        return words;
    // This refers to the text's own buffer without copying it, so text must stay unchanged while
    // the iterator is used.
    icu::UnicodeString const u(false, reinterpret_cast<UChar const*>(text.data()), static_cast<int32_t>(text.size()));
    it->setText(u);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        // The status describes the stretch that ends at this boundary: "Hi, you" yields 0 to 2 and
        // 4 to 7, skipping the comma and the space.
        if (it->getRuleStatus() != UBRK_WORD_NONE)
            words.emplace_back(static_cast<size_t>(start), static_cast<size_t>(end));
    }
    return words;
}

std::u16string Utf16(std::string const& utf8)
{
    auto const u = icu::UnicodeString::fromUTF8(utf8);
    return std::u16string(reinterpret_cast<char16_t const*>(u.getBuffer()), static_cast<size_t>(u.length()));
}

}
