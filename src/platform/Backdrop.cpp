/*
 * Fits a backdrop to the stage in two steps: Compute works out the rectangles in stage units, and
 * Apply moves the clip and its two bands to match. The bands are children of the scaled clip, so
 * their stage rectangles have to be converted back into its coordinates.
 */
#include "platform/Backdrop.h"

#include "platform/Clip.h"

#include <algorithm>

namespace platform {

BackdropFit BackdropFit::Compute(double drawnWidth, double drawnHeight, double stageWidth, double stageHeight)
{
    BackdropFit fit;
    if (drawnWidth <= 0 || drawnHeight <= 0)
        return fit;
    double const cover = std::max(stageWidth / drawnWidth, stageHeight / drawnHeight);
    double const acrossWidth = stageWidth / drawnWidth;
    bool const widthCut = cover > acrossWidth;
    // A 1000 x 500 picture on a 600 x 600 stage needs scale 1.2 to cover, leaving 600 / 1200 = 0.5
    // of its width visible. That is below 0.8, so it is scaled by 0.6 to 600 x 300 at y 150, with
    // a 150 high band above and below.
    bool const bands = widthCut && stageWidth / (drawnWidth * cover) < LeastVisibleShare;
    double const scale = bands ? acrossWidth : cover;
    double const w = drawnWidth * scale;
    double const h = drawnHeight * scale;
    fit.picture = { (stageWidth - w) / 2, (stageHeight - h) / 2, w, h };
    if (bands) {
        fit.above = { 0, 0, stageWidth, fit.picture.y };
        fit.below = { 0, fit.picture.bottom(), stageWidth, stageHeight - fit.picture.bottom() };
    }
    return fit;
}

void BackdropFit::Apply(Clip& backdrop, double stageWidth, double stageHeight)
{
    auto top = backdrop.timelineChild("BandTop");
    auto bottom = backdrop.timelineChild("BandBottom");
    Rect const drawn = backdrop.contentBounds();
    BackdropFit const fit = Compute(drawn.width, drawn.height, stageWidth, stageHeight);
    // A clip with nothing drawn gives an empty fit and keeps its scale and position.
    if (fit.picture.empty())
        return;
    double const scale = fit.picture.width / drawn.width;
    double const x0 = fit.picture.x - drawn.x * scale;
    double const y0 = fit.picture.y - drawn.y * scale;
    backdrop.setScale(scale);
    backdrop.setPosition(x0, y0);
    auto stretch = [&](DisplayObjectPtr const& band, Rect const& onStage) {
        if (!band)
            return;
        band->setVisible(!onStage.empty());
        if (onStage.empty())
            return;
        // One pixel reaches under the picture, so no seam shows between them.
        Rect const r = { onStage.x, onStage.y - (onStage.y > 0 ? 1 : 0), onStage.width, onStage.height + 1 };
        // Undoes the clip's own offset and scale: with y0 150 and scale 0.6, stage y 0 becomes
        // -250 inside the clip.
        band->setPosition((r.x - x0) / scale, (r.y - y0) / scale);
        band->setWidth(r.width / scale);
        band->setHeight(r.height / scale);
    };
    stretch(top, fit.above);
    stretch(bottom, fit.below);
}

}
