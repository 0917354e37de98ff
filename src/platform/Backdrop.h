#pragma once

#include "platform/Geometry.h"

namespace platform {

class Clip;

// Where a full-stage picture goes. It is scaled uniformly, never stretched: it covers the stage
// and its edges are cut off when most of it stays visible; on a stage much taller than the
// picture it spans the width and the bands above and below take its top and bottom colours.
struct BackdropFit {
    Rect picture;
    // Stage rectangles left for the bands; empty when the picture covers the stage.
    Rect above;
    Rect below;

    static BackdropFit Compute(double drawnWidth, double drawnHeight, double stageWidth, double stageHeight);
    // Places a clip drawn for that purpose: its picture fills its bounds, and its rectangles
    // "BandTop" and "BandBottom", drawn inside the picture in its top and bottom colours, are
    // stretched over the bands.
    static void Apply(Clip& backdrop, double stageWidth, double stageHeight);

    // The least share of the picture's width that cover-cropping must leave visible.
    static constexpr double LeastVisibleShare = 0.8;
};

}
