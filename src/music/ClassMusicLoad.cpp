/*
 * Shows the music loading panel and keeps its count current. Construction only creates the artwork
 * and subscribes to the stage; scaling, centring and texts wait until the panel is added, and from
 * then a self-renewing timer copies the shared loaded-track number into the "Count" box. The timer
 * callbacks hold a bare pointer to the panel, so Destroy has to run before the panel goes away.
 */
#include "music/ClassMusicLoad.h"

#include "platform/PanelFit.h"
#include "platform/PhysicalSize.h"
#include "platform/Runtime.h"
#include "platform/TextBox.h"
#include "state/GlobalVarContainer.h"

#include <cmath>
#include <string>

namespace talvani {

using G = GlobalVarContainer;

namespace {

std::shared_ptr<platform::TextBox> box(platform::Clip& panel, std::string const& name)
{
    return std::dynamic_pointer_cast<platform::TextBox>(panel.timelineChild(name));
}

}

ClassMusicLoad::ClassMusicLoad()
{
    setName("MusicLoadForm");
    Gra = platform::Runtime::get().art().create("ClassMusicLoadGra");
    m_addedToStage = addedToStage.subscribe([this] {
        // Dropping the subscription first makes setUp a one-time step: adding the panel again does
        // not start a second chain of timers.
        m_addedToStage.reset();
        setUp();
    });
}

void ClassMusicLoad::setUp()
{
    addChild(Gra);
    // Half the stage high as drawn, but never wider than the stage.
    platform::PanelFit fit;
    fit.drawnWidth = Gra->width();
    fit.drawnHeight = Gra->height();
    fit.heightShare = HeightOfStage;
    fit.margin = platform::PhysicalSize::OfDevice().edgeMargin();
    Gra->setScale(fit.scale(G::_stageWidth, G::_stageHeight));
    Gra->centreAt(G::_stageWidth / 2, G::_stageHeight / 2);
    timer = platform::Runtime::get().setTimeout(CountRefreshMs, [this] { refreshCount(); });
    // Music loads once per run, so this is always the first loading and the "new music" line stays hidden.
    if (auto newMusic = box(*Gra, "NewMusic"))
        newMusic->setVisible(false);
    G::ProcessTextBoxManual(box(*Gra, "PlayingMusic").get(), G::GetStringFromLang("PlayingMusic"), false);
    G::ProcessTextBoxManual(box(*Gra, "PleaseWait").get(), G::GetStringFromLang("PleaseWait"), false);
}

void ClassMusicLoad::refreshCount()
{
    if (auto count = box(*Gra, "Count"))
        count->setText(std::to_string(static_cast<long long>(std::floor(G::MusicNumberOfLoaded))));
    // Each timeout fires once, so the refresh arms the next one itself. Cancelling the pending
    // timer is therefore enough to end the chain.
    timer = platform::Runtime::get().setTimeout(CountRefreshMs, [this] { refreshCount(); });
}

void ClassMusicLoad::Destroy()
{
    timer.cancel();
    GlobalVarContainer::CleanDisplayObject(this);
}

}
