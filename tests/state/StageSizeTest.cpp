/*
 * Tests the container's stage size rule, its recursive emptying of a display tree and its text
 * lookup. The container keeps its state in static members that outlive a test, so the tests that
 * read such state begin from ResetForTests(). The size test also needs a device and a stage, which
 * it gets from a TestRuntime made after each reset; the other two work on plain objects and
 * tables.
 */
#include "state/GlobalVarContainer.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;

TEST(StageSizeRule, ScreenBoundsForPhonesAndTheStageItselfOnWindows)
{
    struct Case {
        char const* manufacturer;
        platform::Rect visible;
        double expectedW, expectedH;
    };
    // Full screen 1080 × 2340; the stage itself reports 1000 × 2000.
    std::vector<Case> cases = {
        { "Samsung", { 0, 0, 1080, 2340 }, 1080, 2340 },
        { "Google", { 0, 60, 1080, 2200 }, 1080, 2200 },
        { "Microsoft WINDOWS", { 0, 0, 1080, 2340 }, 1000, 2000 },
        { "windows", { 0, 60, 1080, 2200 }, 1000, 2000 },
    };
    for (auto& c : cases) {
        G::ResetForTests();
        platform::Device d;
        d.manufacturer = c.manufacturer;
        d.visibleBounds = c.visible;
        testing_support::TestRuntime t(".", d);
        G::SwitchIOSAndroid();
        // The visible bounds and the stage never share a size here, so the result shows which one
        // was taken: 1080 × 2200 can come only from the device, 1000 × 2000 only from the stage.
        t.stage().resize(1000, 2000, 1080, 2340);
        G::ApplyStageSizeRule();
        EXPECT_TRUE(G::_resizeEventFiredOnceAlready);
        EXPECT_EQ(G::_stageWidth, c.expectedW) << c.manufacturer;
        EXPECT_EQ(G::_stageHeight, c.expectedH) << c.manufacturer;
    }
}

TEST(CleanDisplayObject, EmptiesEveryLevelAndIgnoresNoClip)
{
    // The test holds its own pointers to the three clips, so inner and deepest can still be
    // inspected after their parents let go of them.
    auto form = std::make_shared<platform::Clip>();
    auto inner = std::make_shared<platform::Clip>();
    auto deepest = std::make_shared<platform::Clip>();
    inner->addChild(deepest);
    deepest->addChild(std::make_shared<platform::Shape>());
    form->addChild(inner);
    form->addChild(std::make_shared<platform::Shape>());
    form->graphics().fillRect({ 0, 0, 10, 10 }, 0xFFFFFF);
    G::CleanDisplayObject(form.get());
    EXPECT_EQ(form->numChildren(), 0u);
    EXPECT_EQ(inner->numChildren(), 0u);
    EXPECT_EQ(deepest->numChildren(), 0u);
    EXPECT_TRUE(form->graphics().empty());
    // Null must be accepted; a crash is the only way to fail here.
    G::CleanDisplayObject(nullptr);
}

TEST(Lookup, FallsBackToEnglishAndUpperCasesTheFirstCharacter)
{
    G::ResetForTests();
    G::LangCode_To_TextBoxDic["en"] = { { "PleaseWait", "please wait" }, { "Yes", "Yes" }, { "x", "x" }, { "Later", "Later" } };
    // French has no PleaseWait and an empty Later; both must count as missing and yield the
    // English text.
    G::LangCode_To_TextBoxDic["fr"] = { { "Yes", "oui" }, { "Later", "" } };
    G::LangCode_To_TextBoxDic["ka"] = { { "Yes", "დიახ" } };
    G::LangCode_To_TextBoxDic["de"] = { { "Yes", "über" } };
    struct Case {
        char const* language;
        char const* key;
        char const* expected;
    };
    std::vector<Case> cases = {
        { "en", "PleaseWait", "Please wait" },
        { "fr", "Yes", "Oui" },
        { "fr", "Later", "Later" },
        { "fr", "PleaseWait", "Please wait" },
        { "", "Yes", "Yes" },
        { "xx", "Yes", "Yes" },
        { "en", "x", "x" },
        { "en", "NewMusic", "" },
        { "de", "Yes", "Über" },
        // Georgian keeps its letters as written: Mtavruli is not used in running text.
        { "ka", "Yes", "დიახ" },
    };
    for (auto& c : cases) {
        G::Language = c.language;
        EXPECT_EQ(G::GetStringFromLang(c.key), c.expected) << c.language << "/" << c.key;
    }
    EXPECT_EQ(talvani::UpperFirst("1abc"), "1abc");
    EXPECT_EQ(talvani::UpperFirst("ß"), "ß");
}
