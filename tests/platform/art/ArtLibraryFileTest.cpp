/*
 * Checks the app's library.xml against tables of the values expected of it: symbol names, frame
 * counts, named children, text box designs, reference points and loop continuity. The fixture
 * loads the XML into the runtime's own ArtLibrary and collects log lines. The tests then either
 * build clips with create and measure them as display objects, or read the parsed definitions
 * through find. The tables repeat the design, so an intended change in library.xml needs the
 * matching row changed here. TALVANI_ART_SOURCE_DIR must name the folder that holds library.xml
 * and its svg folder.
 */
#include "platform/ArtLibrary.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/TextBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace platform;

namespace {

// A file that cannot be opened gives an empty string and no error, so a wrong path first shows in
// what load makes of empty text.
std::string readArt(std::string const& name)
{
    std::ifstream in(std::string(TALVANI_ART_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The app's own library.xml, loaded into the runtime so nested symbols resolve.
class ArtFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is set before load, so that the reason for a refused library is in lines and
        // can be printed by the assertion.
        setLogToStderr(false);
        setLogSink([this](std::string const& line) { lines.push_back(line); });
        ASSERT_TRUE(art().load(readArt("library.xml"))) << (lines.empty() ? "" : lines.back());
    }
    void TearDown() override
    {
        // The sink captures this fixture, and the log settings outlive it, so both are put back
        // before the fixture is destroyed.
        setLogSink({});
        setLogToStderr(true);
    }
    ArtLibrary& art() { return runtime.art(); }

    // Members are destroyed in reverse order, lines before runtime. A message logged while the
    // runtime goes down must therefore no longer reach the sink, which TearDown has removed by
    // then.
    Runtime runtime { Services {} };
    std::vector<std::string> lines;
};

// Follows timeline children by name: "Details/Title".
DisplayObjectPtr descend(ClipPtr const& clip, std::string const& path)
{
    // An empty path runs no step and gives back the clip itself.
    DisplayObjectPtr at = clip;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        auto asClip = std::dynamic_pointer_cast<Clip>(at);
        // Casting null gives null, so this catches both a step that was not found and one that is
        // no clip. The last step is not cast: it may be of another type, such as the text box in
        // "Gra/TextBox", and it is null if the child is missing.
        if (!asClip)
            return nullptr;
        at = asClip->timelineChild(part);
    }
    return at;
}

// The children are paths for descend. With an empty list only the name, the frame count and the
// presence of some content are checked.
struct SymbolCase {
    std::string name;
    int frames;
    std::vector<std::string> children;
};

// Two tests share this table: one walks every row, the other picks the previews by their
// "ClassPreview" prefix.
std::vector<SymbolCase> appSymbols()
{
    std::vector<SymbolCase> cases {
        { "clouds_main", 1, { "skyColorsMC" } },
        { "ClassSky", 4, {} },
        { "cloudImage", 4, {} },
        { "ClassSun", 1, {} },
        { "ray", 1, {} },
        { "ClassButLang", 1, {} },
        { "ClassButMusic", 2, {} },
        { "preloadmovie", 1, { "Animation" } },
        { "ClassFormLanguageGra", 1, {} },
        { "ClassFullScreenBlock", 1, {} },
        { "ClassButLanguageName", 2, { "Gra", "Gra/TextBox", "NotHumans" } },
        { "ClassTextLayout", 6, { "line" } },
        { "ClassShadow", 1, {} },
        { "ClassGetPercent", 1, {} },
        { "ClassBookBackToMenu", 1, {} },
        { "ClassLeft", 1, {} },
        { "ClassRight", 1, {} },
        { "ClassButMinus", 1, {} },
        { "ClassButPlus", 1, {} },
        { "ClassMusicLoadGra", 1, { "PlayingMusic", "PleaseWait", "NewMusic", "Count" } },
        { "ClassRatingFormGraphics", 1, { "ButOk", "ButLater", "ButNever", "ButOk/Label/Ok", "ButLater/Label/Later", "ButNever/Label/Never", "Question/RateUs" } },
        { "ClassRatingTextCanYouRateUs", 1, { "RateUs" } },
    };
    // The previews have the same named parts, so a book added here is also put under the animation
    // test below.
    for (auto const* book : { "PopoAndTheRabbit", "TimIsGoingToKindergarten", "WhoIsBetter", "TheBoredDog", "CandiesAreBadForTeeth",
             "KateArrivesInANewNeighborhood", "MishiGoesToSleep", "TediAndTheBallon", "TheFlyingUnicorns", "TheMagicBox" })
        cases.push_back({ std::string("ClassPreview") + book, 1, { "Slider", "Details", "Details/Title", "Details/Details" } });
    return cases;
}

TEST_F(ArtFileTest, EverySymbolTheAppNamesIsDrawnWithItsNamedChildren)
{
    for (auto const& c : appSymbols()) {
        SCOPED_TRACE(c.name);
        auto clip = art().create(c.name);
        // The assertion leaves the whole test, so the symbols after a failing one are not looked
        // at in that run.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->className(), c.name);
        EXPECT_EQ(clip->totalFrames(), c.frames);
        // An unknown name also gives a clip that is not null and bears that name, but has no
        // children. This count, together with the empty log at the end, tells a drawn symbol from
        // a missing one.
        EXPECT_GT(clip->numChildren(), 0u);
        for (auto const& path : c.children)
            EXPECT_NE(descend(clip, path), nullptr) << path;
    }
    EXPECT_EQ(lines, std::vector<std::string> {});
}

// The defaults describe the usual box, so a row spells out font, embed and line height only where
// it differs. The placeholder length is counted in bytes, as std::string does, not in characters.
struct BoxCase {
    std::string symbol;
    std::string box;
    double width, height, size;
    std::string align;
    bool wrap;
    size_t placeholderLength;
    std::string font = "Droid Sans Fallback";
    bool embed = true;
    bool lineHeightIsSize = false;
};

TEST_F(ArtFileTest, TextBoxesCarryTheirDesignValues)
{
    std::vector<BoxCase> cases {
        { "LanguageNameGra", "TextBox", 284.95, 70.55, 36, "center", true, 8 },
        { "ClassButLanguageName", "NotHumans", 654.95, 65.95, 35, "left", true, 22, "_sans", false },
        // The question's two lines only fit the box with lines as high as the size.
        { "ClassRatingTextCanYouRateUs", "RateUs", 272.35, 59.4, 23, "center", true, 28, "Droid Sans Fallback", true, true },
        { "ClassRatingLabelOk", "Ok", 236.2, 61.45, 36, "center", false, 7 },
        { "ClassRatingLabelLater", "Later", 236.2, 61.45, 36, "center", false, 7 },
        { "ClassRatingLabelNever", "Never", 232.75, 61.45, 36, "center", false, 7 },
        { "ClassMusicLoadGra", "PlayingMusic", 447.9, 70.55, 36, "center", true, 15 },
        { "ClassMusicLoadGra", "PleaseWait", 447.9, 70.55, 36, "center", true, 15 },
        { "ClassMusicLoadGra", "NewMusic", 447.9, 70.55, 36, "center", true, 15 },
        { "ClassMusicLoadGra", "Count", 161.95, 40.85, 33, "center", false, 1 },
        { "PreviewDetails", "Title", 891.95, 54.4, 45, "left", true, 5, "Droid Sans Fallback", true, true },
        { "PreviewDetails", "Details", 890.45, 55.9, 38, "left", true, 7, "Droid Sans Fallback", true, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.symbol + "/" + c.box);
        // The values are read from the definition, so no clip is built and each number is compared
        // as the XML gave it.
        auto const* def = art().find(c.symbol);
        ASSERT_NE(def, nullptr);
        auto it = std::find_if(def->children.begin(), def->children.end(), [&](ChildDef const& d) { return d.name == c.box; });
        ASSERT_NE(it, def->children.end());
        EXPECT_EQ(it->kind, ChildDef::Kind::Text);
        EXPECT_DOUBLE_EQ(it->width, c.width);
        EXPECT_DOUBLE_EQ(it->height, c.height);
        EXPECT_DOUBLE_EQ(it->fontSize, c.size);
        EXPECT_EQ(it->align, c.align);
        EXPECT_EQ(it->wrap, c.wrap);
        EXPECT_EQ(it->placeholder.size(), c.placeholderLength) << it->placeholder;
        EXPECT_EQ(it->font, c.font);
        EXPECT_EQ(it->embed, c.embed);
        EXPECT_EQ(it->lineHeightIsSize, c.lineHeightIsSize);
        // The conditional binds more loosely than ||, so either match selects the brown, which
        // covers two rows; the rest must be white.
        EXPECT_EQ(it->color, c.symbol == "LanguageNameGra" || c.box == "NotHumans" ? 0x5B3A29u : 0xFFFFFFu);
    }
    // The loop finds boxes by name and would not notice an extra child, so the count is checked
    // apart.
    EXPECT_EQ(art().find("PreviewDetails")->children.size(), 2u);
}

TEST_F(ArtFileTest, EachTextLayoutHoldsOneLineBoxAndAPanelOfItsProportions)
{
    struct Layout {
        double height, size, ratio;
    };
    std::vector<Layout> layouts { { 188, 51, 0.185 }, { 145.95, 45, 0.144 }, { 107.25, 34, 0.106 },
        { 75.55, 28, 0.0744 }, { 43.15, 22, 0.0425 }, { 28.8, 16, 0.0284 } };
    auto const* def = art().find("ClassTextLayout");
    ASSERT_NE(def, nullptr);
    auto clip = art().create("ClassTextLayout");
    // One symbol holds all the layouts, one per frame. Index f counts from 0 and the timeline from
    // 1, so layouts[0] belongs to frame 1.
    for (size_t f = 0; f < layouts.size(); ++f) {
        SCOPED_TRACE(f + 1);
        std::vector<ChildDef const*> texts, panels;
        for (auto const& c : def->children) {
            // If the symbol had fewer frames than the table has rows, at would throw and the test
            // would fail instead of reading past the end.
            if (!c.frames.at(f).present)
                continue;
            (c.kind == ChildDef::Kind::Text ? texts : panels).push_back(&c);
        }
        // Exactly one of each kind must be present, otherwise two layouts would overlap on this
        // frame.
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_EQ(panels.size(), 1u);
        auto const& line = *texts[0];
        EXPECT_EQ(line.name, "line");
        // The text keeps a side margin inside the panel, the same on both sides.
        EXPECT_GE(line.x, 0.025 * 1015);
        // Adding x on both sides of the width gives 1015 only if the right margin equals the left
        // one. The check above asks for a margin of at least 0.025 * 1015 = 25.375.
        EXPECT_DOUBLE_EQ(line.x + line.width + line.x, 1015);
        EXPECT_DOUBLE_EQ(line.height, layouts[f].height);
        EXPECT_DOUBLE_EQ(line.fontSize, layouts[f].size);
        EXPECT_EQ(line.align, "center");
        EXPECT_TRUE(line.wrap && line.lineHeightIsSize && line.embed);
        EXPECT_EQ(line.color, 0xFFFFFFu);

        // The reader takes the layout's aspect ratio from the clip as shown on that frame.
        clip->gotoAndStop(static_cast<int>(f + 1));
        // The ratios in the table are rounded. At a width of 1015, the tolerance of 0.0006 allows
        // about 0.6 units of height.
        EXPECT_NEAR(clip->height() / clip->width(), layouts[f].ratio, 0.0006);
        auto shown = clip->child<TextBox>("line");
        ASSERT_NE(shown, nullptr);
        EXPECT_DOUBLE_EQ(shown->boxHeight(), layouts[f].height);
    }
}

TEST_F(ArtFileTest, ReferencePointsSitWhereTheCodeTurnsThem)
{
    // Bounds are in the clip's own coordinates, whose origin is the point it rotates about. A
    // picture 100 wide is centred only if it starts at x = -50, while the ray has to start at x =
    // 0 so that it swings about its inner end.
    auto bounds = [this](std::string const& name) { return art().create(name)->contentBounds(); };
    Rect sun = bounds("ClassSun");
    EXPECT_DOUBLE_EQ(sun.x + sun.width / 2, 0);
    EXPECT_DOUBLE_EQ(sun.y + sun.height / 2, 0);
    Rect ray = bounds("ray");
    EXPECT_DOUBLE_EQ(ray.x, 0);
    EXPECT_GT(ray.width, ray.height);
    EXPECT_DOUBLE_EQ(ray.y + ray.height / 2, 0);
    auto cloud = art().create("cloudImage");
    // Each frame can show other content with other bounds, so centring is checked frame by frame.
    for (int f = 1; f <= cloud->totalFrames(); ++f) {
        cloud->gotoAndStop(f);
        Rect r = cloud->contentBounds();
        EXPECT_DOUBLE_EQ(r.x + r.width / 2, 0) << f;
        EXPECT_DOUBLE_EQ(r.y + r.height / 2, 0) << f;
    }
}

TEST_F(ArtFileTest, PreviewAnimationsMoveAndLoopWithoutAJump)
{
    for (auto const& c : appSymbols()) {
        // rfind with start position 0 can only match at the beginning, which makes this a prefix
        // test.
        if (c.name.rfind("ClassPreview", 0) != 0)
            continue;
        SCOPED_TRACE(c.name);
        auto slider = std::dynamic_pointer_cast<Clip>(art().create(c.name)->timelineChild("Slider"));
        ASSERT_NE(slider, nullptr);
        // Slider is the name of the instance; className gives the symbol behind it, whose
        // definition holds the states of every frame.
        auto const* def = art().find(slider->className());
        ASSERT_NE(def, nullptr);
        EXPECT_GE(def->frames, 120) << "a few seconds at 60 frames a second";
        // One child that differs from its own first frame in one of the compared values is enough,
        // so still backgrounds are allowed.
        bool moves = false;
        for (auto const& child : def->children) {
            auto const& first = child.frames.front();
            auto const& last = child.frames.back();
            for (auto const& s : child.frames)
                moves = moves || (s.animated && (s.x != first.x || s.y != first.y || s.rotation != first.rotation || s.scaleX != first.scaleX || s.alpha != first.alpha));
            // A jump while the child is invisible is no jump.
            if (first.alpha == 0 && last.alpha == 0)
                continue;
            // A playing clip goes from its last frame straight to its first, so the two states
            // must agree or the picture would jump at each loop.
            EXPECT_NEAR(last.x, first.x, 1e-9) << child.name;
            EXPECT_NEAR(last.y, first.y, 1e-9) << child.name;
            // Rotation is compared modulo 360, so a child that makes a full turn from 0 to 360
            // also counts as closing its loop.
            EXPECT_NEAR(std::fmod(last.rotation - first.rotation, 360), 0, 1e-9) << child.name;
            EXPECT_NEAR(last.alpha, first.alpha, 1e-9) << child.name;
        }
        EXPECT_TRUE(moves);
        // Pictures of the inner animation stay on the drawn scene (the card clips nothing).
        Rect scene = slider->timelineChild("Scene")->boundsInParent();
        // Every seventh frame is sampled: for 120 frames that is 1, 8, 15 and so on up to 120, 18
        // samples. The scene's bounds were taken once, on the first frame, and half a unit of
        // overhang is tolerated.
        for (int f = 1; f <= slider->totalFrames(); f += 7) {
            slider->gotoAndStop(f);
            Rect all = slider->contentBounds();
            EXPECT_LE(all.right(), scene.right() + 0.5) << f;
            EXPECT_LE(all.bottom(), scene.bottom() + 0.5) << f;
            EXPECT_GE(all.x, scene.x - 0.5) << f;
            EXPECT_GE(all.y, scene.y - 0.5) << f;
        }
    }
}

TEST_F(ArtFileTest, EveryPictureHasAnSvgSourceAndEverySourceIsUsed)
{
    namespace fs = std::filesystem;
    // A set, because several symbols may use the same picture.
    std::set<std::string> used;
    for (auto const& name : art().names()) {
        for (auto const& child : art().find(name)->children) {
            if (child.kind != ChildDef::Kind::Picture)
                continue;
            ASSERT_TRUE(child.src.ends_with(".png")) << child.src;
            // The cut drops four characters whatever they are, so the assertion on ".png" has to
            // come first. "sun.png" becomes "sun", which matches the stem of "sun.svg".
            used.insert(child.src.substr(0, child.src.size() - 4));
            EXPECT_GT(child.width, 0) << child.src;
            EXPECT_GT(child.height, 0) << child.src;
        }
    }
    std::set<std::string> sources;
    // The iterator does not enter subfolders, so the sources have to lie directly in svg.
    for (auto const& entry : fs::directory_iterator(std::string(TALVANI_ART_SOURCE_DIR) + "/svg")) {
        if (entry.path().extension() == ".svg")
            sources.insert(entry.path().stem().string());
    }
    // Comparing whole sets works both ways: a picture without a source fails, and so does a source
    // that no symbol uses.
    EXPECT_EQ(used, sources);
}

}
