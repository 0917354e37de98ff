/*
 * Runs the controller in a test runtime shaped like the given screen and records where its two
 * toolbar buttons end up, then presses the language button and records the chooser's buttons and
 * codes. The device, both settings files and the stage size are in place before the controller is
 * created. If the art does not load or a toolbar button is missing, the layout stays at its
 * defaults.
 */
#include "ToolbarProbe.h"

#include "l10n/ClassLanguageChoose.h"
#include "shell/main.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "support/TestRuntime.h"

namespace hardening {

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;

namespace {

platform::Point centre(platform::DisplayObject const& o)
{
    auto b = o.boundsOnStage();
    return { b.x + b.width / 2, b.y + b.height / 2 };
}

}

ToolbarLayout ToolbarProbe::Measure(std::string const& installDir, double width, double height, double dpi,
    std::vector<std::string> const& deviceLanguages, std::string const& countryFile)
{
    // The globals are static state, so an earlier run could otherwise leak into this one.
    G::ResetForTests();
    talvani::Random::ResetForTests();
    platform::Device d;
    d.dpi = dpi;
    d.screenWidth = width;
    d.screenHeight = height;
    d.visibleBounds = { 0, 0, width, height };
    d.languages = deviceLanguages;
    ToolbarLayout out;
    {
        testing_support::TestRuntime t(installDir, d);
        if (!t.loadArt())
            return out;
        t.rt().files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        t.rt().files().writeText(G::CountryFileName, countryFile);
        t.resize(width, height);
        G::ApplyStageSizeRule();
        auto controller = talvani::main::Create();
        t.stage().addChild(controller);
        t.advance(20);
        if (controller->butMusic && controller->butLang) {
            out.music = centre(*controller->butMusic);
            out.language = centre(*controller->butLang);
            controller->butLang_MouseDown();
            if (auto form = controller->LanguageForm) {
                for (auto const& button : form->Buttons)
                    out.languageButtons.push_back(centre(*button));
                out.codes = form->PriorityLangCode;
            }
            talvani::CustomEvent::Broadcast(talvani::CustomEvent::CLOSE_LANGUAGE);
        }
        // This reference goes while the runtime t still exists; the reset below comes after both
        // are out of scope.
        controller.reset();
    }
    G::ResetForTests();
    return out;
}

}
