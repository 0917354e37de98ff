#include "reader/ReaderLayout.h"

#include <algorithm>
#include <cmath>

namespace talvani {

namespace {

// The font size the step must reach at least: the smallest step gets the minimum, each larger
// step grows by StepGrowth from there.
double stepFloor(ReaderLayout::Input const& in)
{
    int const below = ReaderLayout::StepCount - std::clamp(in.step, 1, ReaderLayout::StepCount);
    return in.smallestFont * std::pow(ReaderLayout::StepGrowth, below);
}

// Room above the arrows for a few lines of the largest text decides whether portrait pays off.
bool portraitFits(ReaderLayout::Input const& in, double textTop, double textBottom)
{
    if (in.stageHeight <= in.stageWidth)
        return false;
    double const largest = in.smallestFont * std::pow(ReaderLayout::StepGrowth, ReaderLayout::StepCount - 1);
    return textBottom - textTop >= 3 * largest;
}

void placeButtons(ReaderLayout& out, ReaderLayout::Input const& in)
{
    double const W = in.stageWidth;
    double const H = in.stageHeight;
    double const B = in.buttonSize;
    double const G = in.buttonGap;
    // The size buttons keep their drawn 0.6 B unless that is too small for a finger; the gap
    // between them stays 1.8 G as drawn.
    double const s = std::max(0.6 * B, in.touchTarget);
    out.back = { 0, 0, B, B };
    out.larger = { W - s - 0.2 * G, 0, s, s };
    out.smaller = { out.larger.x - 1.8 * G - s, 0, s, s };
    if (out.orientation == ReaderOrientation::Portrait) {
        double const y = H - B - G;
        out.previous = { G, y, B, B };
        out.next = { W - B - G, y, B, B };
    } else {
        out.previous = { 0, H / 2 - B / 2, B, B };
        out.next = { W - B, H / 2 - B / 2, B, B };
    }
}

}

double ReaderLayout::fontPixels() const
{
    return m_designFont * lineScale * clipScale;
}

PictureFit ReaderLayout::picture(PictureFit::Input in) const
{
    if (orientation == ReaderOrientation::Portrait) {
        PictureFit whole;
        whole.width = in.stageWidth;
        whole.height = in.stageWidth * in.ratio;
        return whole;
    }
    in.panelHeight = panel.height;
    return PictureFit::Compute(in);
}

ReaderLayout ReaderLayout::Compute(Input const& in)
{
    double const W = in.stageWidth;
    double const H = in.stageHeight;
    Design const& d = in.design;

    ReaderLayout out;
    out.m_designFont = d.fontSize;
    out.clipScale = d.width > 0 ? W / d.width : 1;
    double const floor = stepFloor(in);
    double const drawnFont = d.fontSize * out.clipScale;

    double const pictureBottom = W * in.pictureRatio;
    double const arrowRow = in.buttonSize + 2 * in.buttonGap;
    double const textTop = pictureBottom + in.buttonGap;
    double const textBottom = H - arrowRow;
    out.orientation = portraitFits(in, textTop, textBottom) ? ReaderOrientation::Portrait : ReaderOrientation::Landscape;

    if (out.orientation == ReaderOrientation::Portrait) {
        out.panel = { 0, pictureBottom, W, H - pictureBottom };
        out.artWidth = d.width;
        out.artHeight = out.panel.height / out.clipScale;
        out.lineScale = drawnFont > 0 ? floor / drawnFont : 1;
        double const areaHeight = (textBottom - textTop) / out.clipScale;
        out.lineX = 0;
        out.lineY = (textTop - pictureBottom) / out.clipScale;
        out.lineBoxWidth = d.width / out.lineScale;
        out.lineBoxHeight = areaHeight / out.lineScale;
    } else {
        // Drawn sizes that already reach the floor stay exactly as drawn.
        out.lineScale = drawnFont > 0 && drawnFont < floor ? floor / drawnFont : 1;
        out.artWidth = d.width;
        out.artHeight = d.height * out.lineScale;
        out.lineBoxWidth = d.width / out.lineScale;
        out.lineBoxHeight = d.height;
        double const panelHeight = out.artHeight * out.clipScale;
        out.panel = { 0, H - panelHeight, W, panelHeight };
    }
    placeButtons(out, in);
    return out;
}

}
