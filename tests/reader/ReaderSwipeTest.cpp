/*
 * Plays finger swipes and arrow presses on a book whose picture decodes wait until a test releases
 * them, then checks the current page, the picture and text shown, and how far the page is
 * displaced. Opening a book finishes page 1 and leaves later decodes held, so a test decides
 * whether a neighbour is ready before the finger moves. The clock is advanced by hand, which lets
 * a slide be examined halfway. Meanwhile a frame subscription counts frames whose text and picture
 * belong to different pages.
 */
#include "ReaderFixture.h"
#include "platform/Bitmap.h"
#include "platform/TextBox.h"
#include "reader/ClassBook.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace talvani;
using G = GlobalVarContainer;
using reader_test::Decoder;

namespace {

constexpr char Book[] = "Swipe Book";
constexpr double W = 1280;
constexpr double H = 800;
// The fixture's device has 1000 DPI: the tap distance is 100 pixels.
constexpr double FrameMs = 1000.0 / 24;

std::string textOf(int page)
{
    return "The text of page " + std::to_string(page);
}

class Swipe : public ::testing::Test {
protected:
    void open(int pages, bool rightToLeft = false)
    {
        install = std::make_unique<reader_test::FixtureInstall>();
        install->writeBook(Book, pages);
        world = std::make_unique<reader_test::ReaderWorld>(install->root(), W, H, Decoder::Held);
        // The reading direction is a global, so it is set on every open, before the book is made;
        // otherwise a right-to-left case would carry over into the next one.
        G::LangRightToLeft = rightToLeft;
        book = std::make_shared<ClassBook>(Book);
        book->LoadBook();
        world->t->stage().addChild(book);
        book->LoadImage();
        book->setVisible(true);
        // Every frame the child sees must show one page's text over that same page's picture.
        frames = world->rt().onEnterFrame().subscribe([this] {
            if (book->BookImages->numChildren() == 0)
                return;
            int const picture = pageOfPicture();
            // A picture that cannot be matched to a page gives 0 and is not counted, so tests also
            // check pageOfPicture directly.
            if (picture != 0 && line().text() != textOf(picture))
                ++mismatchedFrames;
        });
        // Later pages stay held. An ASSERT in a helper returns from the helper alone, so a failure
        // here fails the test but its body still runs on.
        ASSERT_TRUE(finish(1));
    }
    void TearDown() override
    {
        // The subscription goes first because its callback reads the book; then the book, the
        // world whose stage held it, and last the installation the world reads. Looping tests call
        // this by hand, and gtest calls it again at the end, when the pointers are already empty.
        frames.reset();
        book.reset();
        world.reset();
        install.reset();
    }

    bool arrived(int page)
    {
        return world->settle([&] { return book->LoadedImages.contains(page) && !book->IsDecoding(page); });
    }
    bool finish(int page)
    {
        // The held decoder is given the bytes of the file, not a page number, so the same file is
        // read again here. If it cannot be read, the result is false without any waiting.
        auto bytes = world->rt().files().readBytes(platform::Area::Install, std::string("Books/") + Book + "/" + std::to_string(page) + ".jpg");
        return bytes && world->held->finish(*bytes) && arrived(page);
    }
    // Lets every held decode finish, as a page that stays on screen long enough does.
    void preloadAll()
    {
        // Each round releases what is held, then waits until the reader's count of decoding pages
        // equals the decoder's count of held ones, so no finished picture is still on its way. A
        // round that ends with none held is the last.
        for (;;) {
            world->held->finishAll();
            // The answers may ask for further pictures, which are held again.
            ASSERT_TRUE(world->settle([&] { return decoding() == world->held->held(); }));
            if (world->held->held() == 0)
                return;
        }
    }
    size_t decoding() const
    {
        size_t n = 0;
        for (int p = 1; p <= book->MaxPages; ++p)
            n += book->IsDecoding(p) ? 1 : 0;
        return n;
    }
    // Looks up the shown image in the cache to find its page. Gives 0 if the layer does not have
    // exactly one child, or if that child's image is not a cached page.
    int pageOfPicture() const
    {
        if (book->BookImages->numChildren() != 1)
            return 0;
        auto* picture = dynamic_cast<platform::Bitmap*>(book->BookImages->childAt(0).get());
        for (auto const& [page, image] : book->LoadedImages) {
            if (picture && picture->image() == image)
                return page;
        }
        return 0;
    }
    platform::TextBox& line() const { return *book->BookText->child<platform::TextBox>("line"); }

    // A finger down at fromX, moved to toX in even steps, one a frame, and held there.
    void drag(double fromX, double toX, int steps = 8)
    {
        world->rt().touchDown(fromX, 300);
        for (int i = 1; i <= steps; ++i) {
            // Each position is worked out from the start, so rounding does not build up: 640 to
            // 140 in 8 steps goes 577.5, 515 and so on, ending on 140.
            world->rt().touchMove(fromX + (toX - fromX) * i / steps, 300);
            world->t->advance(FrameMs);
        }
        // Still for a frame: the release is no flick.
        world->t->advance(FrameMs);
    }
    void lift(double x)
    {
        world->rt().touchUp(x, 300);
    }
    double pageOffset() const { return book->BookImages->x(); }

    std::unique_ptr<reader_test::FixtureInstall> install;
    std::unique_ptr<reader_test::ReaderWorld> world;
    std::shared_ptr<ClassBook> book;
    platform::Subscription frames;
    int mismatchedFrames = 0;
};

}

TEST_F(Swipe, TurnsInReadingDirectionAsTheMatchingArrowDoes)
{
    struct Case {
        char const* name;
        bool rightToLeft;
        double fingerMove;
        int page;
        // Where the incoming page waits for the swipe.
        NeighbourPages::Side side;
    };
    // Page 2 of 3 is the starting point because it has a neighbour on each side. Reading direction
    // mirrors the swipe: page 3 waits on the right for a finger moving left in the first case, and
    // on the left for a finger moving right in the third.
    std::vector<Case> cases = {
        { "left-to-right, finger to the left: forward", false, -500, 3, NeighbourPages::Side::Right },
        { "left-to-right, finger to the right: back", false, 500, 1, NeighbourPages::Side::Left },
        { "right-to-left, finger to the right: forward", true, 500, 3, NeighbourPages::Side::Left },
        { "right-to-left, finger to the left: back", true, -500, 1, NeighbourPages::Side::Right },
    };
    for (auto const& c : cases) {
        mismatchedFrames = 0;
        open(3, c.rightToLeft);
        book->ButBookRight_mouseDown();
        ASSERT_TRUE(finish(2)) << c.name;
        preloadAll();
        // Counted after the preloads, so the one request allowed on top of this number is the one
        // for the page turned to.
        size_t const requestsBefore = world->recorded->urls.size();

        drag(640, 640 + c.fingerMove);
        EXPECT_NEAR(pageOffset(), c.fingerMove, 1e-9) << c.name << ": the page follows the finger";
        EXPECT_NEAR(book->BookText->x(), c.fingerMove, 1e-9) << c.name;
        EXPECT_EQ(book->Neighbours->page(c.side), c.page) << c.name;
        EXPECT_TRUE(book->Neighbours->hasPicture(c.side)) << c.name;
        EXPECT_EQ(book->CurrentPage, 2) << c.name << ": nothing turns while the finger is down";

        lift(640 + c.fingerMove);
        // After 100 ms the page has moved on beyond the 500 pixels where the finger left it, yet
        // the current page changes only when the slide ends.
        world->t->advance(100);
        EXPECT_EQ(book->CurrentPage, 2) << c.name << ": still sliding";
        EXPECT_GT(std::abs(pageOffset()), std::abs(c.fingerMove)) << c.name;
        world->t->advance(200);
        EXPECT_EQ(book->CurrentPage, c.page) << c.name;
        EXPECT_EQ(pageOfPicture(), c.page) << c.name;
        EXPECT_EQ(line().text(), textOf(c.page)) << c.name;
        EXPECT_DOUBLE_EQ(pageOffset(), 0) << c.name;
        EXPECT_EQ(book->ButBookLeft->visible(), c.page > 1) << c.name;
        EXPECT_EQ(book->ButBookRight->visible(), c.page < 3) << c.name;
        world->t->advance(ClassBook::StayMs);
        ASSERT_EQ(world->recorded->urls.size(), requestsBefore + 1) << c.name;
        EXPECT_NE(world->recorded->urls.back().find("&pg=" + std::to_string(c.page)), std::string::npos) << c.name;
        EXPECT_EQ(mismatchedFrames, 0) << c.name;
        TearDown();
    }
}

TEST_F(Swipe, ShortSwipesAndTapsLeaveThePage)
{
    struct Case {
        char const* name;
        double fingerMove;
        // Where the page stands while the finger is held.
        double heldOffset;
    };
    // Past the tap distance the page takes up the whole finger move: held at -40 it stands at -40,
    // with no tap distance taken off.
    std::vector<Case> cases = {
        // At the fixture's 100 DPI the tap distance is 10 px and a turn takes half an inch, 50 px.
        { "within the tap distance: the page does not move", -8, 0 },
        { "past the tap distance, less than half an inch", -40, -40 },
        { "back to where it began", 0, 0 },
    };
    for (auto const& c : cases) {
        open(3);
        preloadAll();
        drag(640, 640 + c.fingerMove);
        EXPECT_NEAR(pageOffset(), c.heldOffset, 1e-9) << c.name;
        lift(640 + c.fingerMove);
        // The extra frame lets the tick that ends the animation run, even if SpringBackMs is not a
        // whole number of frames.
        world->t->advance(PageSwipe::SpringBackMs + FrameMs);
        EXPECT_DOUBLE_EQ(pageOffset(), 0) << c.name << ": sprung back";
        EXPECT_FALSE(book->Swipe().active()) << c.name;
        EXPECT_EQ(book->CurrentPage, 1) << c.name;
        EXPECT_EQ(pageOfPicture(), 1) << c.name;
        TearDown();
    }
}

TEST_F(Swipe, AQuickFlickTurnsEvenWhenShort)
{
    open(3);
    preloadAll();
    // Sent by hand because drag ends with a still frame, which would take the speed out of the
    // release. Here the last move covers 90 pixels in one frame and the finger lifts right after
    // it.
    world->rt().touchDown(640, 300);
    world->rt().touchMove(560, 300);
    world->t->advance(FrameMs);
    world->rt().touchMove(470, 300);
    world->t->advance(FrameMs);
    lift(470);
    world->t->advance(PageSwipe::SlideMs + FrameMs);
    EXPECT_EQ(book->CurrentPage, 2);
}

TEST_F(Swipe, PastTheFirstOrTheLastPageThePageResistsAndSpringsBack)
{
    struct Case {
        char const* name;
        bool toLastPage;
        double fingerMove;
    };
    std::vector<Case> cases = {
        { "back from the first page", false, 600 },
        { "forward from the last page", true, -600 },
    };
    for (auto const& c : cases) {
        open(2);
        if (c.toLastPage) {
            book->ButBookRight_mouseDown();
            ASSERT_TRUE(finish(2));
        }
        preloadAll();
        int const page = book->CurrentPage;
        drag(640, 640 + c.fingerMove);
        // With no page beyond, the offset is the finger move times Resistance, and even 600 pixels
        // of finger travel end in a spring-back.
        EXPECT_NEAR(pageOffset(), c.fingerMove * PageSwipe::Resistance, 1e-9) << c.name;
        lift(640 + c.fingerMove);
        world->t->advance(PageSwipe::SpringBackMs + FrameMs);
        EXPECT_DOUBLE_EQ(pageOffset(), 0) << c.name;
        EXPECT_EQ(book->CurrentPage, page) << c.name;
        TearDown();
    }
}

TEST_F(Swipe, ASwipeDuringTheNextPicturesDecodeHoldsThePageUntilItArrives)
{
    open(3);
    ASSERT_TRUE(book->IsDecoding(2)) << "page 2 is preloaded, and held";
    drag(900, 300);
    EXPECT_FALSE(book->Neighbours->hasPicture(NeighbourPages::Side::Right));
    lift(300);
    world->t->advance(2000);
    EXPECT_EQ(book->CurrentPage, 1) << "no turn to a page without its picture";
    EXPECT_EQ(pageOfPicture(), 1);
    EXPECT_EQ(line().text(), textOf(1));
    EXPECT_NEAR(pageOffset(), -600, 1e-9) << "the page waits where the finger left it";
    ASSERT_TRUE(finish(2));
    EXPECT_TRUE(book->Neighbours->hasPicture(NeighbourPages::Side::Right));
    // No new touch is sent: the arrival of the picture alone starts the slide that was put off at
    // release.
    world->t->advance(PageSwipe::SlideMs + FrameMs);
    EXPECT_EQ(book->CurrentPage, 2);
    EXPECT_EQ(pageOfPicture(), 2);
    EXPECT_EQ(line().text(), textOf(2));
    EXPECT_DOUBLE_EQ(pageOffset(), 0);
    EXPECT_EQ(mismatchedFrames, 0);
}

TEST_F(Swipe, AnArrowTurnToAPageNotDecodedChangesTextAndPictureInOneFrame)
{
    open(4);
    ASSERT_TRUE(finish(2));
    book->ButBookRight_mouseDown();
    ASSERT_EQ(pageOfPicture(), 2) << "a preloaded page turns at once";
    EXPECT_EQ(line().text(), textOf(2));
    // Page 3 is preloaded but held: the turn waits for it with page 2 on the screen.
    book->ButBookRight_mouseDown();
    world->t->advance(500);
    EXPECT_EQ(pageOfPicture(), 2);
    EXPECT_EQ(line().text(), textOf(2));
    ASSERT_TRUE(finish(3));
    EXPECT_EQ(pageOfPicture(), 3);
    EXPECT_EQ(line().text(), textOf(3));
    world->t->advance(500);
    EXPECT_EQ(mismatchedFrames, 0);
}

TEST_F(Swipe, AnArrowPressDuringASlideTurnsOnceFromThePageShown)
{
    open(3);
    preloadAll();
    drag(900, 300);
    lift(300);
    world->t->advance(FrameMs);
    // The slide towards page 2 is one frame old and page 1 is still current, so the press means 1
    // to 2. Had the slide turned the page as well, the result would be 3.
    book->ButBookRight_mouseDown();
    world->t->advance(PageSwipe::SlideMs + FrameMs);
    EXPECT_EQ(book->CurrentPage, 2) << "the arrow took over; the slide did not turn again";
    EXPECT_DOUBLE_EQ(pageOffset(), 0);
}

TEST_F(Swipe, OnlyTheShownPageAndItsNeighboursAreOnTheStage)
{
    open(5);
    for (int page = 2; page <= 5; ++page) {
        preloadAll();
        book->ButBookRight_mouseDown();
        ASSERT_EQ(pageOfPicture(), page);
    }
    preloadAll();
    // Drawn pictures: the picture layer's and the neighbours'.
    size_t bitmaps = 0;
    // A std::function, since the lambda has to call itself for the children. Bitmaps without an
    // image are passed over, so empty ones do not add to the count.
    std::function<void(platform::DisplayObject&)> count = [&](platform::DisplayObject& o) {
        if (auto* b = dynamic_cast<platform::Bitmap*>(&o); b && b->image())
            ++bitmaps;
        if (auto* c = dynamic_cast<platform::Container*>(&o)) {
            for (auto const& child : c->children())
                count(*child);
        }
    };
    count(*book);
    EXPECT_EQ(bitmaps, 2u) << "page 5 and page 4; a last page has one neighbour";
    EXPECT_EQ(book->LoadedImages.size(), 5u) << "the cache keeps every page";
}
