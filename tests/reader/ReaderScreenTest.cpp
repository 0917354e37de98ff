/*
 * Drives a whole ClassBook on a test stage, with books written to a temporary install directory,
 * real or held JPEG decodes, and taps at stage positions. Two clocks are kept apart: settle waits
 * in real time for decodes to answer, while advance moves the virtual time that the 2.5 second
 * stay on a page is measured in. Results are read from the book's public state, its clips and the
 * URLs the recording HTTP client collected. The world is built before the book because it sets the
 * globals the layout uses, and a test that needs another value at opening sets it between the two.
 */
#include "ReaderFixture.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/TextBox.h"
#include "reader/ClassBook.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace talvani;
using G = GlobalVarContainer;
using reader_test::Decoder;

namespace {

// The space in the name matters to the reporting tests, where it appears in the URL as an
// underscore: bk=Fixture_Book.
constexpr char Book[] = "Fixture Book";

// A JPEG whose frame header claims another size than its scan holds.
std::vector<uint8_t> claimingSize(std::vector<uint8_t> jpeg, int width, int height)
{
    // The bound covers the furthest byte written, i + 8, and being a sum it cannot wrap on a short
    // or empty file. Without a frame header the bytes come back unchanged.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // The marker is followed by a two-byte length and one byte of precision, so the height
            // starts at offset 5 and the width at 7, high byte first. A height of 7000 is written
            // as 0x1B, 0x58.
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// Members are destroyed in reverse order, the book first, then the world, then the install
// directory, so the files outlast what reads them.
class Reader : public ::testing::Test {
protected:
    void open(int pages, double w = 1280, double h = 800, int pictureWidth = 400, int pictureHeight = 300)
    {
        install.writeBook(Book, pages, pictureWidth, pictureHeight);
        start(w, h);
    }
    // Returns with page 1 still decoding, since nothing here runs the loop that delivers the
    // answer. A test therefore waits with arrived, or with finish when the decoder is Held, before
    // it looks at the picture. Files a test wants in the book from the start have to be written
    // before this call.
    void start(double w = 1280, double h = 800, Decoder decoder = Decoder::Real)
    {
        world = std::make_unique<reader_test::ReaderWorld>(install.root(), w, h, decoder);
        book = std::make_shared<ClassBook>(Book);
        book->LoadBook();
        world->t->stage().addChild(book);
        // As the controller shows a book: once more LoadImage, then visible.
        show();
    }
    void show()
    {
        book->LoadImage();
        book->setVisible(true);
    }
    // The book goes before the world whose stage and runtime it was built on. Tests that build
    // several worlds in a loop release them in the same order.
    void TearDown() override
    {
        book.reset();
        world.reset();
    }

    // Waits for a successful decode. A picture that fails never enters LoadedImages, so this would
    // run into the time limit and return false; decodesDone is the wait for that case.
    bool arrived(int page)
    {
        return world->settle([&] { return book->LoadedImages.contains(page) && !book->IsDecoding(page); });
    }
    bool decodesDone()
    {
        // Page 1 is looked at even when MaxPages is 0, because a book without pages still loads a
        // first picture.
        return world->settle([&] {
            for (int p = 1; p <= std::max(1, book->MaxPages); ++p) {
                if (book->IsDecoding(p))
                    return false;
            }
            return true;
        });
    }
    // Taps the middle of the button's box through the stage instead of calling its handler, so
    // visibility and whatever lies on top count. A book that was not added to the stage cannot be
    // pressed this way.
    void press(platform::ClipPtr const& button)
    {
        auto b = button->boundsOnStage();
        world->t->tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Exactly one child is required: an old picture left beneath the new one is reported as no
    // picture at all.
    platform::Bitmap* shownPicture() const
    {
        if (book->BookImages->numChildren() != 1)
            return nullptr;
        return dynamic_cast<platform::Bitmap*>(book->BookImages->childAt(0).get());
    }
    // Compares the image object itself with the cache entry, not its size or pixels, so two pages
    // with equal pictures are still told apart. A page missing from the cache counts as not
    // showing.
    bool showing(int page) const
    {
        auto* picture = shownPicture();
        auto cached = book->LoadedImages.find(page);
        return picture && cached != book->LoadedImages.end() && picture->image() == cached->second;
    }
    platform::TextBox& line() const { return *book->BookText->child<platform::TextBox>("line"); }
    std::vector<std::string> const& requests() const { return world->recorded->urls; }
    // Lets the held decode of that page's picture finish and its answer arrive.
    bool finish(int page)
    {
        // A held decode is found by its bytes, so the page's file is read again to name it. The
        // decode has to be released before arrived can succeed, which the order of the && keeps; a
        // page with no held decode gives false at once.
        auto bytes = world->rt().files().readBytes(platform::Area::Install, std::string("Books/") + Book + "/" + std::to_string(page) + ".jpg");
        return bytes && world->held->finish(*bytes) && arrived(page);
    }

    reader_test::FixtureInstall install;
    std::unique_ptr<reader_test::ReaderWorld> world;
    std::shared_ptr<ClassBook> book;
};

}

TEST_F(Reader, OpensWithTheLargestTextWhosePanelIsLowerThanOneButton)
{
    install.writeBook(Book, 1);
    struct Case {
        double buttonShare;
        int layout;
    };
    // The panel ratios follow the boxes: 0.185, 0.144, 0.106, 0.0744, 0.0425, 0.0284.
    std::vector<Case> cases = { { 0.1, 4 }, { 0.2, 1 }, { 0.15, 2 }, { 0.05, 5 }, { 0.01, 6 } };
    // The first ratio below the button's share wins: for 0.1, 0.106 is too high and 0.0744 fits,
    // hence layout 4. For 0.01 even 0.0284 is too high, and the last layout is taken.
    for (auto const& c : cases) {
        world = std::make_unique<reader_test::ReaderWorld>(install.root(), 1280, 800, Decoder::None);
        // Set after the world, which fills in its own button size, and before LoadBook, which
        // picks the layout from it.
        G::ButtonSize = 1280 * c.buttonShare;
        book = std::make_shared<ClassBook>(Book);
        book->LoadBook();
        EXPECT_EQ(book->CurrentLayout(), c.layout) << c.buttonShare;
        EXPECT_NEAR(book->SavedBookTextHeight, 1280 * book->SavedBookTextRatio, 1e-9);
        EXPECT_NEAR(book->BookText->y() + book->SavedBookTextHeight, 800, 1e-9) << "the panel sits on the bottom edge";
        book.reset();
        world.reset();
    }
}

TEST_F(Reader, LayersAndButtonsAreWhereTheChildExpectsThem)
{
    open(3);
    // With these values Gap is 25.6 and the text size buttons are 76.8 wide: minus starts at
    // 1075.2 and ends at 1152, plus starts at 1198.08.
    double const W = 1280, H = 800, B = 128, Gap = B / 5;
    auto const& layers = book->BookContainer->children();
    ASSERT_EQ(layers.size(), 7u);
    EXPECT_EQ(layers[0], book->Sky);
    EXPECT_EQ(layers[1], book->BookImages);
    EXPECT_EQ(layers[2], book->BookText);
    EXPECT_EQ(layers[3], book->Shadow);
    EXPECT_EQ(layers[4], book->Neighbours) << "the pages a swipe brings in, beside the page";
    EXPECT_EQ(layers[5], book->Percent);
    EXPECT_EQ(layers[6], book->BookInterface);
    EXPECT_DOUBLE_EQ(book->Sky->width(), W);
    EXPECT_DOUBLE_EQ(book->Sky->height(), H);
    EXPECT_DOUBLE_EQ(book->Shadow->width(), W);
    EXPECT_NEAR(book->Shadow->y() + book->Shadow->height(), book->BookText->y(), 1e-9);
    EXPECT_DOUBLE_EQ(book->width(), W) << "the controller scales the book by its width";

    struct Case {
        platform::ClipPtr button;
        double x, y, size;
        bool shown;
    };
    std::vector<Case> cases = {
        { book->ButBookBack, 0, 0, B, true },
        { book->ButBookLeft, 0, H / 2 - B / 2, B, false },
        { book->ButBookRight, W - B, H / 2 - B / 2, B, true },
        { book->ButMinus, W - 2 * Gap - 1.2 * B, 0, 0.6 * B, true },
        { book->ButPlus, W - 0.6 * B - 0.2 * Gap, 0, 0.6 * B, true },
    };
    for (auto const& c : cases) {
        auto const b = c.button->boundsOnStage();
        EXPECT_NEAR(b.x, c.x, 1e-9) << c.button->name();
        EXPECT_NEAR(b.y, c.y, 1e-9) << c.button->name();
        EXPECT_NEAR(b.width, c.size, 1e-9) << c.button->name();
        EXPECT_NEAR(b.height, c.size, 1e-9) << c.button->name();
        EXPECT_EQ(c.button->visible(), c.shown) << c.button->name();
    }

    // A press anywhere else lands on the book, never on what lies beneath it.
    for (platform::Point p : { platform::Point { 640, 400 }, { 640, 790 }, { 5, 300 } }) {
        auto* target = world->t->stage().hitTest(p);
        ASSERT_TRUE(target);
        bool inBook = false;
        // The hit may be any descendant, so the parents are followed up to the stage to see
        // whether the book is among them.
        for (auto* o = static_cast<platform::DisplayObject*>(target); o; o = o->parent())
            inBook = inBook || o == book.get();
        EXPECT_TRUE(inBook);
    }
}

TEST_F(Reader, OnePageBookOpensWithoutTheNextArrow)
{
    open(1);
    EXPECT_FALSE(book->ButBookRight->visible());
    EXPECT_FALSE(book->ButBookLeft->visible());
}

TEST_F(Reader, FirstPageTextAtOncePictureWhenDecodedThenTheNextPreloaded)
{
    open(2);
    EXPECT_EQ(line().text(), "The text of page 1");
    EXPECT_TRUE(book->IsDecoding(1));
    EXPECT_EQ(book->BookImages->numChildren(), 0u);
    ASSERT_TRUE(arrived(1));
    EXPECT_TRUE(showing(1));
    EXPECT_EQ(book->OriginalWidth, 400);
    EXPECT_EQ(book->OriginalHeight, 300);
    // Both states are accepted because the real decoder may already have finished page 2 by the
    // time this line runs.
    EXPECT_TRUE(book->IsDecoding(2) || book->LoadedImages.contains(2)) << "the next page is decoded while page 1 is read";
}

TEST_F(Reader, PageArrowsKeepThePageInsideTheBook)
{
    open(3);
    ASSERT_TRUE(arrived(1));
    press(book->ButBookRight);
    EXPECT_EQ(book->CurrentPage, 2);
    EXPECT_TRUE(book->ButBookLeft->visible());
    // The turn changes CurrentPage at once, but the text waits for the picture, so the line is
    // read after this wait.
    ASSERT_TRUE(world->settle([&] { return showing(2); }));
    EXPECT_EQ(line().text(), "The text of page 2");
    press(book->ButBookRight);
    EXPECT_EQ(book->CurrentPage, 3);
    EXPECT_FALSE(book->ButBookRight->visible());
    press(book->ButBookRight); // hidden: the press lands on the sky
    EXPECT_EQ(book->CurrentPage, 3);
    press(book->ButBookLeft);
    press(book->ButBookLeft);
    EXPECT_EQ(book->CurrentPage, 1);
    EXPECT_FALSE(book->ButBookLeft->visible());
    EXPECT_TRUE(book->ButBookRight->visible());
    press(book->ButBookLeft);
    EXPECT_EQ(book->CurrentPage, 1);
    // Answers for pages 2 and 3 may still come in after the way back; once all are in, page 1 must
    // be the one on the stage.
    ASSERT_TRUE(decodesDone());
    EXPECT_TRUE(showing(1));
}

TEST_F(Reader, TwoQuickTurnsWhilePageTwoDecodes)
{
    install.writeBook(Book, 4);
    start(1280, 800, Decoder::Held);
    ASSERT_TRUE(finish(1));
    ASSERT_TRUE(showing(1));
    ASSERT_TRUE(book->IsDecoding(2)) << "page 2 is preloaded, and held";
    press(book->ButBookRight);
    press(book->ButBookRight);
    EXPECT_EQ(book->CurrentPage, 3);
    EXPECT_TRUE(showing(1)) << "page 1 stays, text and picture, until page 3 arrives";
    EXPECT_EQ(line().text(), "The text of page 1");
    // An answer for a page that is no longer the current one goes into the cache without touching
    // the stage.
    ASSERT_TRUE(finish(2));
    EXPECT_TRUE(showing(1));
    EXPECT_TRUE(book->LoadedImages.contains(2));
    ASSERT_TRUE(finish(3));
    EXPECT_TRUE(showing(3));
    EXPECT_EQ(line().text(), "The text of page 3");
    // Page 3 has been up for the full stay by now. A second request would mean that the stay begun
    // on page 1, or one for the skipped page 2, was still running.
    world->t->advance(2500);
    ASSERT_EQ(requests().size(), 1u) << "page 1's stay ended when the child turned away from it";
    EXPECT_NE(requests()[0].find("&pg=3&"), std::string::npos);
}

TEST_F(Reader, ALateDecodeOfAPageLeftBehindNeitherShowsNorRestartsTheStay)
{
    open(3);
    ASSERT_TRUE(arrived(1));
    press(book->ButBookRight);
    press(book->ButBookLeft); // page 1 again, from the cache
    EXPECT_TRUE(showing(1));
    // The stay began at the turn back to page 1. 1000 + 1499 is one millisecond short of 2500, and
    // the next step completes it. Had page 2's answer at 1000 restarted the stay, the report would
    // come at 3500. The sum works out because waiting for a decode moves no virtual time.
    world->t->advance(1000);
    ASSERT_TRUE(arrived(2));
    EXPECT_TRUE(showing(1));
    world->t->advance(1499);
    EXPECT_TRUE(requests().empty());
    world->t->advance(1);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_NE(requests()[0].find("&pg=1&"), std::string::npos);
}

TEST_F(Reader, TextSizePressWhileThePictureDecodes)
{
    open(2);
    ASSERT_EQ(book->CurrentLayout(), 4);
    press(book->ButMinus);
    EXPECT_EQ(book->CurrentLayout(), 5);
    EXPECT_EQ(line().text(), "The text of page 1");
    // An upper bound, as 22 is the drawn size of layout 5 and the text may be set smaller to fit
    // its box.
    EXPECT_LE(line().currentFormat().size, 22);
    EXPECT_EQ(book->BookImages->numChildren(), 0u);
    ASSERT_TRUE(arrived(1));
    ASSERT_TRUE(showing(1));
    // A 4:3 picture across 1280 would be 960 high, more than the stage, so the free height above
    // the panel decides the size.
    EXPECT_NEAR(shownPicture()->height(), 800 - book->SavedBookTextHeight, 1e-9);

    press(book->ButPlus);
    press(book->ButPlus);
    EXPECT_EQ(book->CurrentLayout(), 3);
    EXPECT_NEAR(shownPicture()->height(), 800 - book->SavedBookTextHeight, 1e-9) << "fitted again to the new free height";
    EXPECT_NEAR(book->Percent->height(), shownPicture()->height(), 1e-9);
    EXPECT_LE(line().currentFormat().size, 34);
}

TEST_F(Reader, TextSizeStepsStopAtBothEnds)
{
    open(1);
    struct Case {
        void (ClassBook::*press)();
        int times;
        int layout;
    };
    // The cases run on from one another, starting at layout 4: five presses reach 1 after three
    // and stay there, nine go from 1 to 6 after five, and two more lead back to 4.
    std::vector<Case> cases = {
        { &ClassBook::ButPlus_mouseDown, 5, 1 },
        { &ClassBook::ButPlus_mouseDown, 1, 1 },
        { &ClassBook::ButMinus_mouseDown, 9, 6 },
        { &ClassBook::ButMinus_mouseDown, 1, 6 },
        { &ClassBook::ButPlus_mouseDown, 2, 4 },
    };
    for (auto const& c : cases) {
        for (int i = 0; i < c.times; ++i)
            (book.get()->*c.press)();
        EXPECT_EQ(book->CurrentLayout(), c.layout);
        EXPECT_NEAR(book->BookText->y() + book->SavedBookTextHeight, 800, 1e-9);
        EXPECT_EQ(line().text(), "The text of page 1");
    }
    // The saved maximum of each layout is its design size.
    EXPECT_EQ(book->SavedMaxSize, (std::map<int, double> { { 1, 51 }, { 2, 45 }, { 3, 34 }, { 4, 28 }, { 5, 22 }, { 6, 16 } }));
}

TEST_F(Reader, PageTextFollowsTheLanguageDirection)
{
    open(1);
    // The direction is picked up when the text is laid out, by showing the book here and by the
    // text size step below, so a change to the global alone is not what the test relies on.
    G::LangRightToLeft = true;
    show();
    EXPECT_EQ(line().direction(), platform::TextDirection::RightToLeft);
    G::LangRightToLeft = false;
    press(book->ButMinus);
    EXPECT_EQ(line().direction(), platform::TextDirection::LeftToRight);
}

TEST_F(Reader, DecodesCoverThePictureOnTheStageWithoutDecodingFullSize)
{
    struct Case {
        double w, h;
    };
    for (auto const& c : std::vector<Case> { { 1280, 800 }, { 2340, 1080 }, { 1080, 2340 }, { 640, 400 } }) {
        reader_test::FixtureInstall fresh;
        fresh.writeBook(Book, 3, 2048, 1536);
        // Page 2 is wider than the reference and is stretched to page 1's ratio; page 3 is taller.
        fresh.write(Book, "2.jpg", reader_test::MakeJpeg(2048, 1024));
        fresh.write(Book, "3.jpg", reader_test::MakeJpeg(1536, 2048));
        world = std::make_unique<reader_test::ReaderWorld>(fresh.root(), c.w, c.h, Decoder::Real);
        book = std::make_shared<ClassBook>(Book);
        // LoadBook alone starts the first decode and shows its picture. The book is not put on the
        // stage here, which is why pages are turned by calling the handler.
        book->LoadBook();
        platform::Rect placeOfPageOne;
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                book->ButBookRight_mouseDown();
            ASSERT_TRUE(arrived(page));
            auto* picture = shownPicture();
            ASSERT_TRUE(picture);
            auto const& image = *picture->image();
            // Every page takes page 1's place, at page 1's 4:3, whatever its own aspect.
            platform::Rect const place { picture->x(), picture->y(), picture->width(), picture->height() };
            EXPECT_NEAR(place.height / place.width, 0.75, 1e-9) << c.w << "x" << c.h << " page " << page;
            if (page == 1)
                placeOfPageOne = place;
            EXPECT_NEAR(place.x, placeOfPageOne.x, 1e-9) << c.w << "x" << c.h << " page " << page;
            EXPECT_NEAR(place.y, placeOfPageOne.y, 1e-9) << c.w << "x" << c.h << " page " << page;
            EXPECT_NEAR(place.width, placeOfPageOne.width, 1e-9) << c.w << "x" << c.h << " page " << page;
            EXPECT_NEAR(place.height, placeOfPageOne.height, 1e-9) << c.w << "x" << c.h << " page " << page;
            // Never enlarged: a picture smaller than its place on the stage is decoded whole.
            double const needW = std::min<double>(picture->width(), image.sourceWidth);
            double const needH = std::min<double>(picture->height(), image.sourceHeight);
            EXPECT_GE(image.width + 0.5, needW) << c.w << "x" << c.h << " page " << page;
            EXPECT_GE(image.height + 0.5, needH) << c.w << "x" << c.h << " page " << page;
            // Limited to the 1280 × 800 and 640 × 400 stages, where the 2048 wide source is far
            // larger than its place.
            if (page == 1 && c.w <= 1280 && c.h <= 800) {
                EXPECT_LT(image.width, image.sourceWidth) << "a small stage needs no full-size picture";
            }
        }
        book.reset();
        world.reset();
    }
}

TEST_F(Reader, PictureFitUsesTheBookAndPageAllowances)
{
    install.writeBook(Book, 2, 1000, 750);
    // The two numbers are heights in percent of the picture: above 10 and below 85 may be hidden,
    // so the bottom allowance is 100 - 85 = 15. The first line belongs to page 1.
    install.write(Book, "p.txt", std::string("10,85\n"));
    start(1000, 600);
    ASSERT_TRUE(arrived(1));
    double const F = 600 - book->SavedBookTextHeight;
    // Page 1 may hide 10% at the top and 15% at the bottom; the book-wide limit is 25%.
    double const h = 1000 * 0.75;
    // The picture is 750 high at full width. With a panel higher than 37.5, the excess h - F is
    // over a quarter of that, so D is 187.5 and t, the share above the top edge, is 75.
    double const D = std::min(h - F, 0.25 * h);
    double const t = D * 10 / 25;
    auto* picture = shownPicture();
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->y(), -t, 1e-9);
    EXPECT_NEAR(picture->height(), F + D, 1e-9);
    EXPECT_NEAR(picture->x(), (1000 - (F + D) / 0.75) / 2, 1e-9);
    EXPECT_NEAR(book->Percent->y(), picture->y(), 1e-9);
    EXPECT_NEAR(book->Percent->width(), picture->width(), 1e-9);
    // Page 2 has no line, so it is not cropped.
    press(book->ButBookRight);
    ASSERT_TRUE(arrived(2));
    EXPECT_NEAR(shownPicture()->y(), 0, 1e-9);
    EXPECT_NEAR(shownPicture()->height(), F, 1e-9);
}

TEST_F(Reader, StayTimerReportsEachShowingOnceAfterTwoAndAHalfSeconds)
{
    open(3);
    ASSERT_TRUE(arrived(1));
    // One millisecond short of the stay, so that the step of 1 below shows both the exact limit
    // and that the text size press left the timer alone.
    world->t->advance(2499);
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(book->StayedOnPage);
    press(book->ButMinus); // a text size step neither reports nor restarts the stay
    world->t->advance(1);
    EXPECT_TRUE(book->StayedOnPage);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0], G::BooksStatsPhpPath + "?cnt=us&lng=en&bk=Fixture_Book&pg=1&ses=123456");
    world->t->advance(10000);
    EXPECT_EQ(requests().size(), 1u);

    // Leaving cancels the stay; showing the book again starts it anew.
    press(book->ButBookRight);
    ASSERT_TRUE(arrived(2));
    // 2000 on page 2 is not carried over: after the return the full 2500 is needed again before
    // the second report.
    world->t->advance(2000);
    press(book->ButBookBack);
    EXPECT_FALSE(book->visible());
    world->t->advance(5000);
    EXPECT_EQ(requests().size(), 1u);
    show();
    world->t->advance(2500);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1], G::BooksStatsPhpPath + "?cnt=us&lng=en&bk=Fixture_Book&pg=2&ses=123456");
    press(book->ButBookRight);
    ASSERT_TRUE(arrived(3));
    world->t->advance(2500);
    ASSERT_EQ(requests().size(), 3u);
    // The last page of the book adds las=1, which the two earlier reports lack.
    EXPECT_EQ(requests()[2], G::BooksStatsPhpPath + "?cnt=us&lng=en&bk=Fixture_Book&pg=3&ses=123456&las=1");
}

TEST_F(Reader, RatingPromptOnlyAfterAStayOnTheLastPageOfAnEvenStart)
{
    struct Case {
        char const* name;
        int pages;
        double timesOpened;
        double stay;
        bool turnToLastPage;
        int prompts;
        // After showing the book again, staying 2.5 s and leaving once more.
        int promptsAfterSecondLeave;
    };
    // The "left before 2.5 s" case is the one whose second leave differs: the first visit misses
    // the stay, the second completes it and prompts. For "answered for good", 10000 is even too,
    // so the count itself has to stop the prompt.
    std::vector<Case> cases = {
        { "even start, stayed on the last page", 2, 4, 2500, true, 1, 1 },
        { "odd start", 2, 3, 2500, true, 0, 0 },
        { "left before 2.5 s", 2, 4, 2499, true, 0, 1 },
        { "not on the last page", 2, 4, 2500, false, 0, 0 },
        { "the user answered for good", 2, 10000, 2500, true, 0, 0 },
        { "a book of one page", 1, 2, 2500, false, 1, 1 },
        { "a book of no pages never asks", 0, 2, 2500, false, 0, 0 },
    };
    for (auto const& c : cases) {
        reader_test::FixtureInstall fresh;
        fresh.writeBook(Book, std::max(1, c.pages));
        // Without the links file the page count is 0 while the picture of page 1 still arrives and
        // is stayed on, so the missing prompt comes from the count.
        if (c.pages == 0)
            std::filesystem::remove(fresh.root() + "/Books/" + Book + "/0links.txt");
        world = std::make_unique<reader_test::ReaderWorld>(fresh.root(), 1280, 800, Decoder::Real);
        G::CurrentTimesOpened = c.timesOpened;
        int prompts = 0;
        auto subscription = world->t->stage().subscribe(CustomEvent::OPEN_RATING, [&] { ++prompts; });
        book = std::make_shared<ClassBook>(Book);
        book->LoadBook();
        world->t->stage().addChild(book);
        show();
        if (c.turnToLastPage)
            book->ButBookRight_mouseDown();
        ASSERT_TRUE(arrived(book->CurrentPage)) << c.name;
        world->t->advance(c.stay);
        press(book->ButBookBack);
        EXPECT_FALSE(book->visible()) << c.name;
        EXPECT_EQ(prompts, c.prompts) << c.name;
        // A case that prompted is followed by one expecting false here, so the flag has to be
        // cleared when the next world and book are set up.
        EXPECT_EQ(G::ShowedRating, c.prompts > 0) << c.name;

        // The prompt opens at most once a run.
        show();
        world->t->advance(2500);
        press(book->ButBookBack);
        EXPECT_EQ(prompts, c.promptsAfterSecondLeave) << c.name << ", second leave";
        // Released while the stage it subscribed to still exists; its callback also refers to the
        // local counter.
        subscription.reset();
        book.reset();
        world.reset();
    }
}

TEST_F(Reader, APictureThatFailsToDecodeIsLikeAMissingOneAndIsTriedAgain)
{
    auto const good = reader_test::MakeJpeg(400, 300);
    struct Case {
        char const* name;
        std::vector<uint8_t> bytes;
    };
    // The third entry is an intact scan under a header claiming 10000 × 7000, which is 70
    // megapixels.
    std::vector<Case> cases = {
        { "not a JPEG", std::vector<uint8_t>(5000, 0x42) },
        { "truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)) },
        { "over 64 megapixels", claimingSize(good, 10000, 7000) },
        { "empty file", {} },
    };
    for (auto const& c : cases) {
        reader_test::FixtureInstall fresh;
        fresh.writeBook(Book, 3);
        fresh.write(Book, "2.jpg", c.bytes);
        world = std::make_unique<reader_test::ReaderWorld>(fresh.root(), 1280, 800, Decoder::Real);
        book = std::make_shared<ClassBook>(Book);
        book->LoadBook();
        world->t->stage().addChild(book);
        show();
        ASSERT_TRUE(arrived(1)) << c.name;
        // Moves to layout 5 first, so that a failed decode falling back to the opening layout 4
        // would be noticed below.
        press(book->ButMinus);
        press(book->ButBookRight);
        ASSERT_TRUE(decodesDone()) << c.name;
        // The child stays in the book on page 2, as with a missing picture.
        EXPECT_TRUE(book->visible()) << c.name;
        EXPECT_EQ(book->CurrentPage, 2) << c.name;
        EXPECT_EQ(book->CurrentLayout(), 5) << c.name;
        // Once the decode has failed, page 2's text appears above page 1's picture; while a decode
        // is still under way the old text stays.
        EXPECT_EQ(line().text(), "The text of page 2") << c.name;
        EXPECT_TRUE(showing(1)) << c.name;
        EXPECT_FALSE(book->LoadedImages.contains(2)) << c.name;
        EXPECT_TRUE(book->LoadedImages.contains(1)) << c.name;
        world->t->advance(5000);
        // Page 1's stay ended when the child turned to wait for page 2's picture, and a page
        // seen without its picture is not reported as read.
        EXPECT_EQ(requests().size(), 0u) << c.name;

        // The child can still turn the pages, and the page is tried again.
        press(book->ButBookRight);
        ASSERT_TRUE(arrived(3)) << c.name;
        world->t->advance(20);
        EXPECT_EQ(line().text(), "The text of page 3") << c.name;
        press(book->ButBookLeft);
        // A failure is not remembered: the page is neither in the cache nor marked as done, so
        // turning to it starts a new decode.
        EXPECT_TRUE(book->IsDecoding(2)) << c.name << ": the same page is tried again";
        ASSERT_TRUE(decodesDone()) << c.name;
        EXPECT_TRUE(book->visible()) << c.name;
        EXPECT_EQ(book->CurrentPage, 2) << c.name;
        book.reset();
        world.reset();
    }
}

TEST_F(Reader, AMissingPictureLeavesThePreviousOneAndItsStay)
{
    open(3);
    // Done before page 1's answer is let in, because that answer starts the preload of page 2,
    // which would otherwise find the file.
    std::filesystem::remove(install.root() + "/Books/" + Book + "/2.jpg");
    ASSERT_TRUE(arrived(1));
    world->t->advance(1000);
    press(book->ButBookRight);
    EXPECT_FALSE(book->IsDecoding(2));
    EXPECT_EQ(line().text(), "The text of page 2");
    EXPECT_TRUE(showing(1));
    // 1000 + 1500 completes the stay begun on page 1, since no decode was started to end it. The
    // report names the page current at that moment, hence pg=2.
    world->t->advance(1500);
    ASSERT_EQ(requests().size(), 1u) << "page 1's stay timer ran on";
    EXPECT_NE(requests()[0].find("&pg=2&"), std::string::npos);
    EXPECT_TRUE(book->visible());
}

TEST_F(Reader, APictureArrivingAfterTheChildLeftWaitsForTheNextShowing)
{
    open(2);
    press(book->ButBookBack);
    // The answer is kept in the cache but neither put on the stage nor timed while the book is
    // hidden. The next showing does both, so its stay counts from there.
    ASSERT_TRUE(arrived(1));
    EXPECT_EQ(book->BookImages->numChildren(), 0u);
    world->t->advance(5000);
    EXPECT_TRUE(requests().empty());
    show();
    EXPECT_TRUE(showing(1));
    world->t->advance(2500);
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(Reader, ADroppedBookIgnoresItsDecodesStillUnderWay)
{
    open(2);
    ASSERT_TRUE(book->IsDecoding(1));
    std::weak_ptr<ClassBook> weak = book;
    world->t->stage().removeChild(book.get());
    book.reset();
    // Expiring here shows that the decode under way does not own the book, so its answer must cope
    // with the book being gone.
    EXPECT_TRUE(weak.expired());
    // The decoder answers in order: once this one is back, the dropped book's answer has come too.
    bool done = false;
    world->rt().jpeg().decode(reader_test::MakeJpeg(16, 16), 0, 0, [&](platform::ImagePtr) { done = true; });
    EXPECT_TRUE(world->settle([&] { return done; }));
    world->t->advance(3000);
    EXPECT_TRUE(requests().empty());
}

TEST_F(Reader, APressOnThePictureLogsItsHeightInCropUnits)
{
    open(1);
    ASSERT_TRUE(arrived(1));
    std::vector<std::string> lines;
    platform::setLogSink([&](std::string const& l) { lines.push_back(l); });
    double const h = book->Percent->height();
    // Crop units run from 0 at the top of the picture to 100 at its bottom, as in p.txt, so a
    // quarter of the height reads 25. Without allowances the picture starts at y 0, and stage and
    // picture heights agree.
    world->t->tap(640, h / 4);
    // The sink writes to a local vector, so it is removed before the assert below can leave the
    // test.
    platform::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(std::stod(lines[0]), 25, 1e-9);
    EXPECT_EQ(book->CurrentPage, 1);
    EXPECT_TRUE(book->visible());
}
