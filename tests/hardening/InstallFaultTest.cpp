// An install directory that goes bad: page pictures that vanish or rot while their book is open,
// and an assets folder of broken files or none that can be listed.
#include "music/ClassMusic.h"
#include "platform/image/TurboJpegDecoder.h"
#include "platform/sound/MixerSoundManager.h"
#include "reader/ClassBook.h"
#include "shell/main.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace talvani;
using G = GlobalVarContainer;
namespace fs = std::filesystem;

namespace {

const std::string Preview = "ClassPreviewTheMagicBox";

// A copy of the install directory whose books and assets can be spoilt: the artwork and fonts
// are linked, one book folder and the assets folder are real copies.
class SpoiltInstall {
public:
    SpoiltInstall()
    {
        std::string app = TALVANI_APP_DIR;
        m_dir = fs::temp_directory_path() / ("talvani-install-fault-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "Books");
        fs::create_directory_symlink(app + "/art", m_dir / "art");
        fs::create_directory_symlink(app + "/fonts", m_dir / "fonts");
        std::string folder = main::BookFolderFor(Preview);
        fs::copy(app + "/Books/" + folder, m_dir / "Books" / folder, fs::copy_options::recursive);
        m_book = m_dir / "Books" / folder;
        fs::create_directories(m_dir / "assets");
    }
    ~SpoiltInstall()
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string dir() const { return m_dir.string() + "/"; }
    fs::path const& book() const { return m_book; }
    fs::path assets() const { return m_dir / "assets"; }

private:
    static inline int s_next = 0;
    fs::path m_dir;
    fs::path m_book;
};

struct Started {
    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<main> controller;

    Started(std::string const& install, std::function<void(platform::Services&)> customize = {})
    {
        G::ResetForTests();
        Random::ResetForTests();
        t = std::make_unique<testing_support::TestRuntime>(install, platform::Device {}, std::move(customize));
        t->loadArt();
        t->stage().setFrameRate(main::FrameRate);
        t->rt().files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        t->rt().files().writeText(G::CountryFileName, "us|en,es");
        t->resize(1280, 800);
        G::ApplyStageSizeRule();
        controller = main::Create();
        t->stage().addChild(controller);
        t->advance(20);
    }
    ~Started()
    {
        controller.reset();
        t.reset();
        G::ResetForTests();
    }
};

std::string shownPicture(ClassBook const& book)
{
    return book.BookImages && book.BookImages->numChildren() ? book.BookImages->childAt(0)->name() : "";
}

}

TEST(InstallFault, PicturesThatVanishOrRotWhileTheBookIsOpen)
{
    SpoiltInstall install;
    Started s(install.dir(), [](platform::Services& services) { services.jpeg = std::make_shared<platform::TurboJpegDecoder>(); });
    ASSERT_TRUE(s.controller->MainMenu);
    s.controller->LoadBook(Preview);
    auto book = s.controller->CurrentBook;
    ASSERT_TRUE(book);
    ASSERT_GE(book->MaxPages, 5);
    ASSERT_TRUE(s.t->rt().waitFor([&] { return book->LoadedImages.contains(1); }, 10000));
    s.t->advance(20);
    EXPECT_EQ(shownPicture(*book), "Page1");

    // Page 2 was decoded ahead while page 1 was read, so it still shows after its file vanished.
    ASSERT_TRUE(s.t->rt().waitFor([&] { return book->LoadedImages.contains(2); }, 10000));
    fs::remove(install.book() / "2.jpg");
    // Page 3 vanishes before it is decoded: its text shows over page 2's picture, and the stay
    // timer keeps running.
    fs::remove(install.book() / "3.jpg");
    book->ButBookRight_mouseDown();
    EXPECT_EQ(shownPicture(*book), "Page2");
    s.t->advance(1000);
    book->ButBookRight_mouseDown();
    EXPECT_EQ(book->CurrentPage, 3);
    EXPECT_TRUE(book->visible());
    EXPECT_EQ(shownPicture(*book), "Page2");
    s.t->advance(1600);
    EXPECT_TRUE(book->StayedOnPage) << "the second page's stay timer was cancelled or restarted";

    // Page 4 rots into bytes that do not decode: like a missing picture, the child reads on.
    std::ofstream(install.book() / "4.jpg", std::ios::binary | std::ios::trunc) << "\xff\xd8 not a picture any more";
    book->ButBookRight_mouseDown();
    ASSERT_TRUE(s.t->rt().waitFor([&] { return !book->IsDecoding(4); }, 10000));
    s.t->advance(20);
    EXPECT_TRUE(book->visible());
    EXPECT_EQ(book->CurrentPage, 4);
    EXPECT_EQ(shownPicture(*book), "Page2");

    // The main screen is still in use: the same book opens again, another one replaces it.
    book->ButBookBack_mouseDown();
    s.controller->LoadBook(Preview);
    EXPECT_EQ(s.controller->CurrentBook, book);
    EXPECT_TRUE(book->visible());
    fs::remove_all(install.book());
    s.controller->LoadBook("ClassPreviewTheBoredDog");
    EXPECT_EQ(s.controller->BookContainer->numChildren(), 1u);
    s.t->advance(3000);
}

TEST(InstallFault, BookFolderThatVanishedBeforeOpeningShowsNothing)
{
    SpoiltInstall install;
    Started s(install.dir());
    fs::remove_all(install.book());
    s.controller->LoadBook(Preview);
    s.t->advance(3000);
    auto book = s.controller->CurrentBook;
    ASSERT_TRUE(book);
    EXPECT_EQ(book->MaxPages, 0);
    EXPECT_FALSE(book->BookContainer);
    EXPECT_TRUE(s.controller->MainMenu->visible());
}

TEST(InstallFault, AssetsOfBrokenFilesEndTheMusicAttemptInSilence)
{
    SpoiltInstall install;
    auto a = install.assets();
    std::ofstream(a / "empty.ogg");
    std::ofstream(a / "text.ogg") << "OggS but not really";
    std::ofstream(a / "noise.mp3", std::ios::binary) << std::string(5000, '\x7f');
    fs::create_directories(a / "a folder.ogg");
    {
        // The head of a real track and nothing more.
        std::string app = TALVANI_APP_DIR;
        for (auto const& entry : fs::directory_iterator(app + "/assets")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string head(3000, '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            std::ofstream(a / "truncated.ogg", std::ios::binary) << head;
            break;
        }
    }
    bool closed = false;
    // The real mixer tries each file, on SDL's silent audio driver.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Started s(install.dir(), [](platform::Services& services) { services.sound = std::make_shared<platform::MixerSoundManager>(); });
    auto subscription = s.t->stage().subscribe(CustomEvent::CLOSE_MUSIC_LOAD, [&] { closed = true; });
    // A minute of polls, each given real time for the mixer's worker: every file fails, the
    // attempt ends, and nothing is left open.
    for (int i = 0; i < 300 && !closed; ++i) {
        s.t->advance(200);
        s.t->rt().waitFor([] { return false; }, 5);
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(s.controller->MusicLoadForm);
    s.controller->ToggleMusic();
    s.controller->ToggleMusic();
    s.t->advance(1000);
}

TEST(InstallFault, AssetsThatCannotBeListedMeanNoMusicAndNoOverlay)
{
    SpoiltInstall install;
    fs::remove_all(install.assets());
    std::ofstream(install.assets()) << "a file where the folder should be";
    bool opened = false;
    Started s(install.dir());
    auto subscription = s.t->stage().subscribe(CustomEvent::OPEN_MUSIC_LOAD, [&] { opened = true; });
    s.t->advance(10000);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(G::LoadedSounds);
    EXPECT_FALSE(s.controller->MusicLoadForm);
}
