#pragma once

namespace platform {

// The uniform scale of a panel centred on the stage. It starts from the share of the stage
// height that the panel is drawn for, grows until its smallest button reaches a fingertip, and
// shrinks until the whole panel lies inside the stage with a margin on every side; a stage too
// small for both keeps the panel inside.
struct PanelFit {
    double drawnWidth = 0;
    double drawnHeight = 0;
    double heightShare = 0.5;
    // The short side of the panel's smallest button as drawn, 0 for a panel without buttons.
    double smallestButton = 0;
    double touchTarget = 0;
    double margin = 0;

    double scale(double stageWidth, double stageHeight) const;
};

}
