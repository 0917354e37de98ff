// Every screen on every screen size the app is checked on: each control lies inside the stage,
// no two controls overlap, every touch target is at least a fingertip, the page text never falls
// under its physical minimum, and full-stage pictures cover the stage without being stretched.
#include "l10n/ClassLanguageChoose.h"
#include "music/ClassMusicLoad.h"
#include "platform/Backdrop.h"
#include "platform/Bitmap.h"
#include "platform/PhysicalSize.h"
#include "platform/TextBox.h"
#include "rating/ClassParentGate.h"
#include "rating/ClassRatingForm.h"
#include "reader/ClassBook.h"
#include "shell/main.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "support/ScreenSizes.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>


using namespace talvani;
using G = GlobalVarContainer;
using testing_support::describe;
using testing_support::Screen;
using testing_support::Screens;

namespace {

// Decodes at once into a small picture that says it came from a 2048 × 1536 page.
class InstantJpeg final : public platform::JpegDecoder {
public:
    // The input and the requested size are ignored. The result is posted to the runtime instead of
    // passed on directly, so the callback never runs inside decode() and the caller sees the order
    // a real asynchronous decoder would give.
    void decode(std::vector<uint8_t>, int, int, Completion done) override
    {
        auto picture = std::make_shared<platform::Image>();
        picture->width = 16;
        // 16 × 12 has the same 4:3 shape as the 2048 × 1536 source, so layouts that go by either
        // size agree on the aspect.
        picture->height = 12;
        picture->sourceWidth = 2048;
        picture->sourceHeight = 1536;
        picture->rgba.assign(16 * 12 * 4, 0x80);
        platform::Runtime::get().post([done = std::move(done), picture] { done(picture); });
    }
};

// A named box in stage coordinates; the name appears in the failure messages.
struct Control {
    std::string name;
    platform::Rect box;
};

// Room for rounding, in stage units, so that edges which meet exactly do not fail.
constexpr double Slack = 1e-6;

// True if the box keeps at least the margin to all four edges of a W × H stage.
bool inside(platform::Rect const& r, double W, double H, double margin = 0)
{
    return r.x >= margin - Slack && r.y >= margin - Slack && r.right() <= W - margin + Slack && r.bottom() <= H - margin + Slack;
}

// Boxes that only touch do not overlap: with one ending at x = 100 and the next starting there,
// 100 < 100 - Slack is false.
bool overlap(platform::Rect const& a, platform::Rect const& b)
{
    return a.x < b.right() - Slack && b.x < a.right() - Slack && a.y < b.bottom() - Slack && b.y < a.bottom() - Slack;
}

// Each test runs once per entry of Screens, with the whole app built anew at that size. W, H and
// physical describe the current entry, and the checks measure against them.
class ScreenSizes : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override
    {
        Screen const s = GetParam();
        W = s.width;
        H = s.height;
        physical = platform::PhysicalSize(s.dpi);
        G::ResetForTests();
        Random::ResetForTests();
        platform::Device d = testing_support::deviceOf(s);
        // No language file is written, so the chooser stays open after start-up, and tests that
        // need the main screen pick a language first.
        d.languages = { "en-US" };
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, d,
            [](platform::Services& services) { services.jpeg = std::make_shared<InstantJpeg>(); });
        ASSERT_TRUE(t->loadArt());
        // The stage gets its size before the controller is created, so the first layout is already
        // made for this screen.
        t->resize(W, H);
        G::ApplyStageSizeRule();
        controller = main::Create();
        t->stage().addChild(controller);
        t->advance(20);
    }

    void TearDown() override
    {
        // Released before the runtime it was created on; the globals are reset last, for the next
        // screen size.
        controller.reset();
        t.reset();
        G::ResetForTests();
    }

    // Inside the stage, apart from each other, a fingertip at least on the short side.
    void expectControls(std::string const& screen, std::vector<Control> const& controls) const
    {
        for (size_t i = 0; i < controls.size(); ++i) {
            auto const& c = controls[i];
            EXPECT_TRUE(inside(c.box, W, H)) << screen << ": " << c.name << " leaves the stage";
            // The short side decides: a wide but low button would still be hard to hit.
            EXPECT_GE(std::min(c.box.width, c.box.height), physical.touchTarget() - Slack)
                << screen << ": " << c.name << " is " << physical.millimetres(std::min(c.box.width, c.box.height)) << " mm";
            // Starting at i + 1 compares each pair once and no control with itself.
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(c.box, controls[j].box)) << screen << ": " << c.name << " overlaps " << controls[j].name;
        }
    }

    void expectChooserFits(std::string const& screen, size_t buttons) const;

    // Equal scales rule out stretching, and a box that reaches or passes all four edges rules out
    // bars. What hangs over the stage is allowed.
    void expectCovers(std::string const& what, platform::DisplayObject const& backdrop) const
    {
        EXPECT_DOUBLE_EQ(backdrop.scaleX(), backdrop.scaleY()) << what << " is stretched";
        auto const b = backdrop.boundsOnStage();
        EXPECT_TRUE(b.x <= Slack && b.y <= Slack && b.right() >= W - Slack && b.bottom() >= H - Slack) << what << " leaves a bar";
    }

    double W = 0;
    double H = 0;
    // Only a starting value; SetUp() replaces it with the dpi of the tested screen.
    platform::PhysicalSize physical { 160 };
    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<main> controller;
};

TEST_P(ScreenSizes, SplashCoversTheStage)
{
    auto splash = t->rt().art().create("preloadmovie");
    t->stage().addChild(splash);
    platform::BackdropFit::Apply(*splash, W, H);
    expectCovers(describe(GetParam()) + " splash", *splash);
    // The sun and the book in the middle of the picture stay whole.
    auto const picture = splash->timelineChild("Splash")->boundsOnStage();
    // 0.3 of the width to either side of the centre is the middle 60 %. With a picture from -200
    // to 1000 on an 800 wide stage, the centre is 400 and keep is 360, so 40 to 760 must be on
    // stage, and is.
    double const keep = 0.3 * picture.width;
    EXPECT_GE(picture.x + picture.width / 2 - keep, -Slack);
    EXPECT_LE(picture.x + picture.width / 2 + keep, W + Slack);
}

// Checks the chooser that is open now, so the caller has to leave it open. The button count is
// asserted first, as an empty list would let the loop pass without checking anything.
void ScreenSizes::expectChooserFits(std::string const& screen, size_t buttons) const
{
    auto const& chooser = controller->LanguageForm;
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->Buttons.size(), buttons);
    expectCovers(screen + " background", *chooser->form);
    std::vector<Control> controls;
    for (auto const& button : chooser->Buttons) {
        controls.push_back({ button->name(), button->boundsOnStage() });
        EXPECT_TRUE(inside(button->boundsOnStage(), W, H, physical.edgeMargin())) << screen << ": " << button->name() << " has no margin";
        // The language's own name and its note lie inside the button, apart, and read at least
        // as large as small print (1.5 mm capitals).
        double const smallPrint = physical.fontSizeForCapHeight(1.5);
        // The format's size is in the box's own units, so it is scaled by how tall the box
        // appears: size 20 in a box 40 high that shows 80 high on stage reads as 40.
        auto onStageSize = [](platform::TextBox const& box) { return box.currentFormat().size * box.boundsOnStage().height / box.boxHeight(); };
        auto gra = std::dynamic_pointer_cast<platform::Container>(button->timelineChild("Gra"));
        ASSERT_TRUE(gra);
        auto name = gra->child<platform::TextBox>("TextBox");
        ASSERT_TRUE(name);
        auto const nameBox = name->boundsOnStage();
        EXPECT_GE(onStageSize(*name), smallPrint) << screen << ": " << name->text();
        EXPECT_TRUE(inside(nameBox, W, H)) << screen << ": " << name->text();
        auto note = std::dynamic_pointer_cast<platform::TextBox>(button->timelineChild("NotHumans"));
        // The note is only checked while the button stands on frame 2; on another frame the name
        // is checked alone.
        if (button->currentFrame() == 2 && note) {
            EXPECT_FALSE(overlap(nameBox, note->boundsOnStage())) << screen << ": " << name->text() << " under its note";
            EXPECT_TRUE(inside(note->boundsOnStage(), W, H)) << screen << ": note of " << name->text();
            // A long note (Tamil on a narrow phone) shrinks a little below small print rather than
            // wrap to a second line its box cannot show.
            EXPECT_GE(onStageSize(*note), 0.9 * smallPrint) << screen << ": " << note->text();
        }
    }
    expectControls(screen, controls);
}

TEST_P(ScreenSizes, ChooserButtonsAndNamesFit)
{
    expectChooserFits(describe(GetParam()) + " chooser", 5);
}

// India's nine languages with long names and English: ten buttons.
TEST_P(ScreenSizes, ALongChooserFitsToo)
{
    // SetUp() has already started the app without a country file. That controller is dropped, the
    // stage emptied and the globals reset, so that the new one reads the list written here.
    controller.reset();
    t->stage().removeAllChildren();
    G::ResetForTests();
    t->rt().files().writeText(G::CountryFileName, "in|hi,en,bn,gu,ks,ml,mr,or,pa,ta,te,ur,kn,as,sa,sd");
    G::ApplyStageSizeRule();
    controller = main::Create();
    t->stage().addChild(controller);
    t->advance(20);
    // Sixteen codes are listed but ten buttons expected, so a code in the file does not by itself
    // mean a button.
    expectChooserFits(describe(GetParam()) + " chooser for India", 10);
}

TEST_P(ScreenSizes, MainScreenToolbar)
{
    // Picks the first language; the wait lets the chooser close and the main screen with its
    // toolbar appear.
    controller->LanguageForm->SetLanguage("ButLang_0");
    t->advance(20);
    ASSERT_TRUE(controller->butLang);
    expectControls(describe(GetParam()) + " main screen",
        { { "language button", controller->butLang->boundsOnStage() }, { "music toggle", controller->butMusic->boundsOnStage() } });
}

TEST_P(ScreenSizes, ReaderOnEveryTextSize)
{
    std::string const screen = describe(GetParam()) + " reader";
    controller->LanguageForm->SetLanguage("ButLang_0");
    t->advance(20);
    controller->LoadBook("ClassPreviewPopoAndTheRabbit");
    auto book = controller->CurrentBook;
    ASSERT_TRUE(book);
    t->advance(20);
    book->ButBookRight_mouseDown();
    t->advance(20);
    // The instant decoder delivers the second page's picture within the 20 ms, so the picture
    // boxes measured below exist.
    ASSERT_TRUE(book->LoadedImages.contains(2));
    // A square stage would count as landscape.
    bool const portrait = H > W;
    EXPECT_EQ(book->Layout().orientation == ReaderOrientation::Portrait, portrait) << screen;

    // As many presses as there are steps reach the largest text from whichever step the reader
    // opened at. That is step 1, and surplus presses have to leave it there.
    for (int press = 0; press < ReaderLayout::StepCount; ++press)
        book->ButPlus_mouseDown();
    // The font of the step before, which the current one must stay below. There is none at step 1,
    // hence the check from step 2 on.
    double larger = 0;
    for (int step = 1; step <= ReaderLayout::StepCount; ++step) {
        std::string const at = screen + " step " + std::to_string(step);
        ASSERT_EQ(book->CurrentLayout(), step);
        expectControls(at, {
                               { "back", book->ButBookBack->boundsOnStage() },
                               { "previous page", book->ButBookLeft->boundsOnStage() },
                               { "next page", book->ButBookRight->boundsOnStage() },
                               { "smaller text", book->ButMinus->boundsOnStage() },
                               { "larger text", book->ButPlus->boundsOnStage() },
                           });
        // Every step keeps its place in the order, and the smallest is still 3 mm capitals.
        double const font = book->Layout().fontPixels();
        EXPECT_GE(font, physical.smallestPageFont() - Slack) << at;
        if (step > 1) {
            EXPECT_LT(font, larger) << at;
        }
        larger = font;

        auto const panel = book->BookText->boundsOnStage();
        EXPECT_TRUE(inside(panel, W, H)) << at << ": panel";
        // The text panel sits flush with the bottom edge in both orientations.
        EXPECT_NEAR(panel.bottom(), H, 1e-6) << at;
        auto line = book->BookText->child<platform::TextBox>("line");
        ASSERT_TRUE(line);
        auto const text = line->boundsOnStage();
        EXPECT_TRUE(inside(text, W, H)) << at << ": text box";
        auto const picture = book->BookImages->childAt(0)->boundsOnStage();
        if (portrait) {
            // The whole picture across the width at the top, the text below it, clear of the arrows.
            EXPECT_TRUE(inside(picture, W, H)) << at << ": picture";
            EXPECT_NEAR(picture.width, W, 1e-6) << at;
            // 0.75 is 1536 / 2048, the shape of the source page: a stage 1080 wide needs a picture
            // 810 high.
            EXPECT_NEAR(picture.height, W * 0.75, 1e-6) << at;
            EXPECT_LE(picture.bottom(), text.y + Slack) << at;
            EXPECT_FALSE(overlap(text, book->ButBookLeft->boundsOnStage())) << at;
            EXPECT_FALSE(overlap(text, book->ButBookRight->boundsOnStage())) << at;
        } else {
            // Above the panel the picture fills the free height; what it hides lies above the
            // stage and behind the panel.
            EXPECT_LE(picture.y, Slack) << at;
            EXPECT_GE(picture.bottom(), panel.y - Slack) << at;
        }
        // Moves to the next smaller text, whose number the ASSERT at the top of the loop expects.
        book->ButMinus_mouseDown();
    }
}

TEST_P(ScreenSizes, RatingPromptInsideWithFingertipButtons)
{
    std::string const screen = describe(GetParam()) + " rating prompt";
    // Placed on the stage directly rather than opened by its event, so only the prompt's own
    // layout is tested.
    auto form = std::make_shared<ClassRatingForm>();
    t->stage().addChild(form);
    EXPECT_TRUE(inside(form->BackGround->boundsOnStage(), W, H, physical.edgeMargin())) << screen;
    std::vector<Control> controls;
    // The buttons are children of the background clip, and boundsOnStage() brings them into the
    // same coordinates as the stage edges.
    for (char const* name : { "ButOk", "ButLater", "ButNever" })
        controls.push_back({ name, form->BackGround->timelineChild(name)->boundsOnStage() });
    expectControls(screen, controls);
}

TEST_P(ScreenSizes, GrownUpsGateInsideWithFingertipKeys)
{
    std::string const screen = describe(GetParam()) + " grown-ups' gate";
    auto gate = std::make_shared<ClassParentGate>();
    t->stage().addChild(gate);
    EXPECT_TRUE(inside(gate->BackGround->boundsOnStage(), W, H)) << screen;
    std::vector<Control> controls;
    // All ten keys and the close button go into one list, so they are also checked against each
    // other for overlap.
    for (int digit = 0; digit <= 9; ++digit)
        controls.push_back({ "key " + std::to_string(digit), gate->BackGround->timelineChild("Key" + std::to_string(digit))->boundsOnStage() });
    controls.push_back({ "close", gate->BackGround->timelineChild("ButClose")->boundsOnStage() });
    expectControls(screen, controls);
}

TEST_P(ScreenSizes, MusicOverlayInside)
{
    auto overlay = std::make_shared<ClassMusicLoad>();
    t->stage().addChild(overlay);
    // The overlay has to keep the edge margin too, not merely stay on the stage.
    EXPECT_TRUE(inside(overlay->Gra->boundsOnStage(), W, H, physical.edgeMargin())) << describe(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenSizes, ::testing::ValuesIn(Screens), [](auto const& paramInfo) {
    auto name = describe(paramInfo.param);
    // GoogleTest accepts only letters, digits and underscores in parameter names, so the '@' in
    // the description has to go.
    std::replace(name.begin(), name.end(), '@', '_');
    return name;
});

}
