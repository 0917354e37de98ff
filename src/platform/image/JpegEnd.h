#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Whether the JPEG's marker chain, followed from its start, reaches the end-of-image marker:
// a file cut short never does, even when a thumbnail inside it carries one of its own.
bool reachesEndOfImage(std::span<uint8_t const> bytes);

}
