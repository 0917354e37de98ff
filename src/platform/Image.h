#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Leaves new elements uninitialised: a decoder writes every pixel, so zero-filling megabytes
// first only costs time.
template<class T>
struct UninitialisedAllocator : std::allocator<T> {
    using value_type = T;
    template<class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template<class U>
    UninitialisedAllocator(UninitialisedAllocator<U> const&) noexcept
    {
    }
    template<class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template<class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// Decoded pixels, RGBA8 straight alpha, rows top to bottom without padding.
struct Image {
    int width = 0;
    int height = 0;
    // The size of the encoded picture; larger than width × height when it was decoded scaled down.
    int sourceWidth = 0;
    int sourceHeight = 0;
    PixelBuffer rgba;
    // Every pixel fully opaque, as a decoded photograph is: drawn without blending.
    bool opaque = false;
};

using ImagePtr = std::shared_ptr<Image const>;

}
