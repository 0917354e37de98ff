/*
 * Finds where UTF-16 text may be cut, as offsets counted in code units. One object per locale
 * string holds two ICU iterators, and each query hands its own one to collect, which points it at
 * the text and walks it to the end. A query therefore changes shared state, so calls on the same
 * object must not overlap.
 */
#include "platform/text/LineBreaker.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <map>

namespace platform::text {

namespace {

std::vector<size_t> collect(icu::BreakIterator* it, std::u16string const& text)
{
    std::vector<size_t> out;
    if (text.empty())
        return out;
    if (!it) {
        out.push_back(text.size());
        return out;
    }
    // The iterator reads the caller's text in place; it is given new text before every use.
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUChars(nullptr, reinterpret_cast<UChar const*>(text.data()), static_cast<int64_t>(text.size()), &status);
    it->setText(ut, status);
    // setText keeps its own shallow clone, so this handle can go; the characters must outlive the
    // walk.
    utext_close(ut);
    if (U_FAILURE(status)) {
        out.push_back(text.size());
        return out;
    }
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next()) {
        if (p > 0)
            out.push_back(static_cast<size_t>(p));
    }
    // Callers can rely on the last offset being the text's end.
    if (out.empty() || out.back() != text.size())
        out.push_back(text.size());
    return out;
}

}

LineBreaker& LineBreaker::forLocale(std::string const& locale)
{
    static std::map<std::string, std::unique_ptr<LineBreaker>> cache;
    auto& slot = cache[locale];
    // Entries are never removed and map nodes don't move, so returned references stay valid.
    if (!slot)
        slot.reset(new LineBreaker(locale));
    return *slot;
}

LineBreaker::LineBreaker(std::string const& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc(locale.c_str());
    m_lines.reset(icu::BreakIterator::createLineInstance(loc, status));
    if (U_FAILURE(status))
        m_lines.reset();
    // ICU calls do nothing when handed a failed status, so without this reset a missing line
    // iterator would cost the character one too.
    status = U_ZERO_ERROR;
    m_chars.reset(icu::BreakIterator::createCharacterInstance(loc, status));
    if (U_FAILURE(status))
        m_chars.reset();
}

LineBreaker::~LineBreaker() = default;

std::vector<size_t> LineBreaker::opportunities(std::u16string const& text)
{
    return collect(m_lines.get(), text);
}

std::vector<size_t> LineBreaker::graphemes(std::u16string const& text)
{
    return collect(m_chars.get(), text);
}

}
