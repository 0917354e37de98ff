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
    // The next child element; nothing once the content is over (at its end, or at the end
    // tag of the element it belongs to), and nothing with `failed` set when the text is not
    // well-formed enough to tell.
    std::optional<Element> next();
    // The name of the next child element, which stays next; empty when there is none.
    std::string_view peekName();
    // Goes into the next child element instead of over it: the result holds its name, and as
    // its content everything after its start tag, for a scanner of its own, which ends at the
    // child's end tag. This scanner is done then. Saves finding where the child ends.
    std::optional<Element> enter();
    bool failed() const { return m_failed; }

private:
    // Steps over what comes before the next start tag; its offset in m_rest, or npos.
    size_t startTag();

    std::string_view m_rest;
    bool m_failed = false;
};

}
