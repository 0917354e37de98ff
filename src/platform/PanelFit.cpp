/*
 * Computes one scale, applying the stage limit last so that it wins.
 */
#include "platform/PanelFit.h"

#include <algorithm>

namespace platform {

double PanelFit::scale(double stageWidth, double stageHeight) const
{
    if (drawnWidth <= 0 || drawnHeight <= 0)
        return 1;
    double s = heightShare * stageHeight / drawnHeight;
    if (smallestButton > 0)
        s = std::max(s, touchTarget / smallestButton);
    double const inside = std::min((stageWidth - 2 * margin) / drawnWidth, (stageHeight - 2 * margin) / drawnHeight);
    // A stage smaller than its two margins makes `inside` negative; the scale is then 0.
    return std::max(0.0, std::min(s, inside));
}

}
