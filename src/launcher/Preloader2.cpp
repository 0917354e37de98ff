/*
 * Shows the splash, loads the main module behind it and swaps the two. After the first stage
 * resize, initThis starts the country lookup if no country file is stored and shows the splash;
 * StartLoading follows 50 ms later. When the module arrives, done decides how long the splash
 * stays, while the country lookup's AfterTryCountry can also end the wait. Both paths lead to
 * Finish, which acts once.
 */
#include "launcher/Preloader2.h"

#include "platform/Backdrop.h"
#include "platform/Clip.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "state/GlobalVarContainer.h"

namespace talvani {

using G = GlobalVarContainer;

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

}

std::shared_ptr<Preloader2> Preloader2::Create(ModuleSource source)
{
    // The constructor is private, so make_shared cannot reach it; shared ownership is needed for
    // the weak_from_this calls.
    return std::shared_ptr<Preloader2>(new Preloader2(std::move(source)));
}

Preloader2::ModuleSource Preloader2::InstallDirModule()
{
    return [](ModuleDone done) {
        // Loading runs on the loop's next turn, so the splash is on screen first.
        rt().post([done = std::move(done)] { done(platform::loadModule(rt().files().path(platform::Area::Install, "Talvani1"))); });
    };
}

Preloader2::Preloader2(ModuleSource source)
    : m_source(std::move(source))
{
    setName("Preloader2");
    G::SwitchIOSAndroid();
    CountryFile = G::CountryFileName;
    LanguageFile = G::LanguageFileName;
    m_added = addedToStage.subscribe([this] { onAddedToStage(); });
}

void Preloader2::onAddedToStage()
{
    m_added.reset();
    if (G::_resizeEventFiredOnceAlready) {
        initThis();
        return;
    }
    auto& stage = rt().stage();
    stage.setAlign(platform::Stage::Align::TopLeft);
    stage.setScaleMode(platform::Stage::ScaleMode::NoScale);
    m_resize = stage.onResize.subscribe([this] { onResize(); });
}

void Preloader2::onResize()
{
    m_resize.reset();
    G::ApplyStageSizeRule();
    initThis();
}

void Preloader2::initThis()
{
    if (!rt().files().exists(platform::Area::Storage, CountryFile))
        GetCountry();
    else
        GotCountry = true;

    splashScreen = rt().art().create("preloadmovie");
    if (auto animation = splashScreen->timelineChild("Animation"))
        animation->setVisible(false);
    addChild(splashScreen);
    // Uniformly scaled: it covers the stage, or on a tall one spans its width between bands of
    // its own sky and grass, so no bar shows and nothing is stretched.
    platform::BackdropFit::Apply(*splashScreen, G::_stageWidth, G::_stageHeight);
    m_startTimer = rt().setTimeout(50, [this] { StartLoading(); });
}

void Preloader2::StartLoading()
{
    // The minimum splash time counts from here, not from the splash's first appearance.
    StartTime = rt().now();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    m_source([this, weak](std::optional<platform::ModuleContent> content) {
        // The callback holds a bare this, so a launcher already destroyed must be noticed before
        // any member is touched.
        if (weak.expired())
            return;
        // LoadingDone stays false on this path, so a late country answer does not call Finish.
        if (!content) {
            error();
            return;
        }
        m_moduleFrameRate = content->frameRate;
        loader = std::make_shared<platform::Container>();
        loader->setName("loader");
        loader->addChild(content->root);
        done();
    });
}

void Preloader2::done()
{
    LoadingDone = true;
    double gap = rt().now() - StartTime;
    auto finishIn = [this](double ms) { FinishTimer = rt().setTimeout(ms, [this] { Finish(); }); };
    // With the default times, a module ready after 1200 ms and a settled country wait another 1800
    // ms; without the country the limit is 18800 ms, which AfterTryCountry may cut short.
    // GotCountry also becomes true after a failed lookup.
    if (gap > MinTime && GotCountry) {
        Finish();
    } else if (GotCountry && MinTime - gap > 0) {
        finishIn(MinTime - gap);
    } else if (GotCountry) {
        Finish();
    } else if (TimeoutCountry - gap > 0) {
        finishIn(TimeoutCountry - gap);
        if (auto animation = splashScreen ? splashScreen->timelineChild("Animation") : nullptr) {
            animation->setVisible(true);
            // The dots tell the child that something is still happening: they must move.
            if (auto clip = std::dynamic_pointer_cast<platform::Clip>(animation))
                clip->gotoAndPlay(1);
        }
    } else {
        Finish();
    }
}

void Preloader2::error()
{
    // The splash stays: nothing else can be shown without the main module.
    platform::log("Main module failed to load");
}

void Preloader2::Finish()
{
    if (Finished)
        return;
    Finished = true;
    FinishTimer.cancel();
    if (splashScreen)
        removeChild(splashScreen.get());
    rt().stage().setFrameRate(m_moduleFrameRate);
    if (!loader)
        return;
    platform::log("Main module shown at " + std::to_string(static_cast<long long>(rt().now())) + " ms");
    // The module's content joins the stage only here, so code in it that waits for the stage does
    // not start behind the splash.
    addChild(loader);
}

}
