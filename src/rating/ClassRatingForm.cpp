/*
 * Shows a modal prompt for rating the app and acts on the button pressed. The panel is laid out
 * and its buttons wired only once the form is on the stage. Ok first puts up a gate: a passed one
 * opens the app's address, a refused one brings the panel back. Each answer that ends the prompt
 * goes through CloseForm, which hides the form and broadcasts CLOSE_RATING; the gate and the
 * button subscriptions are dropped in Destroy.
 */
#include "rating/ClassRatingForm.h"

#include "platform/PanelFit.h"
#include "platform/PhysicalSize.h"
#include "platform/Runtime.h"
#include "rating/CounterFile.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"

namespace talvani {

using G = GlobalVarContainer;

ClassRatingForm::ClassRatingForm()
{
    setName("RatingForm");
    opacity = std::make_shared<platform::Shape>();
    opacity->setName("opacity");
    BackGround = platform::Runtime::get().art().create("ClassRatingFormGraphics");
    m_addedToStage = addedToStage.subscribe([this] {
        // One showing is enough: a second run of setUp would subscribe the buttons again.
        m_addedToStage.reset();
        setUp();
    });
}

void ClassRatingForm::setUp()
{
    // The veil takes every press that misses the panel, so nothing below can be used meanwhile.
    opacity->graphics().fillRect({ 0, 0, G::_stageWidth + VeilSpare, G::_stageHeight + VeilSpare }, 0xFFFFFF, VeilAlpha);
    addChild(opacity);

    addChild(BackGround);
    BackGround->setScale(PanelScale());
    BackGround->centreAt(G::_stageWidth / 2, G::_stageHeight / 2);

    onPress("ButOk", &ClassRatingForm::RateApp_MouseDown);
    onPress("ButLater", &ClassRatingForm::RateLater);
    onPress("ButNever", &ClassRatingForm::NeverRate);
}

double ClassRatingForm::PanelScale() const
{
    auto const physical = platform::PhysicalSize::OfDevice();
    platform::PanelFit fit;
    // Dividing by the current scale gives the drawn size whatever scale is set: 300 wide at scale
    // 0.5 is 600.
    fit.drawnWidth = BackGround->width() / BackGround->scaleX();
    fit.drawnHeight = BackGround->height() / BackGround->scaleY();
    fit.heightShare = HeightOfStage;
    fit.touchTarget = physical.touchTarget();
    fit.margin = physical.edgeMargin();
    for (char const* name : { "ButOk", "ButLater", "ButNever" }) {
        if (auto button = BackGround->timelineChild(name)) {
            double const side = std::min(button->width(), button->height());
            // Zero means no button has been measured yet; sides of 80, 60 and 70 leave 60.
            fit.smallestButton = fit.smallestButton > 0 ? std::min(fit.smallestButton, side) : side;
        }
    }
    return fit.scale(G::_stageWidth, G::_stageHeight);
}

void ClassRatingForm::onPress(char const* button, void (ClassRatingForm::*handler)())
{
    auto target = BackGround->timelineChild(button);
    if (!target)
        return;
    m_presses.push_back(target->onPress.subscribe([this, handler](platform::TouchEvent const&) { (this->*handler)(); }));
}

void ClassRatingForm::RateApp_MouseDown()
{
    // A second press while the gate is up must not replace it.
    if (Gate)
        return;
    Gate = std::make_shared<ClassParentGate>();
    m_gateFinished = Gate->finished.subscribe([this](GateOutcome outcome) {
        // Rating closes the form, and the controller may then let go of it.
        auto keepAlive = shared_from_this();
        closeGate();
        if (outcome == GateOutcome::Passed)
            RateApp();
    });
    addChild(Gate);
    // The gate stands in for the prompt's panel until it is answered.
    BackGround->setVisible(false);
}

void ClassRatingForm::closeGate()
{
    // Destroy calls this too, whether or not a gate is up.
    if (!Gate)
        return;
    m_gateFinished.reset();
    removeChild(Gate.get());
    Gate->Destroy();
    Gate.reset();
    BackGround->setVisible(true);
}

void ClassRatingForm::RateApp()
{
    platform::Runtime::get().openUrl(G::AppAddress);
    // The count becomes 10000 before the write, which saves whatever the global holds; the reader
    // asks only below 10000.
    G::CurrentTimesOpened = NeverAsk;
    WriteToRatingFile();
    CloseForm();
}

void ClassRatingForm::RateLater()
{
    // The counter stays untouched, so this answer does not rule out a later prompt.
    CloseForm();
}

void ClassRatingForm::NeverRate()
{
    G::CurrentTimesOpened = NeverAsk;
    WriteToRatingFile();
    CloseForm();
}

void ClassRatingForm::CloseForm()
{
    setVisible(false);
    CustomEvent::Broadcast(CustomEvent::CLOSE_RATING);
}

void ClassRatingForm::WriteToRatingFile()
{
    // Unwritten, the counter still stops the prompt for this run; a later start may ask again.
    CounterFile::Write(G::RatingFileName, G::CurrentTimesOpened);
}

void ClassRatingForm::Destroy()
{
    closeGate();
    m_presses.clear();
    GlobalVarContainer::CleanDisplayObject(this);
}

}
