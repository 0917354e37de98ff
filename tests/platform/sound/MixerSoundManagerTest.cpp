#include "platform/Runtime.h"
#include "platform/sound/MixerSoundManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::MixerSoundManager;

constexpr double RealWaitMs = 60000;
constexpr int FrameBytes = 4;
// More than the device's buffers that can be in flight between the mixing and the file.
constexpr uintmax_t InFlightBytes = 4 * 1024 * FrameBytes;

// What SDL's disk driver wrote so far: 16-bit stereo samples.
class DiskOutput {
public:
    explicit DiskOutput(std::string path)
        : m_path(std::move(path))
    {
    }

    std::string const& path() const { return m_path; }

    uintmax_t size() const
    {
        std::error_code ec;
        auto n = fs::file_size(m_path, ec);
        return ec ? 0 : n;
    }

    std::vector<int16_t> samples(uintmax_t from = 0, uintmax_t to = UINTMAX_MAX) const
    {
        std::ifstream in(m_path, std::ios::binary);
        uintmax_t end = std::min(to, size());
        if (!in || end <= from)
            return {};
        std::vector<int16_t> out((end - from) / sizeof(int16_t));
        in.seekg(static_cast<std::streamoff>(from));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(int16_t)));
        out.resize(static_cast<size_t>(in.gcount()) / sizeof(int16_t));
        return out;
    }

    static int peak(std::vector<int16_t> const& samples)
    {
        int best = 0;
        for (int16_t s : samples)
            best = std::max(best, std::abs(static_cast<int>(s)));
        return best;
    }

    // Stereo frames in which either channel is not silent.
    static long soundingFrames(std::vector<int16_t> const& samples)
    {
        long n = 0;
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            if (samples[i] != 0 || samples[i + 1] != 0)
                ++n;
        }
        return n;
    }

private:
    std::string m_path;
};

class MixerSoundManagerTest : public testing::Test {
protected:
    MixerSoundManagerTest()
        : m_dir(fs::path(testing::TempDir()) / ("talvani-sound-" + std::to_string(::getpid())))
        , m_output((m_dir / "out.raw").string())
    {
        fs::create_directories(m_dir / "install" / "assets" / "folder.ogg");
        for (auto const* tone : { "tone_1s.ogg", "tone_20s.ogg" })
            fs::copy_file(fs::path(TALVANI_SOUND_FIXTURES) / tone, m_dir / "install" / "assets" / tone);
        std::ofstream(m_dir / "install" / "assets" / "text.ogg") << "not a sound\n";
    }

    ~MixerSoundManagerTest() override
    {
        m_runtime.reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Opens the mixer on SDL's disk driver, which writes everything it would play to a file as
    // fast as it can.
    // As fast as it mixes, a 20 s track ends within milliseconds, before a busy test thread can
    // act on it; a test that must act while a track sounds writes at the pace of real playback.
    enum class Pace { AsFastAsItMixes, RealTime };
    void startOnDisk(Pace pace = Pace::AsFastAsItMixes) { start("disk", pace); }

    void start(char const* driver, Pace pace = Pace::AsFastAsItMixes)
    {
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", m_output.path().c_str(), 1);
        if (pace == Pace::RealTime)
            unsetenv("SDL_DISKAUDIODELAY");
        else
            setenv("SDL_DISKAUDIODELAY", "0", 1);
        platform::Services s;
        s.clock = std::make_shared<platform::VirtualClock>();
        s.files = std::make_shared<platform::Files>((m_dir / "install").string() + "/", (m_dir / "storage").string() + "/");
        m_runtime = std::make_unique<platform::Runtime>(std::move(s));
        m_sound = std::make_shared<MixerSoundManager>();
        m_runtime->services().sound = m_sound;
    }

    platform::SoundGroup& music() { return m_sound->group("music"); }

    bool waitFor(std::function<bool()> done, double realMs = RealWaitMs) { return m_runtime->waitFor(std::move(done), realMs); }

    // The output's size once the buffers in flight have reached the file: an end notice comes
    // from the mixing, and the audio thread writes what it mixed only after that.
    uintmax_t settledOutput()
    {
        uintmax_t const now = m_output.size();
        EXPECT_TRUE(waitFor([&] { return m_output.size() > now + InFlightBytes; }));
        return m_output.size();
    }

    void loadNow(std::string const& path, std::string const& name)
    {
        music().load(path, name);
        ASSERT_TRUE(waitFor([&] { return music().latestSoundLoaded() || music().latestSoundError(); }));
        ASSERT_TRUE(music().latestSoundLoaded()) << path;
    }

    fs::path m_dir;
    DiskOutput m_output;
    std::unique_ptr<platform::Runtime> m_runtime;
    std::shared_ptr<MixerSoundManager> m_sound;
};

TEST_F(MixerSoundManagerTest, PlaysTheTrackToTheEndEveryTime)
{
    startOnDisk();
    ASSERT_EQ(m_sound->device(), platform::AudioDevice::Open);
    loadNow("assets/tone_1s.ogg", "Music0");
    int ends = 0;
    music().addCompletion("Music0", [&] { ++ends; });
    music().play("Music0");
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    music().play("Music0");
    ASSERT_TRUE(waitFor([&] { return ends == 2; }));
    settledOutput();

    auto heard = m_output.samples();
    // A sine at -6 dB, and two whole seconds of it.
    EXPECT_GT(DiskOutput::peak(heard), 12000);
    EXPECT_NEAR(static_cast<double>(DiskOutput::soundingFrames(heard)), 2 * 44100, 2 * 44100 * 0.03);
}

TEST_F(MixerSoundManagerTest, PauseIsSilentAndResumeGoesOnFromThere)
{
    startOnDisk(Pace::RealTime);
    loadNow("assets/tone_20s.ogg", "Music0");
    int ends = 0;
    music().addCompletion("Music0", [&] { ++ends; });
    music().play("Music0");
    ASSERT_TRUE(waitFor([&] { return DiskOutput::soundingFrames(m_output.samples()) > 44100 / 2; }));
    music().pauseAll();
    uintmax_t pausedAt = m_output.size();
    // The device keeps writing while paused; what it writes after the buffers in flight is silence.
    uintmax_t const slack = InFlightBytes;
    uintmax_t const span = 44100 * FrameBytes;
    ASSERT_TRUE(waitFor([&] { return m_output.size() > pausedAt + slack + span; }));
    EXPECT_EQ(DiskOutput::peak(m_output.samples(pausedAt + slack, pausedAt + slack + span)), 0);
    EXPECT_EQ(ends, 0);

    music().resumeAll();
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    settledOutput();
    // Neither restarted nor skipped: the track sounded for its own length in all.
    EXPECT_NEAR(static_cast<double>(DiskOutput::soundingFrames(m_output.samples())), 20 * 44100, 20 * 44100 * 0.01);
}

TEST_F(MixerSoundManagerTest, APlayReplacesTheSoundingTrackWithoutItsCompletion)
{
    startOnDisk(Pace::RealTime);
    loadNow("assets/tone_20s.ogg", "Music0");
    loadNow("assets/tone_1s.ogg", "Music1");
    std::vector<std::string> ends;
    music().addCompletion("Music0", [&] { ends.push_back("Music0"); });
    music().addCompletion("Music1", [&] { ends.push_back("Music1"); });
    music().play("Music0");
    ASSERT_TRUE(waitFor([&] { return DiskOutput::soundingFrames(m_output.samples()) > 4410; }));
    music().play("Music1");
    uintmax_t switchedAt = m_output.size();
    ASSERT_TRUE(waitFor([&] { return !ends.empty(); }));
    settledOutput();
    // The end that came is the new track's own, after its whole second.
    EXPECT_GT(DiskOutput::soundingFrames(m_output.samples(switchedAt)), 44100 * 0.97);
    // Let any stray end notice of the replaced track arrive.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(ends, (std::vector<std::string> { "Music1" }));
}

TEST_F(MixerSoundManagerTest, MasterVolumeScalesWhatIsHeard)
{
    startOnDisk();
    loadNow("assets/tone_1s.ogg", "Music0");
    int ends = 0;
    music().addCompletion("Music0", [&] { ++ends; });
    music().play("Music0");
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    uintmax_t fullEnd = settledOutput();
    int full = DiskOutput::peak(m_output.samples(0, fullEnd));

    m_sound->setMasterVolume(0.1);
    music().play("Music0");
    ASSERT_TRUE(waitFor([&] { return ends == 2; }));
    settledOutput();
    int soft = DiskOutput::peak(m_output.samples(fullEnd));
    EXPECT_NEAR(static_cast<double>(soft) / full, 0.1, 0.02);
}

TEST_F(MixerSoundManagerTest, FilesThatAreNoSoundFailToLoad)
{
    startOnDisk();
    for (auto const* path : { "assets/missing.ogg", "assets/text.ogg", "assets/folder.ogg" }) {
        SCOPED_TRACE(path);
        music().load(path, "Music0");
        ASSERT_TRUE(waitFor([&] { return music().latestSoundError(); }));
        EXPECT_FALSE(music().latestSoundLoaded());
    }
}

TEST_F(MixerSoundManagerTest, AnOlderLoadNeverSetsTheFlagsOfANewerOne)
{
    startOnDisk();
    // Loads finish in the order they were asked for, so the older one always answers first.
    music().load("assets/tone_1s.ogg", "Music0");
    music().load("assets/missing.ogg", "Music1");
    ASSERT_TRUE(waitFor([&] { return music().latestSoundError(); }));
    EXPECT_FALSE(music().latestSoundLoaded());

    music().load("assets/missing.ogg", "Music2");
    music().load("assets/tone_1s.ogg", "Music3");
    ASSERT_TRUE(waitFor([&] { return music().latestSoundLoaded(); }));
    EXPECT_FALSE(music().latestSoundError());

    // The older success still filled its own name.
    int ends = 0;
    music().addCompletion("Music0", [&] { ++ends; });
    music().play("Music0");
    EXPECT_TRUE(waitFor([&] { return ends == 1; }));
}

TEST_F(MixerSoundManagerTest, WithoutAnAudioDeviceEveryLoadFails)
{
    start("no-such-driver");
    EXPECT_EQ(m_sound->device(), platform::AudioDevice::Missing);
    m_sound->setMasterVolume(0.1);
    music().load("assets/tone_1s.ogg", "Music0");
    EXPECT_FALSE(music().latestSoundError());
    ASSERT_TRUE(waitFor([&] { return music().latestSoundError(); }));
    EXPECT_FALSE(music().latestSoundLoaded());
    music().play("Music0");
    music().pauseAll();
    music().resumeAll();
}

}
