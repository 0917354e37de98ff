#pragma once

#include "platform/Clip.h"
#include "platform/Signal.h"

#include <vector>

namespace talvani {

// The sun of the main screen: eight rays that turn slowly and pulse in length around the sun's
// own drawing. Built when its first frame shows, then driven by the frame tick.
class ClassSun : public platform::Clip {
public:
    static constexpr int sunRayNumber = 8;
    static constexpr double sunRayMinTallness = 40;
    static constexpr double sunRayMaxTallness = 180;
    static constexpr double sunRayMinWidth = 80;
    static constexpr double sunRayMaxWidth = 120;
    static constexpr double sunRayRotateSpeed = 0.3;
    static constexpr double sunRayWaveSpeed = 2;
    static constexpr bool sunRayRotateRandomly = false;

    struct Ray {
        platform::ClipPtr clip;
        double minScale = 0;
        double maxScale = 0;
        double sunRayWaveSpeed = 0;
        double rotateSpeed = 0;
    };

    explicit ClassSun(platform::SymbolDef const& def);

    void sunRays();
    // One tick: every ray pulses and turns.
    void moveRays();

    std::vector<Ray>& rays() { return m_rays; }

private:
    std::vector<Ray> m_rays;
    platform::Subscription m_tick;
};

}
