#include "l10n/ElementScanner.h"

namespace talvani {

namespace {

bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// Steps past what starts at `at` when it is no element: a comment, an instruction, a CDATA
// section or a declaration. Returns the offset after it, or npos when it never ends.
size_t skipSpecial(std::string_view s, size_t at)
{
    auto past = [&](std::string_view end) {
        size_t e = s.find(end, at);
        return e == std::string_view::npos ? std::string_view::npos : e + end.size();
    };
    if (s.substr(at).starts_with("<!--"))
        return past("-->");
    if (s.substr(at).starts_with("<![CDATA["))
        return past("]]>");
    if (s.substr(at).starts_with("<?"))
        return past("?>");
    return past(">");
}

// The end of the tag that starts at `at` (past its ">"), minding quoted attribute values;
// `selfClosing` tells whether it was "/>". npos when the tag never ends.
size_t tagEnd(std::string_view s, size_t at, bool& selfClosing)
{
    char quote = 0;
    for (size_t i = at + 1; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = s[i - 1] == '/';
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}

size_t ElementScanner::startTag()
{
    std::string_view s = m_rest;
    size_t at = 0;
    for (;;) {
        at = s.find('<', at);
        if (at == std::string_view::npos || at + 1 >= s.size()) {
            m_failed = m_failed || at != std::string_view::npos;
            m_rest = {};
            return std::string_view::npos;
        }
        char c = s[at + 1];
        if (c == '!' || c == '?') {
            at = skipSpecial(s, at);
            if (at == std::string_view::npos) {
                m_failed = true;
                m_rest = {};
                return std::string_view::npos;
            }
            continue;
        }
        // An end tag at this level is the parent's: its content is over.
        if (c == '/') {
            m_rest = {};
            return std::string_view::npos;
        }
        m_rest = s.substr(at);
        return 0;
    }
}

std::string_view ElementScanner::peekName()
{
    if (startTag() == std::string_view::npos)
        return {};
    size_t nameEnd = 1;
    while (nameEnd < m_rest.size() && !isNameEnd(m_rest[nameEnd]))
        ++nameEnd;
    return m_rest.substr(1, nameEnd - 1);
}

std::optional<ElementScanner::Element> ElementScanner::enter()
{
    std::string_view name = peekName();
    if (name.empty()) {
        m_failed = m_failed || !m_rest.empty();
        m_rest = {};
        return std::nullopt;
    }
    bool selfClosing = false;
    size_t open = tagEnd(m_rest, 0, selfClosing);
    if (open == std::string_view::npos) {
        m_failed = true;
        m_rest = {};
        return std::nullopt;
    }
    Element element { name, m_rest, selfClosing ? std::string_view {} : m_rest.substr(open) };
    m_rest = {};
    return element;
}

std::optional<ElementScanner::Element> ElementScanner::next()
{
    auto fail = [&] {
        m_failed = true;
        m_rest = {};
        return std::nullopt;
    };
    if (startTag() == std::string_view::npos)
        return std::nullopt;
    std::string_view s = m_rest;
    size_t at = 0;
    size_t nameEnd = at + 1;
    while (nameEnd < s.size() && !isNameEnd(s[nameEnd]))
        ++nameEnd;
    if (nameEnd == at + 1)
        return fail();
    bool selfClosing = false;
    size_t open = tagEnd(s, at, selfClosing);
    if (open == std::string_view::npos)
        return fail();
    Element element { s.substr(at + 1, nameEnd - at - 1), {}, {} };
    if (selfClosing) {
        element.text = s.substr(at, open - at);
        m_rest = s.substr(open);
        return element;
    }
    // The matching end tag. A "<" stands only at the start of markup, so the scan hops from
    // one to the next and looks closer only at tags of the same name, the only ones that
    // could close this element early.
    int depth = 1;
    size_t i = open;
    while (depth > 0) {
        i = s.find('<', i);
        if (i == std::string_view::npos || i + 1 >= s.size())
            return fail();
        char c = s[i + 1];
        if (c == '!' || c == '?') {
            i = skipSpecial(s, i);
            if (i == std::string_view::npos)
                return fail();
            continue;
        }
        bool closing = c == '/';
        size_t nameStart = i + (closing ? 2 : 1);
        bool sameName = s.substr(nameStart).starts_with(element.name) && nameStart + element.name.size() < s.size()
            && isNameEnd(s[nameStart + element.name.size()]);
        if (!sameName) {
            ++i;
            continue;
        }
        size_t start = i;
        bool innerSelfClosing = false;
        i = tagEnd(s, i, innerSelfClosing);
        if (i == std::string_view::npos)
            return fail();
        if (closing) {
            if (--depth == 0) {
                element.content = s.substr(open, start - open);
                element.text = s.substr(at, i - at);
            }
        } else if (!innerSelfClosing) {
            ++depth;
        }
    }
    m_rest = s.substr(i);
    return element;
}

}
