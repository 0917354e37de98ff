// The mute file, read by the controller when the music overlay closes.
#include "shell/main.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "support/FuzzRuntime.h"

#include <cstdlib>
#include <string_view>

using talvani::CustomEvent;
using talvani::GlobalVarContainer;
using G = GlobalVarContainer;

namespace {

// The whole controller, started once: the chooser closes on a saved language and the main screen
// with its music module is built.
std::shared_ptr<talvani::main> startController()
{
    auto& f = fuzzing::FuzzRuntime::get();
    if (!f.loadArt())
        std::abort();
    talvani::RegisterArtClasses();
    f.writeStorage(G::LanguageFileName, "en,Droid Sans Fallback,true");
    f.writeStorage(G::CountryFileName, "us|en,es");
    f.rt().stage().resize(1280, 800, 1280, 800);
    G::ApplyStageSizeRule();
    auto controller = talvani::main::Create();
    f.rt().stage().addChild(controller);
    f.advance(1000);
    if (!controller->MainMenu)
        std::abort();
    return controller;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static auto controller = startController();
    auto& f = fuzzing::FuzzRuntime::get();
    f.writeStorage(G::MusicMuteFileName, std::string_view(reinterpret_cast<char const*>(data), size));
    G::MuteMusicForce = false;
    controller->butMusic->gotoAndStop(1);
    CustomEvent::Broadcast(CustomEvent::OPEN_MUSIC_LOAD);
    CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
    if (controller->MusicLoadForm)
        __builtin_trap();
    return 0;
}
