#include "scenery/clouds_main.h"

#include "platform/Runtime.h"

#include <algorithm>
#include <cmath>

namespace talvani {

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

}

clouds_main::clouds_main(platform::SymbolDef const& def)
    : platform::Clip(def)
{
    // The clouds drift slowly on their own.
    setMotion(platform::Motion::Ambient);
    addFrameScript(1, [this] { createClouds(); });
}

void clouds_main::showRandomPicture(platform::Clip& cloud)
{
    // A draw of exactly 0 would name frame 0; the first picture stands in for it.
    int frame = static_cast<int>(std::ceil(rt().random() * cloud.totalFrames()));
    cloud.gotoAndStop(std::max(1, frame));
}

void clouds_main::createClouds()
{
    if (m_holder)
        return;
    auto& stage = rt().stage();
    // The creator stretched the field from its drawn sky, one factor per side. Built on top of
    // that stretch, the sky would miss the right edge of a portrait screen and the clouds would
    // be squashed; sized from the stage itself, the field needs no stretch of its own.
    setScale(1);
    double skyWidth = std::floor(stage.stageWidth());
    double skyHeight = std::floor(stage.stageHeight());
    m_vanishingPoint = { skyWidth / 2, skyHeight / 2 + skyMiddlePointHorizontalDeflection };

    m_sky = std::dynamic_pointer_cast<platform::Clip>(timelineChild("skyColorsMC"));
    if (m_sky) {
        m_sky->gotoAndStop(skyColor);
        m_sky->setWidth(skyWidth);
        m_sky->setHeight(skyHeight);
    }

    m_holder = std::make_shared<platform::Container>();
    m_holder->setName("cloudHolder");
    addChild(m_holder);
    // The mask only marks the sky rectangle; it must stay in the tree for its stage bounds,
    // but is never drawn or touched.
    m_mask = std::make_shared<platform::Shape>();
    m_mask->graphics().fillRect({ 0, 0, skyWidth, skyHeight }, 0x000000);
    m_mask->setVisible(false);
    m_mask->setTouchEnabled(false);
    addChild(m_mask);
    m_holder->setMask(m_mask);
    m_holder->setTouchChildren(false);
    m_holder->setTouchEnabled(false);

    m_clouds.reserve(numberOfClouds);
    for (int i = 0; i < numberOfClouds; ++i) {
        Cloud cloud;
        cloud.clip = rt().art().create("cloudImage");
        showRandomPicture(*cloud.clip);
        cloud.vx = rt().random() * 2 * cloudsAppearAreaWidth - cloudsAppearAreaWidth;
        cloud.vy = cloudsHighLevel;
        cloud.vz = rt().random() * 2 * cloudsStartingFar - cloudsStartingFar;
        m_holder->addChild(cloud.clip);
        m_clouds.push_back(std::move(cloud));
    }
    m_tick = rt().onEnterFrame().subscribe([this] { moveClouds(); });
}

void clouds_main::respawn(Cloud& cloud)
{
    showRandomPicture(*cloud.clip);
    cloud.vz = cloudsStartingFar + rt().random() * 100 - 50;
    cloud.vx = rt().random() * 2 * cloudsAppearAreaWidth - cloudsAppearAreaWidth;
    cloud.clip->setAlpha(0);
}

void clouds_main::moveClouds()
{
    // Under a book or a form the field sleeps and goes on from where it was.
    if (covered())
        return;
    for (auto& cloud : m_clouds) {
        auto& clip = *cloud.clip;
        if (cloud.vz > -depthOfField) {
            cloud.vz -= moveSpeed;
            if (clip.alpha() < 1)
                clip.setAlpha(std::min(1.0, clip.alpha() + cloudFadeInSpeed / 100));
        } else {
            respawn(cloud);
        }
        double distance = depthOfField + cloud.vz;
        // Past the near limit the perspective has no meaning; the cloud sits out this one tick
        // and respawns on the next.
        if (distance <= 0) {
            clip.setVisible(false);
            continue;
        }
        clip.setVisible(true);
        double scale = depthOfField / distance;
        clip.setScale(scale);
        clip.setPosition(m_vanishingPoint.x + cloud.vx * scale, m_vanishingPoint.y + cloud.vy * scale);
    }
    sortByScale();
}

void clouds_main::sortByScale()
{
    m_order = m_holder->children();
    std::stable_sort(m_order.begin(), m_order.end(), [](auto const& a, auto const& b) { return a->scaleY() < b->scaleY(); });
    m_lastSortMoves = 0;
    // From the top down every place above the current one is settled, so each move only
    // reaches down into the unsorted part.
    for (size_t place = m_order.size(); place-- > 0;) {
        if (m_holder->childAt(place) == m_order[place])
            continue;
        m_holder->setChildIndex(m_order[place].get(), place);
        ++m_lastSortMoves;
    }
}

}
