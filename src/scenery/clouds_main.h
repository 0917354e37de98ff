#pragma once

#include "platform/Clip.h"
#include "platform/Geometry.h"
#include "platform/Signal.h"

#include <memory>
#include <vector>

namespace talvani {

// The moving sky of the main screen: clouds flying towards the viewer out of a vanishing point
// just below the middle of the sky. It builds itself when its first frame shows, so the
// controller can size and place it first, and then runs on the frame tick for good.
class clouds_main : public platform::Clip {
public:
    static constexpr int skyColor = 1;
    static constexpr int numberOfClouds = 50;
    static constexpr double depthOfField = 250;
    static constexpr double moveSpeed = 1;
    static constexpr double cloudsHighLevel = -300;
    static constexpr double cloudsAppearAreaWidth = 1000;
    static constexpr double cloudsStartingFar = 1000;
    static constexpr double cloudFadeInSpeed = 5;
    static constexpr double skyMiddlePointHorizontalDeflection = 130;

    struct Cloud {
        platform::ClipPtr clip;
        double vx = 0;
        double vy = cloudsHighLevel;
        double vz = 0;
    };

    explicit clouds_main(platform::SymbolDef const& def);

    void createClouds();
    // One tick: every cloud moves or respawns, then the holder is re-ordered by scale.
    void moveClouds();

    std::vector<Cloud>& clouds() { return m_clouds; }
    platform::ContainerPtr const& cloudHolder() const { return m_holder; }
    platform::Point vanishingPoint() const { return m_vanishingPoint; }
    // How many clouds the last re-ordering moved; the sort should leave settled clouds alone.
    int lastSortMoves() const { return m_lastSortMoves; }

private:
    void respawn(Cloud& cloud);
    void showRandomPicture(platform::Clip& cloud);
    void sortByScale();

    platform::ClipPtr m_sky;
    platform::ContainerPtr m_holder;
    std::shared_ptr<platform::Shape> m_mask;
    std::vector<Cloud> m_clouds;
    std::vector<platform::DisplayObjectPtr> m_order;
    platform::Point m_vanishingPoint;
    int m_lastSortMoves = 0;
    platform::Subscription m_tick;
};

}
