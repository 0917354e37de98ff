#pragma once

#include "platform/Geometry.h"
#include "reader/PictureFit.h"

namespace talvani {

enum class ReaderOrientation { Landscape, Portrait };

// Where the reader's panel, page text and buttons go for one text size step.
//
// Landscape keeps the drawn layouts: the panel fills the stage width on the bottom edge and the
// picture is fitted and cropped above it. Only a step whose text would come out smaller than the
// physical minimum is enlarged, and then the smaller steps stay smaller than the larger ones.
// Portrait (a stage taller than wide, with room for text below the picture) shows the whole
// picture across the width at the top and gives the rest of the height to the text, with the page
// arrows in the thumbs' reach along the bottom edge.
struct ReaderLayout {
    // One text size step as drawn in the artwork.
    struct Design {
        double width = 1015;
        double height = 75.55;
        double fontSize = 28;
    };

    struct Input {
        double stageWidth = 0;
        double stageHeight = 0;
        double buttonSize = 0;
        double buttonGap = 0;
        // The smallest on-screen size of a touch target and of the page text's font, in pixels.
        double touchTarget = 0;
        double smallestFont = 0;
        // 1 = largest text … 6 = smallest.
        int step = 4;
        Design design;
        // Height ÷ width of the book's pictures.
        double pictureRatio = 0.75;
    };

    ReaderOrientation orientation = ReaderOrientation::Landscape;
    // The panel on the stage; its top is where the picture's free height ends.
    platform::Rect panel;
    // The panel clip's uniform scale, and the size its artwork takes in the clip's own units.
    double clipScale = 1;
    double artWidth = 0;
    double artHeight = 0;
    // The page text box inside the clip: its place, its uniform scale and its box in its own units.
    double lineX = 0;
    double lineY = 0;
    double lineScale = 1;
    double lineBoxWidth = 0;
    double lineBoxHeight = 0;
    // The buttons on the stage.
    platform::Rect back;
    platform::Rect previous;
    platform::Rect next;
    platform::Rect smaller;
    platform::Rect larger;

    // The font size, in stage pixels, that the page text has at the step's design size.
    double fontPixels() const;

    // The picture's box on the stage for a page with that fit input (the panel height is taken
    // from this layout).
    PictureFit picture(PictureFit::Input in) const;

    static ReaderLayout Compute(Input const& in);

    static constexpr int StepCount = 6;
    // Each larger step's text is at least this much larger than the next smaller one's where
    // the drawn sizes would fall under the minimum.
    static constexpr double StepGrowth = 1.15;
    // The step a book opens with on a portrait stage.
    static constexpr int PortraitFirstStep = 4;

private:
    double m_designFont = 0;
};

}
