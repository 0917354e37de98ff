/*
 * Plays whole books with a silent speech engine and checks what a child would hear and see: the
 * text and language spoken, the word lit, the page turn that follows and the toggle that controls
 * it. start() builds a world, swaps in the silent services, saves the toggle and opens the book at
 * page 1; heard() then moves the test clock until the voice stops. The log is captured for the
 * whole test, and its exact lines are used to count how often a page was begun and finished.
 */
#include "ReaderFixture.h"
#include "platform/Log.h"
#include "platform/TextBox.h"
#include "platform/sound/SilentSoundManager.h"
#include "platform/speech/SilentSpeech.h"
#include "platform/speech/SpeechWords.h"
#include "reader/ClassBook.h"
#include "reader/ReadAloud.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>

using namespace talvani;
using G = GlobalVarContainer;
using reader_test::Decoder;

namespace {

constexpr char Book[] = "Aloud Book";

// A test that calls start() twice must reset book and world in between. Otherwise the new world is
// built first, and the old one's destructor then resets the shared state that the new one has just
// set.
class ReadingAloud : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setLogSink([this](std::string const& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        // The book goes before the world it lives in, and the sink last, as it points into this
        // fixture.
        book.reset();
        world.reset();
        platform::setLogSink({});
    }

    // A book whose pages have texts in the given languages and pictures 400 × 300.
    void writeBook(std::map<std::string, std::vector<std::string>> const& texts)
    {
        // The page count comes from the first language in map order, so the map must not be empty
        // and its languages should have equally many texts. An untranslated page is passed as an
        // empty string.
        size_t const pages = texts.begin()->second.size();
        std::string links;
        for (size_t p = 1; p <= pages; ++p) {
            links += "page" + std::to_string(p) + "\r";
            install.write(Book, std::to_string(p) + ".jpg", reader_test::MakeJpeg(400, 300, static_cast<uint8_t>(40 * p)));
        }
        install.write(Book, "0.xml", reader_test::CatalogueXml(texts));
        install.write(Book, "0links.txt", links);
    }

    void start(std::string const& language = "en", std::optional<std::string> saved = "1",
        platform::SpeechEngine engine = platform::SpeechEngine::Ready, double w = 1280, double h = 800)
    {
        world = std::make_unique<reader_test::ReaderWorld>(install.root(), w, h, Decoder::Real);
        speech = std::make_shared<platform::SilentSpeech>(engine);
        sound = std::make_shared<platform::SilentSoundManager>();
        // The services are replaced before the book is made, so it meets the silent ones from the
        // start.
        world->rt().services().speech = speech;
        world->rt().services().sound = sound;
        // Building the world resets the shared state, so the language can be set only after it.
        G::Language = language;
        G::LanguagesSupported->emplace(language, "1");
        G::LangRightToLeft = language == "ar" || language == "iw";
        // The toggle file must exist before the book loads; without a value no file is written, as
        // on a first run.
        if (saved)
            world->rt().files().writeText(ReadAloud::FileName, *saved);
        book = std::make_shared<ClassBook>(Book);
        book->LoadBook();
        world->t->stage().addChild(book);
        book->LoadImage();
        book->setVisible(true);
        // ASSERT_TRUE returns from the function it is in, which is why start() has to return void.
        ASSERT_TRUE(shown(1));
    }

    // True only if the picture is loaded and decoded and the book is still on that page.
    bool shown(int page)
    {
        bool const arrived = world->settle([&] { return book->LoadedImages.contains(page) && !book->IsDecoding(page); });
        // The picture shows on the next turn of the loop.
        world->t->advance(1);
        return arrived && book->CurrentPage == page;
    }

    platform::TextBox& line() const { return *book->BookText->child<platform::TextBox>("line"); }
    ReadAloud& aloud() const { return *book->readAloud(); }
    // Taps the middle of the target, so the press travels through the stage as a finger's would,
    // instead of calling the handler directly.
    void press(platform::DisplayObject const& target)
    {
        auto b = target.boundsOnStage();
        world->t->tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Compares whole lines, so a longer line that merely contains the text is not counted.
    int count(std::string const& text) const { return static_cast<int>(std::count(log.begin(), log.end(), text)); }

    // The highlights the child sees, in the order they come, until the page is read.
    std::vector<std::u16string> heard()
    {
        std::vector<std::u16string> words;
        std::optional<platform::TextBox::Highlight> last;
        // Highlight positions are UTF-16 offsets, so the text is converted before pieces are cut
        // from it. It is taken once, so the page must not change while this runs.
        auto const text = platform::speech::Utf16(line().text());
        // At most 2000 steps of 10 ms, so a voice that never ends stops the loop after 20 s of
        // test time.
        for (int step = 0; step < 2000 && speech->speaking(); ++step) {
            world->t->advance(10);
            auto const& lit = line().highlight();
            if (!lit)
                continue;
            // A word stays lit over many steps and is noted only when the highlight changes. A gap
            // between words leaves last as it is, so the same range lit again after a gap is not
            // counted twice.
            if (lit != last)
                words.push_back(text.substr(lit->start, lit->end - lit->start));
            last = lit;
            for (auto const& box : line().highlightBoxes()) {
                // Half a unit of slack at either edge allows for rounding in the text layout.
                EXPECT_GT(box.width, 0);
                EXPECT_GE(box.x, -0.5);
                EXPECT_LE(box.x + box.width, line().boxWidth() + 0.5);
            }
        }
        return words;
    }

    reader_test::FixtureInstall install;
    std::unique_ptr<reader_test::ReaderWorld> world;
    std::shared_ptr<platform::SilentSpeech> speech;
    std::shared_ptr<platform::SilentSoundManager> sound;
    std::shared_ptr<ClassBook> book;
    std::vector<std::string> log;
};

std::u16string u(char const* utf8)
{
    return platform::speech::Utf16(utf8);
}

}

// The word lists are compared exactly only for English and Arabic. For Thai and Japanese the
// number of lit pieces must match what WordsOf() finds, so a different ICU dictionary does not
// fail the test.
TEST_F(ReadingAloud, EachWordIsLitAsItIsSpokenInEveryScript)
{
    struct Case {
        char const* language;
        char const* text;
        std::vector<std::u16string> words;
    };
    std::vector<Case> const cases = {
        { "en", "Popo has a rabbit.", { u("Popo"), u("has"), u("a"), u("rabbit") } },
        { "ar", "هذه بوبو. لديها أرنب.", { u("هذه"), u("بوبو"), u("لديها"), u("أرنب") } },
        { "th", "โปโปมีกระต่าย", { u("โป"), u("โป"), u("มี"), u("กระต่าย") } },
        { "ja", "ポポはうさぎがすき。", { u("ポポ"), u("は"), u("うさぎ"), u("が"), u("すき") } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.language);
        // English is the book's own fallback and can be in the map only once, so it gets a book
        // without a second language.
        if (std::string(c.language) == "en")
            writeBook({ { "en", { c.text, c.text } } });
        else
            writeBook({ { "en", { "English page one", "English page two" } }, { c.language, { c.text, c.text } } });
        start(c.language);
        EXPECT_EQ(speech->lastText(), c.text);
        EXPECT_EQ(speech->lastLanguage(), c.language);
        EXPECT_EQ(count(std::string("Read aloud: page 1, ") + c.language), 1);
        auto words = heard();
        // ICU's dictionary decides how Thai and Japanese split; each lit piece is one of its words.
        auto const expected = platform::speech::WordsOf(platform::speech::Utf16(c.text), c.language);
        ASSERT_EQ(words.size(), expected.size());
        if (std::string(c.language) == "en" || std::string(c.language) == "ar") {
            EXPECT_EQ(words, c.words);
        }
        EXPECT_FALSE(line().highlight()) << "the text is plain again when the page is read";
        EXPECT_EQ(count("Read aloud done: page 1"), 1);
        book.reset();
        world.reset();
        // The log is emptied along with the world, or the counts of the next language would
        // include this one's lines.
        log.clear();
    }
}

// Each change of the box's left edge is taken as the next word. The four words have to fit on one
// line, since a wrap would send the edge back to the right.
TEST_F(ReadingAloud, RightToLeftWordsAreLitFromTheRight)
{
    writeBook({ { "en", { "one" } }, { "ar", { "هذه بوبو لديها أرنب" } } });
    start("ar");
    world->t->advance(1);
    auto first = line().highlightBoxes();
    ASSERT_EQ(first.size(), 1u);
    std::vector<platform::Rect> boxes { first[0] };
    while (speech->speaking() && boxes.size() < 4) {
        world->t->advance(10);
        auto now = line().highlightBoxes();
        if (!now.empty() && now[0].x != boxes.back().x)
            boxes.push_back(now[0]);
    }
    ASSERT_EQ(boxes.size(), 4u);
    for (size_t i = 1; i < boxes.size(); ++i)
        EXPECT_LT(boxes[i].x, boxes[i - 1].x) << "word " << i << " lies left of the one before";
}

// The size buttons are pressed six times each way, larger first. The sentence has 17 words, and
// heard() checks the box of each lit one against the edges of the text box.
TEST_F(ReadingAloud, HighlightsStayInsideTheBoxAtTheSmallestAndLargestText)
{
    writeBook({ { "en", { "Mini wants to play. Leo throws the red ball over the fence, and Mini runs after it." } } });
    start("en");
    for (auto press : { &ClassBook::ButPlus_mouseDown, &ClassBook::ButMinus_mouseDown }) {
        for (int i = 0; i < 6; ++i)
            (book.get()->*press)();
        // The first press turns reading off and the second turns it on again, which starts the
        // page from its first word at the new text size.
        aloud().ButReadAloud_mouseDown();
        aloud().ButReadAloud_mouseDown();
        ASSERT_TRUE(speech->speaking());
        auto words = heard();
        EXPECT_EQ(words.size(), 17u) << book->CurrentLayout();
    }
}

// A voice cut off by a turn does not count as done, so page 1 gets no "done" line. The music stays
// ducked because page 2 is being read.
TEST_F(ReadingAloud, APageTurnSilencesTheVoiceAndReadsTheNewPage)
{
    writeBook({ { "en", { "The first page is long enough", "The second page", "The third" } } });
    start();
    world->t->advance(300);
    ASSERT_TRUE(line().highlight());
    press(*book->ButBookRight);
    // Page 2 may be decoded ahead already and read at once; page 1's voice has stopped either way.
    EXPECT_TRUE(!speech->speaking() || speech->lastText() == "The second page") << "never two voices";
    EXPECT_EQ(count("Read aloud done: page 1"), 0);
    ASSERT_TRUE(shown(2));
    EXPECT_EQ(speech->lastText(), "The second page");
    EXPECT_EQ(count("Read aloud: page 2, en"), 1);
    EXPECT_EQ(sound->ducking(), platform::Ducking::UnderSpeech);
}

TEST_F(ReadingAloud, ARedPageTurnsItselfUnlessTheChildPresses)
{
    writeBook({ { "en", { "One", "Two", "Three" } } });
    start();
    heard();
    EXPECT_EQ(count("Read aloud done: page 1"), 1);
    EXPECT_EQ(sound->ducking(), platform::Ducking::Off) << "the music comes back";
    EXPECT_TRUE(aloud().turnPending());
    // heard() moves in steps of 10 ms, so up to 10 ms of the wait may be gone when it returns.
    // Stopping 20 ms short is still before the turn, and 30 ms more is past it.
    world->t->advance(ReadAloud::TurnAfterMs - 20);
    EXPECT_EQ(book->CurrentPage, 1);
    world->t->advance(30);
    ASSERT_TRUE(shown(2));
    EXPECT_EQ(world->recorded->urls.size(), 1u) << "page 1 was reported before the turn";

    // A press anywhere on the reader calls the turn off.
    heard();
    ASSERT_TRUE(aloud().turnPending());
    world->t->tap(G::_stageWidth / 2, G::_stageHeight / 3);
    EXPECT_FALSE(aloud().turnPending());
    // Twice the normal wait, to show that the turn was called off and not just delayed.
    world->t->advance(ReadAloud::TurnAfterMs * 2);
    EXPECT_EQ(book->CurrentPage, 2);

    // The last page is read, and then the book waits.
    press(*book->ButBookRight);
    ASSERT_TRUE(shown(3));
    heard();
    EXPECT_EQ(count("Read aloud done: page 3"), 1);
    EXPECT_FALSE(aloud().turnPending());
}

// Page 1 is begun three times in all: at the first opening, when the book is opened again and when
// the app returns to the front. Each of them starts from the first word, because being silenced
// does not keep a place in the text.
TEST_F(ReadingAloud, LeavingTheBookOrTheAppSilencesIt)
{
    writeBook({ { "en", { "A page that takes a while to read", "Two" } } });
    start();
    world->t->advance(200);
    press(*book->ButBookBack);
    EXPECT_FALSE(speech->speaking());
    EXPECT_FALSE(line().highlight());
    world->t->advance(10000);
    EXPECT_EQ(book->CurrentPage, 1) << "no turn after the book is gone";

    book->LoadImage();
    book->setVisible(true);
    ASSERT_TRUE(shown(1));
    ASSERT_TRUE(speech->speaking());
    world->rt().setForeground(false);
    EXPECT_FALSE(speech->speaking());
    EXPECT_EQ(sound->ducking(), platform::Ducking::Off);
    world->rt().setForeground(true);
    EXPECT_TRUE(speech->speaking()) << "back in front, the page is read from its start";
    EXPECT_EQ(count("Read aloud: page 1, en"), 3);

    // A book dropped while it speaks takes its voice with it.
    world->t->stage().removeChild(book.get());
    book.reset();
    EXPECT_FALSE(speech->speaking());
}

// Only the exact text "1" means on; a missing file, an empty one or any other word means off. The
// button shows frame 1 for on and frame 2 for off.
TEST_F(ReadingAloud, TheToggleIsRememberedAcrossStarts)
{
    writeBook({ { "en", { "One", "Two" } } });
    struct Case {
        std::optional<std::string> file;
        ReadAloudState state;
    };
    std::vector<Case> const cases = { { "1", ReadAloudState::On }, { "0", ReadAloudState::Off }, { std::nullopt, ReadAloudState::Off },
        { "yes", ReadAloudState::Off }, { "", ReadAloudState::Off } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.file.value_or("(none)"));
        start("en", c.file);
        EXPECT_EQ(aloud().state(), c.state);
        EXPECT_EQ(speech->speaking(), c.state == ReadAloudState::On);
        EXPECT_EQ(aloud().button()->currentFrame(), c.state == ReadAloudState::On ? 1 : 2);
        EXPECT_TRUE(aloud().button()->visible());
        book.reset();
        world.reset();
    }

    start("en", "0");
    auto b = aloud().button()->boundsOnStage();
    // On a stage 1280 wide ButtonSize is 128 and ButtonGap 25.6, which puts the button at x =
    // 153.6, one button and one gap from the left edge.
    EXPECT_NEAR(b.x, G::ButtonSize + G::ButtonGap, 1e-9);
    EXPECT_NEAR(b.y, 0, 1e-9);
    EXPECT_NEAR(b.width, G::ButtonSize, 1e-9);
    press(*aloud().button());
    // The file is written on the press itself, so the choice holds even if the app ends right
    // after it.
    EXPECT_EQ(world->rt().files().readText(platform::Area::Storage, ReadAloud::FileName), "1");
    EXPECT_TRUE(speech->speaking()) << "turning it on reads the page from its start";
    EXPECT_EQ(speech->lastText(), "One");
    press(*aloud().button());
    EXPECT_EQ(world->rt().files().readText(platform::Area::Storage, ReadAloud::FileName), "0");
    EXPECT_FALSE(speech->speaking());
    // Turning reading off also means no page turn, however long the child waits.
    world->t->advance(10000);
    EXPECT_EQ(book->CurrentPage, 1);
}

// The saved toggle is "1" in both halves, so it is the lack of a voice or an engine that hides the
// button, not the setting.
TEST_F(ReadingAloud, NoVoiceOrNoEngineHidesTheControl)
{
    writeBook({ { "en", { "One", "Two" } }, { "km", { "មួយ", "ពីរ" } } });
    start("km");
    EXPECT_FALSE(aloud().button()->visible()) << "Khmer has no voice";
    EXPECT_FALSE(speech->speaking());
    EXPECT_EQ(count("Read aloud: page 1, km"), 0);
    book.reset();
    world.reset();

    log.clear();
    start("en", "1", platform::SpeechEngine::Failed);
    EXPECT_FALSE(aloud().button()->visible());
    EXPECT_EQ(count("Read aloud: no speech engine, the control is hidden"), 1);
    EXPECT_EQ(world->recorded->urls.size(), 0u);
    world->t->advance(ClassBook::StayMs);
    EXPECT_EQ(world->recorded->urls.size(), 1u) << "the reader works on as before";
    EXPECT_EQ(book->CurrentPage, 1);
}

// The empty German text counts as missing, so the language passed to the voice must change
// together with the text.
TEST_F(ReadingAloud, TheVoiceFollowsTheTextShownEvenInEnglish)
{
    // German is missing its second page, so that page is shown and read in English.
    writeBook({ { "en", { "One", "Two" } }, { "de", { "Eins", "" } } });
    start("de");
    EXPECT_EQ(speech->lastLanguage(), "de");
    press(*book->ButBookRight);
    ASSERT_TRUE(shown(2));
    EXPECT_EQ(speech->lastText(), "Two");
    EXPECT_EQ(speech->lastLanguage(), "en");
}
