/*
 * Escapes text for use as a single URL component: reserved characters such as '/' and '&' are
 * encoded too, so a whole URL must not go through it.
 */
#include "platform/Http.h"

namespace platform {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

}

std::string percentEncode(std::string_view value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Unsigned, so that 0xC3 splits into 12 and 3 and gives %C3; a negative char would index
        // outside the table.
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 0x0F];
    }
    return out;
}

}
