#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

// A convex polygon, in the picture's own pixels, around every pixel of it that is not fully
// see-through, with a pixel to spare on each side so that a filtered read outside it never
// reaches one. A picture drawn as this polygon instead of its whole rectangle looks the same
// and costs only the fill inside. Empty when the polygon would save too little to be worth
// the extra corners: most of the picture has colour, or none of it has.
// `alpha` points at the first alpha byte of an 8-bit-per-channel picture whose pixels are
// `stride` bytes apart and rows `pitch` bytes.
std::vector<Point> outlineOf(uint8_t const* alpha, int width, int height, int stride, int pitch);

// Outlines have at most this many corners.
constexpr size_t MostOutlineCorners = 8;
// An outline leaves out at least the rest of the picture, or there is none.
constexpr double MostOutlineShare = 0.85;

}
