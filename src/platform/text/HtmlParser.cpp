/*
 * Turns UTF-8 markup into UTF-16 text plus style runs, and converts plain text both ways. parse()
 * scans the bytes once and holds back literal text until it meets a reference or a tag; then
 * decode() copies that stretch out, append() adds a referenced character, and a tag may change the
 * bold or italic depth. Run offsets count UTF-16 units of the output, so the pending stretch must
 * be decoded before a run is closed.
 */
#include "platform/text/HtmlParser.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace platform::text {

namespace {

// Names are matched with their case, so "&AMP;" stays as typed.
const std::map<std::string, char32_t, std::less<>> kNamed = {
    { "amp", U'&' },
    { "lt", U'<' },
    { "gt", U'>' },
    { "quot", U'"' },
    { "apos", U'\'' },
    { "nbsp", 0xA0 },
    { "shy", 0xAD },
    { "copy", 0xA9 },
    { "reg", 0xAE },
    { "trade", 0x2122 },
    { "hellip", 0x2026 },
    { "mdash", 0x2014 },
    { "ndash", 0x2013 },
    { "lsquo", 0x2018 },
    { "rsquo", 0x2019 },
    { "sbquo", 0x201A },
    { "ldquo", 0x201C },
    { "rdquo", 0x201D },
    { "bdquo", 0x201E },
    { "laquo", 0xAB },
    { "raquo", 0xBB },
    { "euro", 0x20AC },
    { "bull", 0x2022 },
    { "middot", 0xB7 },
    { "deg", 0xB0 },
    { "times", 0xD7 },
    { "divide", 0xF7 },
    { "iexcl", 0xA1 },
    { "iquest", 0xBF },
    { "zwnj", 0x200C },
    { "zwj", 0x200D },
    { "lrm", 0x200E },
    { "rlm", 0x200F },
};

// Writes one UTF-16 unit up to U+FFFF and a surrogate pair above: U+1F600 becomes D83D DE00. NUL
// is replaced as well.
void append(std::u16string& out, char32_t c)
{
    // Surrogates and values beyond Unicode cannot be drawn; show the replacement character.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c <= 0xFFFF) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    out.push_back(static_cast<char16_t>(U16_LEAD(c)));
    out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
}

// Decodes UTF-8 from [i, end) into out, making every kind of line end a single '\n'.
void decode(std::string const& s, size_t begin, size_t end, std::u16string& out)
{
    int32_t i = static_cast<int32_t>(begin);
    int32_t length = static_cast<int32_t>(end);
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<uint8_t const*>(s.data()), i, length, c);
        if (c < 0) {
            append(out, 0xFFFD);
            continue;
        }
        if (c == '\r') {
            // CR LF counts as one line end. The bound keeps the look-ahead inside this stretch.
            if (i < length && s[i] == '\n')
                ++i;
            c = '\n';
        }
        append(out, static_cast<char32_t>(c));
    }
}

// Reads a character reference at s[i] == '&'; returns the length consumed, 0 when it is none.
size_t reference(std::string const& s, size_t i, char32_t& value)
{
    size_t semi = s.find(';', i + 1);
    // At most 11 characters may stand between the ampersand and the semicolon, so a distant
    // semicolon in ordinary text does not make a reference.
    if (semi == std::string::npos || semi - i > 12)
        return 0;
    std::string_view body(s.data() + i + 1, semi - i - 1);
    if (body.empty())
        return 0;
    if (body[0] == '#') {
        bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        std::string_view digits = body.substr(hex ? 2 : 1);
        // Eight digits at most keep v far below the 64-bit limit. "&#x41;" has the digits 41,
        // giving 4 * 16 + 1 = 65, and 6 bytes are consumed.
        if (digits.empty() || digits.size() > 8)
            return 0;
        uint64_t v = 0;
        for (char d : digits) {
            int n = -1;
            if (d >= '0' && d <= '9')
                n = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                n = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                n = d - 'A' + 10;
            if (n < 0)
                return 0;
            v = v * (hex ? 16 : 10) + static_cast<uint64_t>(n);
        }
        value = v > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(v);
        return semi - i + 1;
    }
    auto it = kNamed.find(body);
    if (it == kNamed.end())
        return 0;
    value = it->second;
    return semi - i + 1;
}

// A '<' before a space, a digit or the end of the text is a plain character, so "a < b" and "x <3"
// are kept.
bool startsTag(std::string const& s, size_t i)
{
    if (i + 1 >= s.size())
        return false;
    unsigned char next = static_cast<unsigned char>(s[i + 1]);
    return std::isalpha(next) || next == '/' || next == '!' || next == '?';
}

// Lower-cases the leading letters and digits and stops at anything else: "BR/" gives "br", "b
// class=x" gives "b", and "!--" gives an empty name, which parse() drops like an unknown tag.
std::string tagName(std::string_view tag, bool& closing)
{
    size_t p = 0;
    closing = false;
    if (p < tag.size() && tag[p] == '/') {
        closing = true;
        ++p;
    }
    std::string name;
    while (p < tag.size() && std::isalnum(static_cast<unsigned char>(tag[p])))
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(tag[p++]))));
    return name;
}

}

StyledText HtmlParser::parse(std::string const& html)
{
    StyledText out;
    // Depths rather than flags: when a bold tag is nested in another, the text after the inner
    // close is still bold.
    int bold = 0;
    int italic = 0;
    size_t runStart = 0;
    auto currentStyle = [&] { return static_cast<FontStyle>((bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0)); };
    auto closeRun = [&] {
        FontStyle style = currentStyle();
        if (style != FontStyle::Regular && out.text.size() > runStart)
            out.runs.push_back({ runStart, out.text.size(), style });
        runStart = out.text.size();
    };

    size_t i = 0;
    size_t textStart = 0;
    while (i < html.size()) {
        // Comparing bytes is enough, since '&' and '<' cannot occur inside a multi-byte UTF-8
        // sequence.
        char c = html[i];
        if (c == '&') {
            char32_t value = 0;
            size_t used = reference(html, i, value);
            if (used == 0) {
                ++i;
                continue;
            }
            decode(html, textStart, i, out.text);
            append(out.text, value);
            i += used;
            textStart = i;
            continue;
        }
        if (c != '<' || !startsTag(html, i)) {
            ++i;
            continue;
        }
        decode(html, textStart, i, out.text);
        // A tag ends at '>'; a broken one ends where the next tag starts, or with the text.
        size_t end = i + 1;
        while (end < html.size() && html[end] != '>' && html[end] != '<')
            ++end;
        bool closing = false;
        std::string name = tagName(std::string_view(html).substr(i + 1, end - i - 1), closing);
        if (name == "br") {
            append(out.text, U'\n');
        } else if (name == "b" || name == "strong" || name == "i" || name == "em") {
            // The run must end before the depth changes, because closeRun() takes its style from
            // the current depths. For "abc" with a bold b, the closing tag records { 1, 2, Bold }.
            closeRun();
            int& depth = (name == "b" || name == "strong") ? bold : italic;
            // A stray closing tag stays at 0 and cannot cancel a later opening one.
            depth = closing ? std::max(0, depth - 1) : depth + 1;
        }
        // Scanning goes on behind a '>', but stays on a '<' so that the next tag is still read.
        i = (end < html.size() && html[end] == '>') ? end + 1 : end;
        textStart = i;
    }
    decode(html, textStart, html.size(), out.text);
    // Ends a run whose tag was not closed; its style reaches to the end of the text.
    closeRun();
    for (auto& run : out.runs)
        run.end = std::min(run.end, out.text.size());
    std::erase_if(out.runs, [](StyleRun const& r) { return r.start >= r.end; });
    return out;
}

std::u16string HtmlParser::plain(std::string const& utf8)
{
    std::u16string out;
    decode(utf8, 0, utf8.size(), out);
    return out;
}

std::string HtmlParser::toUtf8(std::u16string const& text)
{
    std::string out;
    out.reserve(text.size());
    int32_t i = 0;
    int32_t length = static_cast<int32_t>(text.size());
    while (i < length) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, length, c);
        // U16_NEXT returns an unpaired surrogate as it is, and U8_APPEND_UNSAFE would encode it
        // into invalid UTF-8.
        if (U_IS_SURROGATE(c))
            c = 0xFFFD;
        uint8_t buf[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, c);
        out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    }
    return out;
}

}
