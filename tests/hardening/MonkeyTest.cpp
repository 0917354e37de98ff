// A monkey on the whole controller: random presses, drags, releases and background notices over
// simulated hours, with the roller's and the forms' invariants checked as it goes.
#include "l10n/ClassLanguageChoose.h"
#include "music/ClassMusicLoad.h"
#include "platform/sound/SilentSoundManager.h"
#include "rating/ClassRatingForm.h"
#include "reader/ClassBook.h"
#include "shell/main.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

// The normal test run keeps within a minute; a longer night is asked for on the command line:
//   hardening_tests --gtest_filter='Monkey.*' --monkey-actions=300000 --monkey-seed=13
constexpr long DefaultActions = 200000;
constexpr unsigned DefaultSeed = 13;
constexpr double Hour = 3600 * 1000.0;
constexpr double W = 1280;
constexpr double H = 800;

// Decodes instantly into a small picture that says it came from a 2048 × 1536 page.
class InstantJpeg final : public platform::JpegDecoder {
public:
    void decode(std::vector<uint8_t> bytes, int, int, Completion done) override
    {
        auto picture = std::make_shared<platform::Image>();
        picture->width = 16;
        picture->height = 12;
        picture->sourceWidth = 2048;
        picture->sourceHeight = 1536;
        picture->rgba.assign(16 * 12 * 4, 0x80);
        // A few pages fail to decode, as a damaged picture would.
        bool broken = bytes.size() % 13 == 0;
        platform::Runtime::get().post([done = std::move(done), picture, broken] { done(broken ? nullptr : picture); });
    }
};

// The value of "--NAME=N" among the program's arguments, else the default.
long long argument(std::string const& name, long long fallback)
{
    std::string const prefix = "--" + name + "=";
    for (auto const& arg : ::testing::internal::GetArgvs()) {
        if (arg.starts_with(prefix))
            return std::stoll(arg.substr(prefix.size()));
    }
    return fallback;
}

struct Violations {
    long roller = 0;
    long books = 0;
    long forms = 0;
    std::string first;
    void note(long& counter, std::string const& what)
    {
        if (counter++ == 0 && first.empty())
            first = what;
    }
};

void checkRoller(main const& c, Violations& v)
{
    if (!c.MainMenu)
        return;
    auto const& list = c.Roller_VisibleMovies;
    if (list.empty()) {
        v.note(v.roller, "no preview attached");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        int index = list[i];
        if (index < 0 || index >= 10 || !c.RollerMovies[static_cast<size_t>(index)]) {
            v.note(v.roller, "index out of range or preview missing");
            return;
        }
        auto const& movie = *c.RollerMovies[static_cast<size_t>(index)];
        if (movie.parent() != c.MainMenu.get())
            v.note(v.roller, "listed preview " + std::to_string(index) + " not attached");
        if (i == 0)
            continue;
        if (index != (list[i - 1] + 1) % 10)
            v.note(v.roller, "indices not consecutive");
        auto const& left = *c.RollerMovies[static_cast<size_t>(list[i - 1])];
        if (std::abs(movie.x() - (left.x() + left.width() - 0.5)) > 1e-6 || movie.y() != left.y())
            v.note(v.roller, "neighbours do not overlap by half a pixel");
    }
}

void checkForms(platform::Stage& stage, main const& c, Violations& v)
{
    if (c.BookContainer && c.BookContainer->numChildren() > 1)
        v.note(v.books, "more than one book in BookContainer");
    int languages = 0, ratings = 0, musicLoads = 0;
    for (auto const& child : stage.children()) {
        languages += dynamic_cast<ClassLanguageChoose*>(child.get()) != nullptr;
        ratings += dynamic_cast<ClassRatingForm*>(child.get()) != nullptr;
        musicLoads += dynamic_cast<ClassMusicLoad*>(child.get()) != nullptr;
    }
    if (languages > 1 || ratings > 1 || musicLoads > 1)
        v.note(v.forms, "two forms of a kind: " + std::to_string(languages) + " language, " + std::to_string(ratings)
                + " rating, " + std::to_string(musicLoads) + " music load");
}

}

TEST(Monkey, HoursOfRandomInputKeepTheInvariantsAndLeakNoObjects)
{
    G::ResetForTests();
    Random::ResetForTests();
    platform::Device d;
    d.dpi = 160;
    d.screenWidth = W;
    d.screenHeight = H;
    d.visibleBounds = { 0, 0, W, H };
    d.languages = { "fr-FR", "he-IL", "en-US" };
    std::string const app = TALVANI_APP_DIR;
    auto sound = std::make_shared<platform::SilentSoundManager>();
    std::error_code ec;
    for (auto const& entry : std::filesystem::directory_iterator(app + "/assets", ec))
        sound->addSound("assets/" + entry.path().filename().string(), 150, 45000);
    auto t = std::make_unique<testing_support::TestRuntime>(app, d, [&](platform::Services& s) {
        s.sound = sound;
        s.jpeg = std::make_shared<InstantJpeg>();
    });
    ASSERT_TRUE(t->loadArt());
    t->stage().setFrameRate(main::FrameRate);
    // No saved language: the monkey meets the chooser first. Every other start is even, so the
    // rating prompt can come after a last page.
    t->rt().files().writeText(G::CountryFileName, "il|he,ar,en");
    t->rt().files().writeText(G::RatingFileName, "1");
    t->resize(W, H);
    G::ApplyStageSizeRule();
    auto controller = main::Create();
    t->stage().addChild(controller);
    t->advance(20);
    long const liveAtStart = platform::Runtime::liveObjects();

    long const MonkeyActions = static_cast<long>(argument("monkey-actions", DefaultActions));
    auto const seed = static_cast<unsigned>(argument("monkey-seed", DefaultSeed));
    std::mt19937 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto coordinate = [&](double extent) { return std::uniform_real_distribution<double>(-20, extent + 20)(random); };
    // Half the presses go where the controls are: the toolbar, the reader's buttons along the edges,
    // the chooser's and the prompt's buttons in the middle.
    auto target = [&]() -> platform::Point {
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            return { std::uniform_real_distribution<double>(0, 260)(random), std::uniform_real_distribution<double>(0, 160)(random) };
        case 1:
            return { std::uniform_real_distribution<double>(W - 260, W)(random), coordinate(H) };
        case 2:
            return { std::uniform_real_distribution<double>(0, 260)(random), coordinate(H) };
        case 3:
            return { std::uniform_real_distribution<double>(W * 0.3, W * 0.7)(random), coordinate(H) };
        default:
            return { coordinate(W), coordinate(H) };
        }
    };

    Violations v;
    bool down = false;
    bool background = false;
    platform::Point finger;
    long liveAfterFirstHour = -1;
    long maxLiveLaterHours = 0;
    // The highest count of live objects in each simulated hour.
    std::vector<long> hourPeaks;
    long books = 0;
    for (long action = 0; action < MonkeyActions; ++action) {
        double r = std::uniform_real_distribution<double>(0, 1)(random);
        if (background) {
            if (r < 0.3) {
                t->rt().setForeground(true);
                background = false;
            }
        } else if (!down && r < 0.45) {
            finger = target();
            t->rt().touchDown(finger.x, finger.y);
            down = true;
        } else if (down && r < 0.75) {
            // A drag: the finger moves a little, now and then a flick's worth.
            double step = chance(0.1) ? 300 : 25;
            finger.x += std::uniform_real_distribution<double>(-step, step)(random);
            finger.y += std::uniform_real_distribution<double>(-5, 5)(random);
            t->rt().touchMove(finger.x, finger.y);
        } else if (down) {
            t->rt().touchUp(finger.x, finger.y);
            down = false;
        } else if (r > 0.998) {
            t->rt().setForeground(false);
            background = true;
        }
        // Mostly a frame or two between inputs; sometimes a pause long enough for the timers
        // (a page's stay, the chooser's close, the music's polls) and the coasting to run out.
        double pause = chance(0.02) ? std::uniform_real_distribution<double>(1000, 4000)(random)
                                    : std::uniform_real_distribution<double>(5, 60)(random);
        t->advance(pause);

        checkRoller(*controller, v);
        checkForms(t->stage(), *controller, v);
        books += controller->CurrentBook && controller->CurrentBook->visible();
        double now = t->rt().now();
        size_t hour = static_cast<size_t>(now / Hour);
        if (hourPeaks.size() <= hour)
            hourPeaks.resize(hour + 1, 0);
        hourPeaks[hour] = std::max(hourPeaks[hour], platform::Runtime::liveObjects());
        if (now >= Hour && liveAfterFirstHour < 0)
            liveAfterFirstHour = platform::Runtime::liveObjects();
        else if (liveAfterFirstHour >= 0)
            maxLiveLaterHours = std::max(maxLiveLaterHours, platform::Runtime::liveObjects());
    }
    if (down)
        t->rt().touchUp(finger.x, finger.y);
    t->rt().setForeground(true);
    t->advance(10000);
    long const liveAtEnd = platform::Runtime::liveObjects();
    double const hours = t->rt().now() / Hour;
    std::cout << "monkey: seed " << seed << ", " << MonkeyActions << " actions over " << hours << " simulated hours; live objects "
              << liveAtStart << " at start, " << liveAfterFirstHour << " after the first hour, at most " << maxLiveLaterHours
              << " later, " << liveAtEnd << " at the end; hourly peaks " << ::testing::PrintToString(hourPeaks)
              << "; actions with a book shown " << books << '\n';
    RecordProperty("actions", std::to_string(MonkeyActions));
    RecordProperty("live_at_start", std::to_string(liveAtStart));
    RecordProperty("live_at_end", std::to_string(liveAtEnd));

    EXPECT_EQ(v.roller, 0) << v.first;
    EXPECT_EQ(v.books, 0) << v.first;
    EXPECT_EQ(v.forms, 0) << v.first;
    ASSERT_GE(hours, 2.5) << "the run is too short to compare hours";
    // The monkey must have reached the screens, or it checked nothing.
    EXPECT_GT(books, 0);
    // The first hour is the warm-up in which previews, book screens and forms are first made; from
    // the second hour on no hour may peak higher than the second, nor the quiet end stand above it.
    ASSERT_GE(hourPeaks.size(), 3u);
    for (size_t h = 2; h < hourPeaks.size(); ++h)
        EXPECT_LE(hourPeaks[h], hourPeaks[1]) << "hour " << h;
    EXPECT_LE(liveAtEnd, hourPeaks[1]);

    controller.reset();
    t.reset();
    G::ResetForTests();
}
