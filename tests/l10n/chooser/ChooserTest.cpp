/*
 * Drives the language chooser on a test runtime and checks which languages it offers, how it lays
 * out their buttons and what a choice changes. Each test builds an Opening, which resets the
 * globals, writes the settings files and puts a chooser on the stage; the test then reads the
 * candidates, taps or advances time. Results show up in the globals in G, the language file and
 * the count of close events. Closing comes with a delay, so a test must advance time before it
 * expects the event.
 */
#include "l10n/ClassLanguageChoose.h"
#include "platform/PhysicalSize.h"
#include "platform/TextBox.h"
#include "platform/text/FontSet.h"
#include "shell/main.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace talvani;
using G = GlobalVarContainer;
using Codes = std::vector<std::string>;

namespace {

// One opening of the chooser with the runtime it needs. The close callback holds this, so an
// Opening has to stay where it was built. Members are destroyed in reverse order, which ends the
// subscription and this hold on the chooser before the runtime.
struct Opening {
    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<ClassLanguageChoose> chooser;
    platform::Subscription closes;
    int closed = 0;

    Opening(Codes device, std::optional<std::string> countryFile, std::optional<std::string> langFile, bool force,
        std::function<void()> beforeOpening = {})
    {
        G::ResetForTests();
        platform::Device d;
        d.languages = device;
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, d);
        t->loadArt();
        // The controller links the language button's class.
        main::Create();
        G::_stageWidth = 1280;
        G::_stageHeight = 800;
        // No value leaves the file out, which isn't the same as an empty file: SavedFiles expects
        // an empty language file to keep the form hidden.
        if (countryFile)
            t->rt().files().writeText(G::CountryFileName, *countryFile);
        if (langFile)
            t->rt().files().writeText(G::LanguageFileName, *langFile);
        // Subscribed before the chooser goes on the stage, so that no close event is missed.
        closes = t->stage().subscribe(CustomEvent::CLOSE_LANGUAGE, [this] { ++closed; });
        chooser = std::make_shared<ClassLanguageChoose>(force);
        // The last point at which a test can set globals that the opening should find or replace.
        if (beforeOpening)
            beforeOpening();
        t->stage().addChild(chooser);
    }
    bool formShown() const { return chooser->visible() && !chooser->Buttons.empty(); }
};

}

TEST(Chooser, CandidatesFromDeviceCountryAndFillUp)
{
    struct Case {
        char const* what;
        Codes device;
        std::optional<std::string> country;
        Codes candidates; // before the drop
        Codes shown;
    };
    // English is expected first, then the languages of the device or country, then es, ru, de and
    // fr where not already listed. For Israel the row gives iw, ar and ru, so the fill-up adds
    // only es, de and fr. India's row already makes sixteen candidates and gets no fill-up; six of
    // them are dropped from the form.
    std::vector<Case> cases = {
        { "en-US alone", { "en-US" }, std::nullopt, { "en", "es", "ru", "de", "fr" }, { "en", "es", "ru", "de", "fr" } },
        { "fourth entry ignored", { "he-IL", "pt-BR", "zh-TW", "fr-FR" }, std::nullopt,
            { "en", "iw", "pt", "zh-tw", "es", "ru", "de", "fr" }, { "en", "iw", "pt", "zh-tw", "es", "ru", "de", "fr" } },
        { "zh-HK skipped, am admitted then dropped", { "zh-HK", "am-ET" }, std::nullopt,
            { "en", "am", "es", "ru", "de", "fr" }, { "en", "es", "ru", "de", "fr" } },
        { "Israel", { "en-US" }, "il|iw,en,ar,ru", { "en", "iw", "ar", "ru", "es", "de", "fr" }, { "en", "iw", "ar", "ru", "es", "de", "fr" } },
        { "he in a country file", { "en-US" }, "xx|he", { "en", "iw", "es", "ru", "de", "fr" }, { "en", "iw", "es", "ru", "de", "fr" } },
        { "India", { "en-US" }, "in|hi,en,bn,gu,ks,ml,mr,or,pa,ta,te,ur,kn,as,sa,sd",
            { "en", "hi", "bn", "gu", "ks", "ml", "mr", "or", "pa", "ta", "te", "ur", "kn", "as", "sa", "sd" },
            { "en", "hi", "bn", "gu", "mr", "pa", "ta", "te", "ur", "kn" } },
    };
    for (auto& c : cases) {
        Opening o(c.device, c.country, std::nullopt, false);
        EXPECT_EQ(o.chooser->PriorityLangCode, c.shown) << c.what;
        // LanguagesSupported is checked for what was loaded, which includes languages such as am
        // that get no button.
        for (auto& code : c.candidates)
            EXPECT_TRUE(G::LanguagesSupported->contains(code)) << c.what << " " << code;
        EXPECT_EQ(G::Country, c.country ? c.country->substr(0, 2) : "NONE") << c.what;
        ASSERT_TRUE(o.formShown()) << c.what;
        ASSERT_EQ(o.chooser->Buttons.size(), c.shown.size()) << c.what;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            auto const& button = o.chooser->Buttons[i];
            EXPECT_EQ(button->name(), "ButLang_" + std::to_string(i));
            EXPECT_EQ(button->currentFrame(), c.shown[i] == "en" ? 1 : 2) << c.what << " " << c.shown[i];
        }
        // The column is centred: n buttons of 0.07 H with gaps of 0.03 H, but a button is never
        // lower than a fingertip (9 mm at 160 DPI is 56.7 px, a little more than 0.07 H here).
        double n = static_cast<double>(c.shown.size());
        double const b = std::max(0.07 * 800, platform::PhysicalSize(160).touchTarget());
        auto first = o.chooser->Buttons.front()->boundsInParent();
        auto last = o.chooser->Buttons.back()->boundsInParent();
        EXPECT_NEAR(first.height, b, 0.01);
        // A column that would come closer than 2 mm to the edges closes its gaps instead.
        double const room = 800 - 2 * platform::PhysicalSize(160).edgeMargin();
        // Ten buttons need 10 * 56.7 + 9 * 24 = 783 px, but two margins of 12.6 px leave 774.8, so
        // room applies. Five need 379.5 and keep their gaps.
        EXPECT_NEAR(last.bottom() - first.y, std::min(n * b + (n - 1) * 0.03 * 800, room), 0.01) << c.what;
        EXPECT_NEAR((first.y + last.bottom()) / 2, 400, 0.01);
        EXPECT_EQ(o.closed, 0);
    }
}

TEST(Chooser, DeviceLanguageFormsAPhoneReports)
{
    struct Case {
        char const* device;
        char const* candidate;
    };
    // The list covers both codes for Hebrew, script or region for Chinese, and nb for Norwegian.
    // zh-Hant-HK is matched by its script, while zh-HK alone is skipped in the test above.
    Case cases[] = {
        { "he", "iw" },
        { "he-IL", "iw" },
        { "iw-IL", "iw" },
        { "zh-Hans-CN", "zh-cn" },
        { "zh-Hans", "zh-cn" },
        { "zh-Hant-TW", "zh-tw" },
        { "zh-Hant-HK", "zh-tw" },
        { "zh-CN", "zh-cn" },
        { "pt-BR", "pt" },
        { "pt_BR", "pt" },
        { "nb-NO", "no" },
        { "nb", "no" },
    };
    for (auto const& c : cases) {
        Opening o({ c.device }, std::nullopt, std::nullopt, false);
        ASSERT_GE(o.chooser->PriorityLangCode.size(), 2u) << c.device;
        // English holds index 0, so the device's language is expected right after it.
        EXPECT_EQ(o.chooser->PriorityLangCode[1], c.candidate) << c.device;
    }
}

TEST(Chooser, ButtonsShowTheEndonymAndTheNote)
{
    Opening o({ "en-US" }, std::nullopt, std::nullopt, false);
    ASSERT_GE(o.chooser->Buttons.size(), 2u);
    // The name sits one level down, in a text box inside Gra, while the note is looked up on the
    // button itself.
    auto nameOf = [](platform::ClipPtr const& button) {
        auto gra = std::dynamic_pointer_cast<platform::Container>(button->timelineChild("Gra"));
        return gra->child<platform::TextBox>("TextBox")->text();
    };
    EXPECT_EQ(nameOf(o.chooser->Buttons[0]), "English");
    EXPECT_EQ(nameOf(o.chooser->Buttons[1]), "Español");
    auto note = std::dynamic_pointer_cast<platform::TextBox>(o.chooser->Buttons[1]->timelineChild("NotHumans"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), UpperFirst(G::LangCode_To_TextBoxDic["es"]["NotHumans"]));
    // The English button can still look up its note, but the note has no parent and so isn't
    // displayed.
    EXPECT_FALSE(o.chooser->Buttons[0]->timelineChild("NotHumans")->parent());
}

TEST(Chooser, SavedFiles)
{
    struct Case {
        char const* what;
        std::string file;
        Codes device;
        std::string language;
        std::string font;
        bool embed;
    };
    // The fields are code, font and flag. A missing flag keeps the default true, as in "de", while
    // an empty one after the last comma turns it false.
    std::vector<Case> cases = {
        { "saved fr", "fr,Droid Sans Fallback,true", { "en-US" }, "fr", "Droid Sans Fallback", true },
        { "font and flag", "de,Noto Sans,false", { "en-US" }, "de", "Noto Sans", false },
        { "empty flag means false", "de,Noto Sans,", { "en-US" }, "de", "Noto Sans", false },
        { "code only", "de", { "en-US" }, "de", "Droid Sans Fallback", true },
        { "empty file", "", { "en-US" }, "", "Droid Sans Fallback", true },
        // Not among the candidates: nothing loads "fr" when the list is full before the fill-up.
        { "fr not loaded", "fr,Droid Sans Fallback,true", { "iw", "ar", "pt" }, "en", "Droid Sans Fallback", true },
        { "zh-tw reduced", "zh-tw", { "en-US" }, "en", "Droid Sans Fallback", true },
    };
    for (auto& c : cases) {
        std::optional<std::string> country;
        // hi, ta and te join iw, ar and pt, so the fill-up that would bring fr doesn't take place.
        if (std::string(c.what) == "fr not loaded")
            country = "xx|hi,ta,te";
        Opening o(c.device, country, c.file, false);
        EXPECT_FALSE(o.formShown()) << c.what;
        EXPECT_FALSE(o.chooser->visible()) << c.what;
        EXPECT_EQ(G::Language, c.language) << c.what;
        EXPECT_EQ(G::LangDefaultFont, c.font) << c.what;
        EXPECT_EQ(G::LangEmbed, c.embed) << c.what;
        // The close event must not come within nine steps, but has to be there after eleven.
        o.t->advance(9);
        EXPECT_EQ(o.closed, 0);
        o.t->advance(2);
        EXPECT_EQ(o.closed, 1) << c.what;
        // The file keeps what it said until the next tap.
        EXPECT_EQ(o.t->rt().files().readText(platform::Area::Storage, G::LanguageFileName).value(), c.file);
    }
}

TEST(Chooser, ForcedOpeningIgnoresTheSavedLanguage)
{
    // SavedFiles expects the same file to set fr and hide the form when the opening isn't forced.
    Opening o({ "en-US" }, std::nullopt, "fr,Droid Sans Fallback,true", true);
    EXPECT_TRUE(o.formShown());
    EXPECT_EQ(G::Language, "en");
}

TEST(Chooser, ATapSetsSavesAndCloses)
{
    struct Case {
        Codes device;
        std::string country;
        std::string tapped;
        bool rtl;
    };
    // The flag is expected for iw and ar and stays false for fa and ur, so a wider rule would fail
    // here.
    std::vector<Case> cases = {
        { { "en-US" }, "us|en,es", "es", false },
        { { "he-IL" }, "il|iw,en,ar,ru", "iw", true },
        { { "ar-EG" }, "eg|ar,en,fr", "ar", true },
        { { "fa-IR" }, "ir|fa,tk,ku,ar,tr", "fa", false },
        { { "ur-PK" }, "pk|ur,en,sd,pa,ps", "ur", false },
    };
    for (auto& c : cases) {
        Opening o(c.device, c.country, std::nullopt, false);
        auto& codes = o.chooser->PriorityLangCode;
        auto it = std::find(codes.begin(), codes.end(), c.tapped);
        ASSERT_NE(it, codes.end()) << c.tapped;
        auto button = o.chooser->Buttons[static_cast<size_t>(it - codes.begin())];
        // Kept for the second tap, which goes to the same spot once the chooser is hidden.
        auto b = button->boundsOnStage();
        o.t->tap(b.x + b.width / 2, b.y + b.height / 2);
        EXPECT_EQ(G::Language, c.tapped);
        EXPECT_EQ(G::LangRightToLeft, c.rtl) << c.tapped;
        EXPECT_FALSE(o.chooser->visible());
        EXPECT_EQ(o.t->rt().files().readText(platform::Area::Storage, G::LanguageFileName).value(), c.tapped + ",Droid Sans Fallback,true");
        o.t->advance(11);
        EXPECT_EQ(o.closed, 1);
        // A hidden chooser takes no taps.
        o.t->tap(b.x + b.width / 2, b.y + b.height / 2);
        o.t->advance(20);
        EXPECT_EQ(o.closed, 1);
    }
}

// Without any embedded font no check word can be drawn, so the whole opening drops every
// candidate but English: unforced, the chooser sets English and closes; forced, it shows the
// form with the English button alone.
TEST(Chooser, OnlyEnglishLeft)
{
    auto noFonts = std::filesystem::temp_directory_path() / ("talvani-no-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(noFonts);
    platform::text::FontSet::useDirectory(noFonts.string());
    // The destructor also runs when an ASSERT leaves the test early, so later tests don't inherit
    // the empty font directory. The error code keeps remove_all from throwing out of a destructor.
    struct Restore {
        std::filesystem::path dir;
        ~Restore()
        {
            platform::text::FontSet::useDirectory("");
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } restore { noFonts };
    for (bool force : { false, true }) {
        SCOPED_TRACE(force ? "forced" : "unforced");
        // Starting from de shows that the unforced chooser itself sets en, and not that en was
        // there before.
        Opening o({ "en-US", "de-DE" }, "fr|fr", std::nullopt, force, [] { G::Language = "de"; });
        EXPECT_EQ(o.chooser->PriorityLangCode, (Codes { "en" }));
        o.t->advance(20);
        if (force) {
            ASSERT_TRUE(o.formShown());
            ASSERT_EQ(o.chooser->Buttons.size(), 1u);
            EXPECT_EQ(o.chooser->Buttons[0]->currentFrame(), 1);
            EXPECT_EQ(o.closed, 0);
        } else {
            EXPECT_FALSE(o.formShown());
            EXPECT_EQ(G::Language, "en");
            EXPECT_EQ(o.closed, 1);
        }
    }
}

TEST(Chooser, SetLangReducesUnknownCodes)
{
    Opening o({ "en-US" }, "us|en,es", std::nullopt, false);
    struct Case {
        std::string code;
        std::string language;
    };
    // es differs from the fallback en, so the check below shows that an empty code leaves the
    // language alone.
    G::Language = "es";
    o.chooser->SetLang("");
    EXPECT_EQ(G::Language, "es");
    // es-MX is reduced to es, which is offered. xx and zh-cn match no offered language here, so
    // both end at en.
    for (auto const& c : std::vector<Case> { { "es", "es" }, { "es-MX", "es" }, { "xx", "en" }, { "zh-cn", "en" } }) {
        o.chooser->SetLang(c.code);
        EXPECT_EQ(G::Language, c.language) << c.code;
    }
}

TEST(Chooser, TheToolbarsFormClosesWithoutAChoice)
{
    Opening o({ "en-US" }, "il|iw,en,ar,ru", "iw,Droid Sans Fallback,true", true);
    // The language differs from the en that a forced opening leaves, so an unwanted change would
    // show in the checks at the end.
    G::Language = "iw";
    G::LangRightToLeft = true;
    G::ButtonSize = 128;
    G::ButtonGap = 25.6;
    o.t->advance(20);
    ASSERT_TRUE(o.formShown());
    ASSERT_TRUE(o.chooser->ButClose);
    auto b = o.chooser->ButClose->boundsOnStage();
    // The close button has to lie within the stage width and be at least 9 mm wide, 56.7 px at 160
    // DPI.
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.width, 1280);
    EXPECT_GE(b.width, 9 * 160 / 25.4);
    // The form opened by the toolbar is dropped whatever was written meanwhile.
    o.t->rt().files().remove(G::LanguageFileName);
    // With the file already removed, its absence at the end proves that closing this way writes
    // nothing.
    o.t->tap(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_FALSE(o.chooser->visible());
    o.t->advance(20);
    EXPECT_EQ(o.closed, 1);
    EXPECT_EQ(G::Language, "iw");
    EXPECT_TRUE(G::LangRightToLeft);
    EXPECT_FALSE(o.t->rt().files().exists(platform::Area::Storage, G::LanguageFileName)) << "nothing is written";
}

TEST(Chooser, TheFirstStartFormHasNoCloseButton)
{
    Opening o({ "en-US" }, "il|iw,en,ar,ru", std::nullopt, false);
    // Time passes first, so a close button that is added late would be found as well.
    o.t->advance(20);
    ASSERT_TRUE(o.formShown());
    EXPECT_FALSE(o.chooser->ButClose);
}
