// The real program, killed with SIGKILL at random instants while it writes its storage files:
// each file must then hold its old or its new value, whole.
#include "ProgramRun.h"
#include "ToolbarProbe.h"

#include "platform/Files.h"
#include "shell/GlobalVarContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;
namespace fs = std::filesystem;

namespace {

constexpr int Runs = 240;
constexpr double ScreenW = 640;
constexpr double ScreenH = 400;
// The launcher shows the main module 3 s after its load began; the counters are written then,
// the toolbar works from about 3.6 s. Kills fall before, during and well after those writes.
#ifdef TALVANI_SANITIZED
// Sanitizers slow the program several times over, so its writes come later.
constexpr int KillFromMs = 3000;
constexpr int KillToMs = 14000;
#else
constexpr int KillFromMs = 3000;
constexpr int KillToMs = 6500;
#endif
constexpr double ScriptFromMs = 3800;
constexpr double ScriptToMs = 15000;
const std::string Country = "us|en,es";
const std::vector<std::string> DeviceLanguages = { "en-US", "fr-FR", "de-DE" };

std::string scriptFor(hardening::ToolbarLayout const& l)
{
    std::ostringstream s;
    auto tap = [&](double at, platform::Point p) {
        s << at << " press " << p.x << ' ' << p.y << '\n' << at + 15 << " release " << p.x << ' ' << p.y << '\n';
    };
    size_t k = 1;
    for (double c = ScriptFromMs; c < ScriptToMs; c += 250) {
        tap(c, l.music);
        tap(c + 60, l.music);
        tap(c + 120, l.language);
        tap(c + 180, l.languageButtons[k % l.languageButtons.size()]);
        ++k;
    }
    s << ScriptToMs + 1000 << " quit\n";
    return s.str();
}

void seed(std::string const& dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::Files files("", dir + "/");
    files.writeText(G::CountryFileName, Country);
    files.writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
    files.writeText(G::MusicMuteFileName, "0");
    files.writeText(G::RatingFileName, "5");
    files.writeText(G::OpenedAppTimesFile, "5");
}

struct Tally {
    int runs = 0;
    int killed = 0;
    int endedEarly = 0;
    int torn = 0;
    int leftoverTemps = 0;
    int countersNew = 0;
    int countersOld = 0;
    int muted = 0;
    int languageChanged = 0;
    std::vector<std::string> tornWhat;
};

// What a later start would read: the files under their own names only.
void check(std::string const& dir, std::set<std::string> const& languageValues, Tally& tally)
{
    platform::Files files("", dir + "/");
    auto expect = [&](std::string const& name, std::set<std::string> const& allowed) -> std::string {
        auto text = files.readText(platform::Area::Storage, name);
        if (!text || !allowed.contains(*text)) {
            ++tally.torn;
            tally.tornWhat.push_back(name + "=" + (text ? "\"" + *text + "\"" : "missing"));
            return {};
        }
        return *text;
    };
    expect(G::CountryFileName, { Country });
    std::string rating = expect(G::RatingFileName, { "5", "6" });
    expect(G::OpenedAppTimesFile, { "5", "6" });
    (rating == "6" ? tally.countersNew : tally.countersOld)++;
    if (expect(G::MusicMuteFileName, { "0", "1" }) == "1")
        ++tally.muted;
    if (expect(G::LanguageFileName, languageValues) != "en,Droid Sans Fallback,true")
        ++tally.languageChanged;
    std::set<std::string> known = { G::CountryFileName, G::LanguageFileName, G::MusicMuteFileName, G::RatingFileName,
        G::OpenedAppTimesFile };
    std::regex temp(R"((.*?)\.tmp(\..+)?)");
    for (auto const& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (known.contains(name))
            continue;
        std::smatch m;
        if (std::regex_match(name, m, temp) && known.contains(m[1].str())) {
            ++tally.leftoverTemps;
            continue;
        }
        ++tally.torn;
        tally.tornWhat.push_back("stray file " + name);
    }
}

}

TEST(KillTest, StorageFilesAreOldOrNewAfterSigkillAtRandomInstants)
{
    std::string const app = TALVANI_APP_DIR;
    ASSERT_TRUE(fs::exists(app + "/talvani")) << "build the program first";
    auto layout = hardening::ToolbarProbe::Measure(app, ScreenW, ScreenH, 160, DeviceLanguages, Country);
    ASSERT_GE(layout.languageButtons.size(), 2u);
    std::set<std::string> languageValues;
    for (auto const& code : layout.codes)
        languageValues.insert(code + ",Droid Sans Fallback,true");

    std::string const base = fs::temp_directory_path().string() + "/talvani-kill-" + std::to_string(::getpid());
    fs::create_directories(base);
    std::string const script = base + "/script.txt";
    std::ofstream(script) << scriptFor(layout);

    struct Slot {
        std::unique_ptr<hardening::ProgramRun> run;
        std::string dir;
        std::chrono::steady_clock::time_point killAt;
    };
    unsigned const parallel = std::clamp(std::thread::hardware_concurrency(), 2u, 14u);
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> killMs(KillFromMs, KillToMs);
    std::vector<Slot> slots(parallel);
    Tally tally;
    int started = 0;
    auto const began = std::chrono::steady_clock::now();
    for (;;) {
        bool busy = false;
        for (size_t i = 0; i < slots.size(); ++i) {
            auto& slot = slots[i];
            auto now = std::chrono::steady_clock::now();
            if (slot.run) {
                busy = true;
                bool over = now >= slot.killAt;
                if (over)
                    slot.run->kill();
                if (!over && !slot.run->poll())
                    continue;
                int status = slot.run->wait();
                if (status == 128 + SIGKILL && over) {
                    ++tally.killed;
                } else {
                    ++tally.endedEarly;
                    std::ifstream log(slot.dir + ".log");
                    std::stringstream text;
                    text << log.rdbuf();
                    std::cout << "run ended by itself with status " << status << ":\n" << text.str().substr(0, 4000) << '\n';
                }
                ++tally.runs;
                check(slot.dir, languageValues, tally);
                slot.run.reset();
            }
            if (started < Runs) {
                slot.dir = base + "/storage-" + std::to_string(i);
                seed(slot.dir);
                slot.run = std::make_unique<hardening::ProgramRun>(std::vector<std::string> { app + "/talvani", "--headless",
                    "--install", app, "--storage", slot.dir, "--size", "640x400", "--dpi", "160", "--lang", "en-US,fr-FR,de-DE",
                    "--main-domain", "http://127.0.0.1:9", "--stats-url", "http://127.0.0.1:9/stats", "--script", script },
                    hardening::FileSizeLimit::None, slot.dir + ".log");
                slot.killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killMs(random));
                ++started;
                busy = true;
            }
        }
        if (!busy)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "kill test: " << tally.runs << " runs (" << tally.killed << " killed) in " << seconds << " s; torn files "
              << tally.torn << "; leftover temporary files " << tally.leftoverTemps << "; counters new/old "
              << tally.countersNew << "/" << tally.countersOld << "; muted " << tally.muted << "; language changed "
              << tally.languageChanged << '\n';
    RecordProperty("runs", tally.runs);
    RecordProperty("torn", tally.torn);

    EXPECT_EQ(tally.runs, Runs);
    EXPECT_EQ(tally.endedEarly, 0) << "the program ended before its kill";
    EXPECT_EQ(tally.torn, 0) << ::testing::PrintToString(tally.tornWhat);
    // Otherwise the kills missed the writes and proved nothing.
    EXPECT_GT(tally.countersNew, Runs / 4);
    EXPECT_GT(tally.countersOld, 0);
    EXPECT_GT(tally.muted, Runs / 8);
    EXPECT_GT(tally.languageChanged, Runs / 8);
    std::error_code ec;
    fs::remove_all(base, ec);
}
