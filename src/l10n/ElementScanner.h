#pragma once

#include <optional>
#include <string_view>

namespace talvani {

// Walks the child elements of one element of an XML text without building a document: it only
// finds where each child begins and ends, so that just the wanted ones need a real parse.
// Comments, processing instructions, CDATA sections and quoted attribute values are stepped
// over; a text that ends before an element closes makes `next` fail.
class ElementScanner {
public:
    struct Element {
        std::string_view name;
        // From its "<" to past its end tag (or its "/>").
        std::string_view text;
        // Between its start tag and its end tag; empty for "<x/>".
        std::string_view content;
    };
    explicit ElementScanner(std::string_view content)
        : m_rest(content)
    {
    }
    // The next child element; nothing once the content is over, and nothing with `failed` set
    // when the text is not well-formed enough to tell.
    std::optional<Element> next();
    bool failed() const { return m_failed; }

private:
    std::string_view m_rest;
    bool m_failed = false;
};

}
