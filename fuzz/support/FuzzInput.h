#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

// A fuzz input that feeds several readers: its parts are separated by NUL bytes, so seed files
// stay readable. Missing parts are empty; the last part takes the rest of the input.
class FuzzInput {
public:
    FuzzInput(uint8_t const* data, size_t size, size_t parts);
    std::string const& part(size_t index) const { return m_parts.at(index); }
    // Whether the input had that part at all, so "absent" and "empty" both get fuzzed.
    bool has(size_t index) const { return index < m_present; }

private:
    std::vector<std::string> m_parts;
    size_t m_present = 0;
};

}
