/*
 * Serves pixel buffers from two sources: where mmap is available, blocks of 1 MiB (1 << 20 bytes)
 * or more get a mapping of their own, and the rest come from operator new.
 */
#include "platform/Image.h"

#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define TALVANI_PIXELS_MMAP 1
#endif

namespace platform {

namespace {

// Below this the general heap serves well: text rasters and small artwork.
constexpr std::size_t OwnMappingFrom = 1 << 20;

}

void* allocatePixels(std::size_t bytes)
{
#ifdef TALVANI_PIXELS_MMAP
    if (bytes >= OwnMappingFrom) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return p;
    }
#endif
    return ::operator new(bytes);
}

// The size must be the one given to allocatePixels(), because it alone decides whether the block
// goes to munmap or to operator delete.
void freePixels(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
#ifdef TALVANI_PIXELS_MMAP
    if (bytes >= OwnMappingFrom) {
        munmap(p, bytes);
        return;
    }
#endif
    ::operator delete(p);
}

}
