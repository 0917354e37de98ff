#pragma once

#include "platform/Clip.h"
#include "platform/Container.h"
#include "platform/Signal.h"
#include "rating/ClassParentGate.h"

#include <memory>
#include <vector>

namespace talvani {

// The modal rating prompt: a white veil over everything and a panel with three buttons.
class ClassRatingForm : public platform::Container {
public:
    ClassRatingForm();
    void Destroy();

    // Ok shows the grown-ups' gate; only its right answer rates the app.
    void RateApp_MouseDown();
    void RateApp();
    void RateLater();
    void NeverRate();
    void CloseForm();
    void WriteToRatingFile();

    std::shared_ptr<platform::Shape> opacity;
    platform::ClipPtr BackGround;
    // The gate while it is up.
    std::shared_ptr<ClassParentGate> Gate;

    static constexpr double NeverAsk = 10000;
    static constexpr double VeilSpare = 4;
    static constexpr double VeilAlpha = 0.7;
    static constexpr double HeightOfStage = 0.7;

private:
    void setUp();
    // The panel's scale on this stage: 70 % of its height, its buttons a fingertip at least, inside it.
    double PanelScale() const;
    void onPress(char const* button, void (ClassRatingForm::*handler)());
    void closeGate();

    platform::Subscription m_addedToStage;
    std::vector<platform::Subscription> m_presses;
    platform::Subscription m_gateFinished;
};

}
