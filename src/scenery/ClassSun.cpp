#include "scenery/ClassSun.h"

#include "platform/Runtime.h"

#include <cmath>

namespace talvani {

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

}

ClassSun::ClassSun(platform::SymbolDef const& def)
    : platform::Clip(def)
{
    // The rays turn slowly on their own.
    setMotion(platform::Motion::Ambient);
    addFrameScript(1, [this] { sunRays(); });
}

void ClassSun::sunRays()
{
    if (!m_rays.empty())
        return;
    for (int i = 0; i < sunRayNumber; ++i) {
        Ray ray;
        ray.clip = rt().art().create("ray");
        ray.clip->setPosition(0, 0);
        ray.clip->setTouchEnabled(false);
        ray.clip->setTouchChildren(false);
        ray.clip->setAlpha((rt().random() * 70 + 30) / 100);
        ray.clip->setScaleY((rt().random() * sunRayMaxWidth + sunRayMinWidth) / 100);
        ray.clip->setScaleX((rt().random() * sunRayMaxTallness + sunRayMinTallness) / 100);
        ray.clip->setRotation(std::floor(360.0 / sunRayNumber) * i);
        ray.rotateSpeed = rt().random() * 2 * sunRayRotateSpeed - sunRayRotateSpeed;
        ray.sunRayWaveSpeed = (rt().random() * 2 * sunRayWaveSpeed - sunRayWaveSpeed + 1) / 100;
        ray.maxScale = (sunRayMaxTallness + sunRayMinTallness) / 100;
        ray.minScale = sunRayMinTallness / 100;
        // The rays go between the glow and the face, so each starts at the face's edge.
        if (auto face = timelineChild("SunDrawing"))
            addChildAt(ray.clip, static_cast<size_t>(childIndex(face.get())));
        else
            addChild(ray.clip);
        m_rays.push_back(std::move(ray));
    }
    m_tick = rt().onEnterFrame().subscribe([this] { moveRays(); });
}

void ClassSun::moveRays()
{
    // Under a book or a form the rays sleep and go on from where they were.
    if (covered())
        return;
    for (auto& ray : m_rays) {
        auto& clip = *ray.clip;
        if (clip.scaleX() < ray.minScale || clip.scaleX() > ray.maxScale)
            ray.sunRayWaveSpeed = -ray.sunRayWaveSpeed;
        clip.setScaleX(clip.scaleX() + ray.sunRayWaveSpeed);
        clip.setRotation(clip.rotation() + (sunRayRotateRandomly ? ray.rotateSpeed : sunRayRotateSpeed));
    }
}

}
