/*
 * Cuts the input at its NUL bytes into at most the requested number of parts.
 */
#include "support/FuzzInput.h"

namespace fuzzing {

FuzzInput::FuzzInput(uint8_t const* data, size_t size, size_t parts)
    : m_parts(parts)
{
    std::string text(reinterpret_cast<char const*>(data), size);
    size_t start = 0;
    for (size_t i = 0; i < parts; ++i) {
        // Equality goes on: "a" plus one NUL, asked for two parts, counts the second as present
        // but empty.
        if (start > text.size())
            break;
        ++m_present;
        size_t end = i + 1 == parts ? std::string::npos : text.find('\0', start);
        if (end == std::string::npos) {
            m_parts[i] = text.substr(start);
            break;
        }
        m_parts[i] = text.substr(start, end - start);
        start = end + 1;
    }
}

}
