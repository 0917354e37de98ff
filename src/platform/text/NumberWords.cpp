/*
 * Turns whole numbers into words and back, and picks a list separator. Both directions build a
 * fresh ICU formatter through spellOut, which turns away languages without rules of their own, so
 * they refuse the same languages. Nothing is kept between calls.
 */
#include "platform/text/NumberWords.h"

#include "platform/text/IcuLocale.h"

#include <unicode/locid.h>
#include <unicode/rbnf.h>

#include <memory>

namespace platform::text {

namespace {

// Cuts at the first underscore, so "pt_BR" gives "pt"; without one, find returns npos and the
// whole string stays.
std::string languageOf(std::string const& locale)
{
    return locale.substr(0, locale.find('_'));
}

std::unique_ptr<icu::RuleBasedNumberFormat> spellOut(std::string_view language)
{
    std::string const locale = IcuLocale(language);
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale(locale.c_str()), status);
    if (U_FAILURE(status))
        return nullptr;
    // Without rules of its own, ICU falls back to a parent or the root locale's language.
    std::string const actual = format->getLocale(ULOC_ACTUAL_LOCALE, status).getName();
    // Comparing languages alone accepts a region served by its parent, such as "pt_BR" by "pt".
    if (U_FAILURE(status) || languageOf(actual) != languageOf(locale))
        return nullptr;
    return format;
}

}

std::optional<std::string> NumberWords::spell(long value, std::string_view language)
{
    auto format = spellOut(language);
    if (!format)
        return std::nullopt;
    icu::UnicodeString words;
    format->format(static_cast<int64_t>(value), words);
    std::string out;
    words.toUTF8String(out);
    return out;
}

std::optional<long> NumberWords::read(std::string_view words, std::string_view language)
{
    auto format = spellOut(language);
    if (!format)
        return std::nullopt;
    auto const text = icu::UnicodeString::fromUTF8(icu::StringPiece(words.data(), static_cast<int32_t>(words.size())));
    // Empty text would pass the length check below, with 0 equal to 0.
    if (text.isEmpty())
        return std::nullopt;
    icu::Formattable number;
    icu::ParsePosition position(0);
    format->parse(text, number, position);
    // A failed parse leaves the position at 0 and a partial one stops early, so this rejects both.
    if (position.getIndex() != text.length())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // getLong covers 32 bits and reports an error beyond them, so three billion reads as nothing.
    long const value = number.getLong(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return value;
}

std::string NumberWords::listSeparator(std::string_view language)
{
    if (language == "ja" || language == "zh-cn" || language == "zh-tw")
        return "、";
    if (language == "ar" || language == "fa" || language == "ur")
        return "، ";
    return ", ";
}

}
