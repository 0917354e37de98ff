// The real program, killed with SIGKILL right after it logs that it is about to write one of its
// storage files: each file must then hold its old or its new value, whole, and which of the two
// follows from what the program had logged.
#include "ProgramRun.h"
#include "ToolbarProbe.h"

#include "platform/Files.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <sched.h>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Each run is aimed at one write, in turn the counters, the mute and the language: forty of each,
// ten under the sanitizers, which slow every run several times over.
#ifdef TALVANI_SANITIZED
constexpr int Runs = 30;
#else
constexpr int Runs = 120;
#endif
constexpr double ScreenW = 640;
constexpr double ScreenH = 400;
// A run that has not logged its kill line by then is stuck; generous, for a busy machine.
constexpr auto StuckAfter = std::chrono::seconds(300);
constexpr int Cycles = 40;
const std::string Country = "us|en,es";
const std::vector<std::string> DeviceLanguages = { "en-US", "fr-FR", "de-DE" };
const std::string SeedLanguage = "en";

// Each line is logged just before the write it names, in the same turn of the loop.
const std::string CountersLine = "Main module shown at ";
const std::string MutedLine = "Music muted";
const std::string PlayingLine = "Music playing";
const std::string LanguageLine = "Language chosen: ";
// Logged a timer's wait after the counters were written.
const std::string AfterCountersLine = "Music overlay opened";

std::string languageValue(std::string const& code)
{
    return code + ",Droid Sans Fallback,true";
}

// Once the music has settled: the music toggle twice and a language change, over and over.
std::string scriptFor(hardening::ToolbarLayout const& l)
{
    std::ostringstream s;
    s << "0 wait Music overlay closed\n";
    auto tap = [&](double at, platform::Point p) {
        s << at << " press " << p.x << ' ' << p.y << '\n' << at + 15 << " release " << p.x << ' ' << p.y << '\n';
    };
    for (int k = 0; k < Cycles; ++k) {
        double c = 100 + 250.0 * k;
        tap(c, l.music);
        tap(c + 60, l.music);
        tap(c + 120, l.language);
        tap(c + 180, l.languageButtons[(k + 1) % l.languageButtons.size()]);
    }
    return s.str();
}

void seed(std::string const& dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::Files files("", dir + "/");
    files.writeText(G::CountryFileName, Country);
    files.writeText(G::LanguageFileName, languageValue(SeedLanguage));
    files.writeText(G::MusicMuteFileName, "0");
    files.writeText(G::RatingFileName, "5");
    files.writeText(G::OpenedAppTimesFile, "5");
}

// Where a run is killed: just after the n-th line starting with one of `lines`.
struct Target {
    std::vector<std::string> lines;
    int occurrence = 1;
    std::chrono::microseconds delay {};
};

bool startsWithAny(std::string const& line, std::vector<std::string> const& starts)
{
    return std::any_of(starts.begin(), starts.end(), [&](auto const& s) { return line.starts_with(s); });
}

// The complete lines of a growing log file, read as they come.
class LogFollower {
public:
    explicit LogFollower(std::string path)
        : m_path(std::move(path))
    {
    }
    // Reads what was added; returns the new complete lines.
    std::vector<std::string> more()
    {
        std::ifstream in(m_path, std::ios::binary);
        std::vector<std::string> out;
        if (!in)
            return out;
        in.seekg(static_cast<std::streamoff>(m_offset));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_offset += chunk.size();
        m_partial += chunk;
        size_t start = 0;
        for (size_t end; (end = m_partial.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(m_partial.substr(start, end - start));
        m_partial.erase(0, start);
        m_lines.insert(m_lines.end(), out.begin(), out.end());
        return out;
    }
    std::vector<std::string> const& lines() const { return m_lines; }

private:
    std::string m_path;
    size_t m_offset = 0;
    std::string m_partial;
    std::vector<std::string> m_lines;
};

struct Tally {
    int runs = 0;
    int killed = 0;
    std::vector<std::string> problems;
    // For people: how often a file still held its old value after the line that announced the new one.
    int oldAfterItsLine = 0;
};

// What a later start reads, against what the log says the program was writing: the value of the
// last line, or the one before it when the kill came before that write had finished.
void check(std::string const& dir, std::vector<std::string> const& log, Tally& tally, std::string const& run)
{
    platform::Files files("", dir + "/");
    auto problem = [&](std::string const& what) { tally.problems.push_back(run + ": " + what); };
    auto expect = [&](std::string const& name, std::set<std::string> const& allowed) -> std::string {
        auto text = files.readText(platform::Area::Storage, name);
        if (!text || !allowed.contains(*text)) {
            std::string list;
            for (auto const& a : allowed)
                list += " \"" + a + "\"";
            problem(name + "=" + (text ? "\"" + *text + "\"" : "missing") + ", expected one of" + list);
            return {};
        }
        return *text;
    };
    auto logged = [&](std::string const& start) {
        return std::any_of(log.begin(), log.end(), [&](auto const& l) { return l.starts_with(start); });
    };
    // The last two values a sequence of log lines announced, the seed counting as the first.
    auto lastTwo = [&](std::string const& seedValue, auto valueOf) {
        std::vector<std::string> values = { seedValue, seedValue };
        for (auto const& line : log) {
            if (auto v = valueOf(line))
                values.push_back(*v);
        }
        return std::pair { values.back(), values[values.size() - 2] };
    };
    auto expectLatest = [&](std::string const& name, std::pair<std::string, std::string> const& latest) {
        if (expect(name, { latest.first, latest.second }) != latest.first)
            ++tally.oldAfterItsLine;
    };

    expect(G::CountryFileName, { Country });
    std::set<std::string> counters = { "5" };
    if (logged(CountersLine))
        counters.insert("6");
    if (logged(AfterCountersLine))
        counters.erase("5");
    expect(G::RatingFileName, counters);
    expect(G::OpenedAppTimesFile, counters);

    expectLatest(G::MusicMuteFileName, lastTwo("0", [](std::string const& line) -> std::optional<std::string> {
        if (line == MutedLine)
            return "1";
        if (line == PlayingLine)
            return "0";
        return std::nullopt;
    }));
    expectLatest(G::LanguageFileName, lastTwo(languageValue(SeedLanguage), [](std::string const& line) -> std::optional<std::string> {
        if (line.starts_with(LanguageLine))
            return languageValue(line.substr(LanguageLine.size()));
        return std::nullopt;
    }));

    std::set<std::string> known = { G::CountryFileName, G::LanguageFileName, G::MusicMuteFileName, G::RatingFileName,
        G::OpenedAppTimesFile };
    std::regex temp(R"((.*?)\.tmp(\..+)?)");
    for (auto const& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        std::smatch m;
        if (known.contains(name) || (std::regex_match(name, m, temp) && known.contains(m[1].str())))
            continue;
        problem("stray file " + name);
    }
}

unsigned usableCpus()
{
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

}

TEST(KillTest, StorageFilesAreOldOrNewAfterSigkillDuringTheirWrites)
{
    std::string const app = TALVANI_APP_DIR;
    ASSERT_TRUE(fs::exists(app + "/talvani")) << "build the program first";
    auto layout = hardening::ToolbarProbe::Measure(app, ScreenW, ScreenH, 160, DeviceLanguages, Country);
    ASSERT_GE(layout.languageButtons.size(), 2u);

    std::string const base = fs::temp_directory_path().string() + "/talvani-kill-" + std::to_string(::getpid());
    fs::create_directories(base);
    std::string const script = base + "/script.txt";
    std::ofstream(script) << scriptFor(layout);

    // Targets in turn: the counters at the main module's start, a toggle of the music, a
    // language change; the later ones at any of the first writes of their kind.
    std::mt19937 random(20261222);
    auto targetFor = [&](int run) {
        Target t;
        std::uniform_int_distribution<int> delayUs(0, 3000);
        t.delay = std::chrono::microseconds(delayUs(random));
        switch (run % 3) {
        case 0:
            t.lines = { CountersLine };
            break;
        case 1:
            t.lines = { MutedLine, PlayingLine };
            t.occurrence = std::uniform_int_distribution<int>(1, Cycles)(random);
            break;
        default:
            t.lines = { LanguageLine };
            t.occurrence = std::uniform_int_distribution<int>(1, Cycles / 2)(random);
            break;
        }
        return t;
    };

    struct Slot {
        std::unique_ptr<hardening::ProgramRun> run;
        std::string dir;
        std::string name;
        Target target;
        std::unique_ptr<LogFollower> log;
        int seen = 0;
        std::optional<Clock::time_point> killAt;
        Clock::time_point startedAt;
    };
    // The programs spend most of their time waiting for the launcher's splash, so a few more
    // than the cores keep the machine busy.
    unsigned const parallel = std::clamp(2 * usableCpus(), 2u, 14u);
    std::vector<Slot> slots(parallel);
    Tally tally;
    int started = 0;
    auto const began = Clock::now();
    for (;;) {
        bool busy = false;
        for (size_t i = 0; i < slots.size(); ++i) {
            auto& slot = slots[i];
            if (slot.run) {
                busy = true;
                auto now = Clock::now();
                if (!slot.killAt) {
                    for (auto const& line : slot.log->more()) {
                        if (startsWithAny(line, slot.target.lines) && ++slot.seen == slot.target.occurrence) {
                            slot.killAt = now + slot.target.delay;
                            break;
                        }
                    }
                }
                bool due = slot.killAt && now >= *slot.killAt;
                bool stuck = !slot.killAt && now - slot.startedAt > StuckAfter;
                if (due || stuck)
                    slot.run->kill();
                else if (!slot.run->poll())
                    continue;
                int status = slot.run->wait();
                slot.log->more();
                ++tally.runs;
                if (due && status == 128 + SIGKILL) {
                    ++tally.killed;
                } else {
                    std::string log;
                    for (auto const& line : slot.log->lines())
                        log += line + "\n";
                    tally.problems.push_back(slot.name + (stuck ? ": never logged its kill line" : ": ended by itself with status " + std::to_string(status)) + "; log:\n" + log.substr(0, 4000));
                }
                check(slot.dir, slot.log->lines(), tally, slot.name);
                slot.run.reset();
            }
            if (started < Runs) {
                slot.dir = base + "/storage-" + std::to_string(i);
                slot.name = "run " + std::to_string(started);
                seed(slot.dir);
                fs::remove(slot.dir + ".log");
                slot.target = targetFor(started);
                slot.log = std::make_unique<LogFollower>(slot.dir + ".log");
                slot.seen = 0;
                slot.killAt.reset();
                slot.startedAt = Clock::now();
                slot.run = std::make_unique<hardening::ProgramRun>(std::vector<std::string> { app + "/talvani", "--headless",
                    "--install", app, "--storage", slot.dir, "--size", "640x400", "--dpi", "160", "--lang", "en-US,fr-FR,de-DE",
                    "--main-domain", "http://127.0.0.1:9", "--stats-url", "http://127.0.0.1:9/stats", "--script", script },
                    hardening::FileSizeLimit::None, slot.dir + ".log");
                ++started;
                busy = true;
            }
        }
        if (!busy)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::cout << "kill test: " << tally.runs << " runs (" << tally.killed << " killed during a write) in " << seconds << " s, "
              << parallel << " at a time; a file still old after its line " << tally.oldAfterItsLine << " times; problems "
              << tally.problems.size() << '\n';
    RecordProperty("runs", tally.runs);

    EXPECT_EQ(tally.runs, Runs);
    EXPECT_EQ(tally.killed, Runs) << "every run is killed just after it logged the write it was about to make";
    EXPECT_TRUE(tally.problems.empty()) << ::testing::PrintToString(tally.problems);
    std::error_code ec;
    fs::remove_all(base, ec);
}
