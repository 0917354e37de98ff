/*
 * Tests how ArtLibrary parses XML, builds clips and applies the picture list, using small
 * libraries written inline. A load turns each symbol into a definition whose children hold one
 * state per frame; most tests read those states through find, and the later ones go on to create
 * clips from them. The fixture owns a library apart from any runtime, so tests that build clips
 * set up a Runtime first. Log lines are collected because refusals and unknown names are reported
 * there, and the log settings are global and must be restored after each test.
 */
#include "platform/ArtLibrary.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

class ArtLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogToStderr(false);
        setLogSink([this](std::string const& line) { lines.push_back(line); });
    }
    void TearDown() override
    {
        // The sink refers to this fixture's lines and must be gone before they are.
        setLogSink({});
        setLogToStderr(true);
    }

    // The index follows the order of the children in the XML. An index past the last child makes
    // at throw, which fails the test.
    ChildDef const& child(std::string const& symbol, size_t index)
    {
        auto const* def = art.find(symbol);
        EXPECT_NE(def, nullptr) << symbol;
        return def->children.at(index);
    }

    ArtLibrary art;
    std::vector<std::string> lines;
};

TEST_F(ArtLibraryTest, KeyframesExpandIntoOneStatePerFrame)
{
    // The tween runs over four steps from frame 3 to 7, so x rises by 20 / 4 = 5 and rotation by
    // 40 / 4 = 10 per frame: frame 5 has x = 20 and rotation = 20. The element's own x = 5 never
    // shows, since the first key's x = 10 also holds on frames 1 and 2. No key sets y, so it stays
    // 7 throughout.
    ASSERT_TRUE(art.load(R"(<library>
      <symbol name="Swing" frames="9">
        <picture name="p" src="p.png" w="10" h="10" x="5" y="7">
          <key frame="3" x="10" alpha="0"/>
          <key frame="7" x="30" rotation="40"/>
        </picture>
      </symbol></library>)"));
    auto const& states = child("Swing", 0).frames;
    ASSERT_EQ(states.size(), 9u);
    struct Case {
        int frame;
        double x, rotation, alpha;
    };
    // Before the first key and after the last the child holds still; unset key values carry over.
    for (auto c : std::vector<Case> { { 1, 10, 0, 0 }, { 3, 10, 0, 0 }, { 4, 15, 10, 0 }, { 5, 20, 20, 0 },
             { 6, 25, 30, 0 }, { 7, 30, 40, 0 }, { 9, 30, 40, 0 } }) {
        // Frames count from 1 in the XML, states from 0 in the vector.
        auto const& s = states[c.frame - 1];
        SCOPED_TRACE(c.frame);
        EXPECT_TRUE(s.present);
        EXPECT_TRUE(s.animated);
        EXPECT_DOUBLE_EQ(s.x, c.x);
        EXPECT_DOUBLE_EQ(s.y, 7);
        EXPECT_NEAR(s.rotation, c.rotation, 1e-9);
        EXPECT_DOUBLE_EQ(s.alpha, c.alpha);
    }
}

// From frame 1 to 5 there are four steps, so frame 2 is at t = 0.25 and frame 3 at t = 0.5. The
// expected values follow from the curves: sine is (1 - cos(pi * t)) / 2, giving 14.64 and 50; in
// is t * t, giving 6.25 and 25; out is 1 - (1 - t) * (1 - t), giving 43.75 and 75.
TEST_F(ArtLibraryTest, EaseShapesTheTweenThatLeavesItsKey)
{
    ASSERT_TRUE(art.load(R"(<library>
      <symbol name="E" frames="5">
        <picture name="sine" src="p.png" w="1" h="1"><key frame="1" y="0" ease="sine"/><key frame="5" y="100"/></picture>
        <picture name="in" src="p.png" w="1" h="1"><key frame="1" y="0" ease="in"/><key frame="5" y="100"/></picture>
        <picture name="out" src="p.png" w="1" h="1"><key frame="1" y="0" ease="out"/><key frame="5" y="100"/></picture>
      </symbol></library>)"));
    struct Case {
        size_t child;
        double atFrame2, atFrame3;
    };
    for (auto c : std::vector<Case> { { 0, 14.6446609, 50 }, { 1, 6.25, 25 }, { 2, 43.75, 75 } }) {
        SCOPED_TRACE(c.child);
        auto const& states = child("E", c.child).frames;
        EXPECT_NEAR(states[1].y, c.atFrame2, 1e-6);
        EXPECT_NEAR(states[2].y, c.atFrame3, 1e-6);
        // Whatever the curve, the tween must land on the value of the next key.
        EXPECT_DOUBLE_EQ(states[4].y, 100);
    }
}

// The pivot is given in the picture's own coordinates, so at rest it stands at (200 + 20, 50 +
// 100) = (220, 150). On frame 2 the offset (20, 100) is doubled to (40, 200) and turned by 90
// degrees to (-200, 40). The loader therefore has to move the position to (420, 110) to keep the
// pivot at (220, 150).
TEST_F(ArtLibraryTest, TurningAboutAPivotKeepsThePivotInPlace)
{
    ASSERT_TRUE(art.load(R"(<library>
      <symbol name="Balloon" frames="2">
        <picture name="b" src="b.png" w="40" h="100" x="200" y="50" pivotX="20" pivotY="100">
          <key frame="1" rotation="0"/><key frame="2" rotation="90" scale="2"/>
        </picture>
      </symbol></library>)"));
    for (auto const& s : child("Balloon", 0).frames) {
        Point pivot = Matrix::compose(s.x, s.y, s.scaleX, s.scaleY, s.rotation).apply({ 20, 100 });
        EXPECT_NEAR(pivot.x, 220, 1e-9);
        EXPECT_NEAR(pivot.y, 150, 1e-9);
    }
    // A key's single scale value must reach scaleY as well as scaleX.
    EXPECT_DOUBLE_EQ(child("Balloon", 0).frames[1].scaleY, 2);
}

TEST_F(ArtLibraryTest, FrameListsSayWhereAChildIsPresent)
{
    // Frame lists count from 1 and ranges include both ends, so "1,3-4,6" leaves out only 2 and 5
    // of the six frames.
    ASSERT_TRUE(art.load(R"(<library>
      <symbol name="Toggle" frames="6">
        <picture name="all" src="a.png" w="1" h="1" x="3"/>
        <picture name="some" src="b.png" w="1" h="1" frames="1,3-4,6"/>
      </symbol></library>)"));
    auto const& all = child("Toggle", 0).frames;
    auto const& some = child("Toggle", 1).frames;
    std::vector<bool> expected { true, false, true, true, false, true };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(all[i].present);
        // A child without keys is never placed by the timeline, so code may move it.
        EXPECT_FALSE(all[i].animated);
        // Even without keys each frame has a full state, filled from the element's own position.
        EXPECT_DOUBLE_EQ(all[i].x, 3);
        EXPECT_EQ(some[i].present, expected[i]) << "frame " << i + 1;
    }
}

TEST_F(ArtLibraryTest, ChildKindsCarryTheirDesign)
{
    // Panel refers to Empty, which is defined after it, so a nested symbol must be accepted
    // wherever it stands in the library.
    ASSERT_TRUE(art.load(R"(<library>
      <symbol name="Panel">
        <rect name="veil" w="100" h="50" color="#FF8000" alpha="0.25" touch="false"/>
        <instance name="Inner" symbol="Empty" x="4" y="5" scale="0.5"/>
        <text name="Caption" x="1" y="2" w="654.95" h="65.95" size="35" color="#5B3A29" align="start"
              wrap="true" multiline="true" lineHeight="size" font="_sans" embed="false" placeholder="abc"/>
      </symbol>
      <symbol name="Empty"/></library>)"));
    auto const& veil = child("Panel", 0);
    EXPECT_EQ(veil.kind, ChildDef::Kind::Rect);
    EXPECT_EQ(veil.color, 0xFF8000u);
    EXPECT_DOUBLE_EQ(veil.alpha, 0.25);
    EXPECT_FALSE(veil.touch);
    auto const& inner = child("Panel", 1);
    EXPECT_EQ(inner.kind, ChildDef::Kind::Instance);
    EXPECT_EQ(inner.symbol, "Empty");
    // The single scale attribute sets both axes.
    EXPECT_DOUBLE_EQ(inner.scaleX, 0.5);
    EXPECT_DOUBLE_EQ(inner.scaleY, 0.5);
    auto const& caption = child("Panel", 2);
    EXPECT_EQ(caption.kind, ChildDef::Kind::Text);
    EXPECT_DOUBLE_EQ(caption.width, 654.95);
    EXPECT_DOUBLE_EQ(caption.fontSize, 35);
    // The XML says "start", the definition holds "left".
    EXPECT_EQ(caption.align, "left");
    EXPECT_TRUE(caption.wrap && caption.multiline && caption.lineHeightIsSize);
    EXPECT_FALSE(caption.embed);
    EXPECT_EQ(caption.font, "_sans");
    EXPECT_EQ(caption.placeholder, "abc");
    // A symbol without a frames attribute has one frame.
    EXPECT_EQ(art.find("Empty")->frames, 1);
}

TEST_F(ArtLibraryTest, AFaultyLibraryIsRefusedWithAReasonAndTheOldOneStays)
{
    // This library is the one that must survive: each refused load below has to leave it whole,
    // with nothing of the new text mixed in.
    ASSERT_TRUE(art.load(R"(<library><symbol name="Kept"/></library>)"));
    struct Case {
        char const* what;
        char const* xml;
        char const* logged;
    };
    // Each row has one fault, and logged is a fragment that must appear in the message. The
    // fragments name the cause, so a load refused for some other reason fails the row too.
    std::vector<Case> cases {
        { "not XML", "<library><symbol name='A'>", "Art library unreadable" },
        { "no root", "<art/>", "no <library>" },
        { "unknown element", "<library><symbol name='A'><circle/></symbol></library>", "Unknown element <circle> in A" },
        { "key outside", "<library><symbol name='A' frames='2'><picture src='a.png'><key frame='3'/></picture></symbol></library>", "outside 1..2" },
        { "keys out of order", "<library><symbol name='A' frames='5'><picture name='p' src='a.png'><key frame='4'/><key frame='2'/></picture></symbol></library>", "not in frame order" },
        { "frame list outside", "<library><symbol name='A' frames='2'><picture src='a.png' frames='1-3'/></symbol></library>", "Bad frame list" },
        { "unknown nested symbol", "<library><symbol name='A'><instance name='i' symbol='Nope'/></symbol></library>", "uses unknown symbol Nope" },
        { "defined twice", "<library><symbol name='A'/><symbol name='A'/></library>", "defined twice" },
        { "climbing path", "<library><symbol name='A'><picture src='../../etc/passwd'/></symbol></library>", "Bad picture source" },
        { "bad number", "<library><symbol name='A'><rect w='wide'/></symbol></library>", "Bad number w" },
        { "bad colour", "<library><symbol name='A'><rect color='red'/></symbol></library>", "Bad color" },
        { "bad ease", "<library><symbol name='A' frames='2'><picture src='a.png'><key frame='1' ease='bounce'/></picture></symbol></library>", "Bad ease" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines are cleared for each row, because exactly one message per refusal is expected and
        // those of earlier rows would add up.
        lines.clear();
        EXPECT_FALSE(art.load(c.xml));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        // Some of the rows define a symbol A before or around the fault, so A turning up here
        // would mean a half-applied load.
        EXPECT_EQ(art.names(), std::vector<std::string> { "Kept" });
    }
}

TEST_F(ArtLibraryTest, UnknownNameLogsAndGivesAnEmptyClipOfThatName)
{
    // The fixture has no runtime of its own, and this test builds a clip.
    Runtime runtime(Services {});
    ASSERT_TRUE(art.load("<library><symbol name='A'/></library>"));
    // The caller gets a usable clip instead of null: one frame, no children, and the name that was
    // asked for. The fault shows only in the log.
    auto clip = art.create("ClassNoSuchThing");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->className(), "ClassNoSuchThing");
    EXPECT_EQ(clip->numChildren(), 0u);
    EXPECT_EQ(clip->totalFrames(), 1);
    EXPECT_EQ(lines, std::vector<std::string> { "Unknown symbol ClassNoSuchThing" });
}

// Adds nothing to Clip but a type of its own, so that a successful cast proves the factory was
// used.
class Linked : public Clip {
public:
    explicit Linked(SymbolDef const& def)
        : Clip(def)
    {
    }
};

TEST_F(ArtLibraryTest, ALinkedClassIsMadeByItsFactory)
{
    Runtime runtime(Services {});
    ASSERT_TRUE(art.load(R"(<library><symbol name="ClassLinkedForTest" frames="3"><rect name="r" w="1" h="1"/></symbol><symbol name="Plain"/></library>)"));
    std::string seen;
    // Registration goes through the class and not through art, so it is not tied to this library.
    // The factory keeps a reference to the local seen, so no code may create this name after the
    // test has ended.
    ArtLibrary::registerClass("ClassLinkedForTest", [&seen](SymbolDef const& def) {
        seen = def.name + "/" + std::to_string(def.frames);
        return std::make_shared<Linked>(def);
    });
    auto linked = art.create<Linked>("ClassLinkedForTest");
    ASSERT_NE(linked, nullptr);
    // The name and the 3 frames show that the factory received the parsed definition and not an
    // empty one.
    EXPECT_EQ(seen, "ClassLinkedForTest/3");
    EXPECT_EQ(linked->totalFrames(), 3);
    // The children are placed for a linked class as well, though its factory only passes the
    // definition on to Clip.
    EXPECT_NE(linked->timelineChild("r"), nullptr);

    // Without artwork the class still comes, so code that casts to it is not left with null.
    ArtLibrary::registerClass("ClassLinkedUndrawn", [](SymbolDef const& def) { return std::make_shared<Linked>(def); });
    EXPECT_NE(art.create<Linked>("ClassLinkedUndrawn"), nullptr);
    EXPECT_EQ(lines, std::vector<std::string> { "Unknown symbol ClassLinkedUndrawn" });
    // Plain has no factory and comes as an ordinary Clip, so asking for it as Linked gives null.
    EXPECT_EQ(art.create<Linked>("Plain"), nullptr);
}

}

// A list line holds the file name, the full size of the picture, the position and size of the part
// that was cut out, and whether it is opaque.
TEST(ArtPictures, TheBuildsListPlacesCutPicturesAndTellsTheOpaqueOnes)
{
    Runtime runtime({});
    auto& art = runtime.art();
    // Sun uses Ray twice, and Ray uses sun.png again. Collecting the pictures of Sun thus meets
    // sun.png, ray.png and repeats of both; the repeats must be dropped while the order of first
    // use stays.
    ASSERT_TRUE(art.load(R"(<library>
      <symbol name="Sun"><picture name="Disc" src="sun.png" x="-50" y="-50" w="100" h="100"/>
        <instance name="Ray" symbol="Ray"/><instance name="Ray2" symbol="Ray"/></symbol>
      <symbol name="Ray"><picture name="Beam" src="ray.png" w="40" h="10"/><picture name="Again" src="sun.png" w="1" h="1"/></symbol>
      <symbol name="Sky"><picture name="Fill" src="sky.png" w="1280" h="720"/></symbol>
    </library>)"));
    setLogToStderr(false);
    // The last two entries are malformed: bad.png has a width of 0 and short.png lacks the cut and
    // the opacity. They must not disturb the entries before them.
    art.loadPictureList("# a comment\n"
                        "sun.png 200 200 50 40 100 120 transparent\n"
                        "sky.png 1280 720 0 0 1280 720 opaque\n"
                        "bad.png 0 10 0 0 1 1 opaque\n"
                        "short.png 10 10\n");
    setLogToStderr(true);

    auto sun = art.create("Sun");
    auto disc = std::dynamic_pointer_cast<Bitmap>(sun->timelineChild("Disc"));
    ASSERT_TRUE(disc);
    // The layout still sees the whole design rectangle; the pixels go where the drawing is.
    EXPECT_EQ(disc->width(), 100);
    // The full 200 by 200 picture is laid out at 100 by 100, so the cut is halved: its position
    // (50, 40) becomes (25, 20) and its size 100 by 120 becomes 50 by 60.
    Rect drawn = disc->drawnBounds();
    EXPECT_DOUBLE_EQ(drawn.x, 25);
    EXPECT_DOUBLE_EQ(drawn.y, 20);
    EXPECT_DOUBLE_EQ(drawn.width, 50);
    EXPECT_DOUBLE_EQ(drawn.height, 60);
    EXPECT_FALSE(disc->opaque());
    EXPECT_TRUE(std::dynamic_pointer_cast<Bitmap>(art.create("Sky")->timelineChild("Fill"))->opaque());
    // Unlisted and badly listed pictures are whole and drawn blended.
    for (char const* name : { "ray.png", "bad.png", "short.png" }) {
        PictureInfo info = art.picture(name);
        EXPECT_EQ(info.width, 1) << name;
        EXPECT_FALSE(info.opaque) << name;
    }

    // Nested symbols are followed, and every file is named once.
    EXPECT_EQ(art.picturesOf({ "Sun", "Sky", "Nowhere" }), (std::vector<std::string> { "art/sun.png", "art/ray.png", "art/sky.png" }));
    // The callback writes to this local, and the check right after prefetch relies on the call
    // being made before prefetch returns. Starting from Ray, its own ray.png comes first.
    std::vector<std::string> asked;
    art.setPrefetcher([&](std::vector<std::string> const& paths) { asked = paths; });
    art.prefetch({ "Ray" });
    EXPECT_EQ(asked, (std::vector<std::string> { "art/ray.png", "art/sun.png" }));
}
