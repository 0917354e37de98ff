#pragma once

#include "platform/Clip.h"
#include "platform/Container.h"
#include "platform/Signal.h"
#include "platform/Timer.h"

namespace talvani {

// The panel that stands in the middle of the main screen while the tracks load and counts them.
class ClassMusicLoad : public platform::Container {
public:
    ClassMusicLoad();
    void Destroy();

    platform::ClipPtr Gra;
    platform::Timer timer;

    static constexpr double CountRefreshMs = 50;
    static constexpr double HeightOfStage = 0.5;

private:
    void setUp();
    void refreshCount();

    platform::Subscription m_addedToStage;
};

}
