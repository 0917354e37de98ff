#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The built background music: every entry of assets/ is a candidate track, so every entry must
// open as music and last one to three minutes.
TEST(MusicTracks, EveryTrackOpensAndLastsOneToThreeMinutes)
{
    fs::path assets = fs::path(TALVANI_TEST_APP_DIR) / "assets";
    if (!fs::is_directory(assets))
        GTEST_SKIP() << "no music built in " << assets;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int tracks = 0;
    for (auto const& entry : fs::directory_iterator(assets)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(entry.path().extension(), ".ogg");
        Mix_Music* music = Mix_LoadMUS(entry.path().c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
        double seconds = Mix_MusicDuration(music);
        EXPECT_GE(seconds, 60);
        EXPECT_LE(seconds, 180);
        Mix_FreeMusic(music);
        ++tracks;
    }
    EXPECT_GE(tracks, 10);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}
