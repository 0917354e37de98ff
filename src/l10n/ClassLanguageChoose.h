#pragma once

#include "platform/Clip.h"
#include "platform/Signal.h"
#include "platform/Timer.h"

namespace talvani {

// Decides the current language: from a saved choice, or from a form of candidate languages.
class ClassLanguageChoose : public platform::Container {
public:
    explicit ClassLanguageChoose(bool Force);
    void Destroy();

    bool ForceChoose = false;

private:
    void CloseForm();
    void CloseFormEvent();

    platform::Subscription m_added;
    platform::Timer m_closeTimer;
};

}
