#pragma once

#include "platform/Container.h"
#include "platform/Signal.h"

namespace talvani {

// Counts the starts of the app once per run, when the main module joins the stage.
class ClassGeneral : public platform::Container {
public:
    ClassGeneral();
    void Destroy();
    void WriteTimesOpen();

private:
    platform::Subscription m_addedToStage;
};

}
