#pragma once

#include "platform/Clip.h"
#include "platform/Signal.h"
#include "platform/Timer.h"
#include "platform/host/ModuleLoader.h"

#include <functional>
#include <optional>
#include <string>

namespace talvani {

// The first module: splash, country lookup, and the load of the main module, which it shows no
// sooner than MinTime and once the country question is settled or TimeoutCountry has passed.
// It stays in place for the whole run as the holder of the main module.
class Preloader2 : public platform::Container {
public:
    using ModuleDone = std::function<void(std::optional<platform::ModuleContent>)>;
    // Starts loading the main module; the completion reports the content, or nullopt on an error.
    using ModuleSource = std::function<void(ModuleDone)>;

    static std::shared_ptr<Preloader2> Create(ModuleSource source);
    // Loads the file Talvani1 of the install directory into this process.
    static ModuleSource InstallDirModule();

    double MinTime = 3000;
    double TimeoutCountry = 20000;
    bool LoadingDone = false;
    bool GotCountry = false;
    bool Finished = false;
    double StartTime = 0;
    platform::Timer FinishTimer;
    platform::ClipPtr splashScreen;
    // Holds the main module's display content once loaded.
    platform::ContainerPtr loader;
    std::string CountryFile;
    std::string LanguageFile;

    void initThis();
    void StartLoading();
    void done();
    void error();
    void Finish();

    // Country lookup.
    void GetCountry();
    void completeHandler_Country(std::optional<std::string> const& text);
    void AfterTryCountry();
    void TryLoadingCountryAgain();
    static std::string CountryToLang(std::string const& Country);

private:
    explicit Preloader2(ModuleSource source);
    void onAddedToStage();
    void onResize();

    ModuleSource m_source;
    double m_moduleFrameRate = 60;
    platform::Subscription m_added;
    platform::Subscription m_resize;
    platform::Timer m_startTimer;
    platform::Timer m_retryTimer;
};

}
