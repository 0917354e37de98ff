// A storage directory that is a file, that vanishes, or that sits on a full disk: the program
// goes on with its values in memory, and the files it had stay whole.
#include "ProgramRun.h"
#include "ToolbarProbe.h"

#include "l10n/ClassLanguageChoose.h"
#include "platform/Files.h"
#include "shell/main.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

using namespace talvani;
using G = GlobalVarContainer;
namespace fs = std::filesystem;

namespace {

// None leaves a working folder, for the run whose writes fail through the process's own file-size
// limit.
enum class Fault { None, PathIsAFile, Vanished, FullDisk };

// A temporary folder; for a full disk, a small tmpfs filled to the last byte (root only).
class FaultyStorage {
public:
    explicit FaultyStorage(Fault fault)
        : m_fault(fault)
    {
        // The pid keeps parallel test processes apart and the counter keeps apart the folders that
        // live together in one process. Leftovers under the same name are cleared first.
        m_base = fs::temp_directory_path() / ("talvani-storage-fault-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        fs::remove_all(m_base);
        fs::create_directories(m_base);
        m_dir = (m_base / "storage").string();
        if (fault == Fault::PathIsAFile) {
            std::ofstream(m_dir) << "not a folder";
            return;
        }
        fs::create_directories(m_dir);
        if (fault == Fault::FullDisk)
            m_mounted = ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FaultyStorage()
    {
        // The mount has to go first, since a mount point cannot be removed. MNT_DETACH works even
        // if a file on it is still open.
        if (m_mounted)
            ::umount2(m_dir.c_str(), MNT_DETACH);
        // The error-code form keeps the destructor from throwing when the removal fails.
        std::error_code ec;
        fs::remove_all(m_base, ec);
    }
    // False only when the tmpfs could not be mounted; the tests then skip the case instead of
    // failing.
    bool usable() const { return m_fault != Fault::FullDisk || m_mounted; }
    std::string const& dir() const { return m_dir; }

    // Saved values first, then the fault: a full disk is filled, a vanishing folder goes.
    void seed(std::map<std::string, std::string> const& files)
    {
        if (m_fault == Fault::PathIsAFile)
            return;
        platform::Files f("", m_dir + "/");
        for (auto const& [name, text] : files)
            f.writeText(name, text);
        if (m_fault == Fault::FullDisk) {
            // Whole blocks go in until one fails, then the second file takes single bytes for
            // whatever room is left. Each flush pushes the data out of the stream's buffer, so a
            // full disk shows at the next loop test.
            std::ofstream filler(m_dir + "/filler", std::ios::binary);
            std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                filler.flush();
            std::ofstream more(m_dir + "/filler2", std::ios::binary);
            while (more.put('x'))
                more.flush();
        }
    }
    // Kept apart from seed() so that a test can record the saved files in between. The other
    // faults are already in place by now, from the constructor or from seed().
    void strike()
    {
        if (m_fault == Fault::Vanished)
            fs::remove_all(m_dir);
    }

    // What the files hold now, by name, without the filler.
    std::map<std::string, std::string> contents() const
    {
        std::map<std::string, std::string> out;
        std::error_code ec;
        // With the error code, a path that is missing or is a file gives an empty map instead of
        // an exception. A stray temporary file would show up as an extra entry.
        for (auto const& entry : fs::directory_iterator(m_dir, ec)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("filler"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            out[name] = s.str();
        }
        return out;
    }

private:
    static inline int s_next = 0;
    Fault m_fault;
    fs::path m_base;
    std::string m_dir;
    bool m_mounted = false;
};

struct Case {
    char const* name;
    Fault fault;
};
const std::vector<Case> Cases = {
    { "storage path is a file", Fault::PathIsAFile },
    { "storage folder vanished", Fault::Vanished },
    { "disk full", Fault::FullDisk },
};

}

// Each case seeds the files, records them, strikes, and only then creates the controller, so the
// launcher starts on storage that is already broken.
TEST(StorageFault, ChoicesHoldInMemoryWhenNothingCanBeWritten)
{
    for (auto const& c : Cases) {
        SCOPED_TRACE(c.name);
        FaultyStorage storage(c.fault);
        if (!storage.usable()) {
            std::cout << "skipped: " << c.name << " (no tmpfs mount)\n";
            continue;
        }
        // This state is global, so without the reset a language or mute flag from the previous
        // case would carry over.
        G::ResetForTests();
        Random::ResetForTests();
        platform::Device d;
        d.languages = { "fr-FR", "en-US" };
        // Only the storage side is faulty: the program's own files still come from the real
        // application folder.
        auto t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, d, [&](platform::Services& s) {
            s.files = std::make_shared<platform::Files>(std::string(TALVANI_APP_DIR) + "/", storage.dir() + "/");
        });
        ASSERT_TRUE(t->loadArt());
        // The saved choice names a country but no language, so the chooser has to ask.
        storage.seed({ { G::CountryFileName, "fr|fr,en" }, { G::RatingFileName, "3" } });
        auto before = storage.contents();
        storage.strike();
        t->resize(1280, 800);
        G::ApplyStageSizeRule();
        auto controller = main::Create();
        t->stage().addChild(controller);
        ASSERT_TRUE(controller->LanguageForm);
        auto form = controller->LanguageForm;
        ASSERT_GE(form->Buttons.size(), 2u);
        // Button 1 and code 1 are taken to be the same language, which the later check of
        // G::Language relies on.
        std::string chosen = form->PriorityLangCode[1];
        auto b = form->Buttons[1]->boundsOnStage();
        t->tap(b.x + b.width / 2, b.y + b.height / 2);
        t->advance(20);
        EXPECT_FALSE(controller->LanguageForm);
        ASSERT_TRUE(controller->MainMenu);
        EXPECT_EQ(G::Language, chosen);
        // A counter that could not be read starts again at 1; with a full disk it is read, not written.
        EXPECT_EQ(G::CurrentTimesOpened, c.fault == Fault::FullDisk ? 4 : 1);
        t->advance(1000);
        controller->ToggleMusic();
        EXPECT_TRUE(G::MuteMusicForce);
        EXPECT_EQ(controller->butMusic->currentFrame(), 2);
        // Opening the chooser again must not disturb the language already chosen, which now lives
        // only in memory.
        controller->butLang_MouseDown();
        ASSERT_TRUE(controller->LanguageForm);
        EXPECT_EQ(G::Language, chosen);
        if (c.fault == Fault::FullDisk) {
            EXPECT_EQ(storage.contents(), before) << "a failed write must leave the old file whole and no temporary file";
        }
        // The controller is released before the runtime it was running on.
        controller.reset();
        t.reset();
        G::ResetForTests();
    }
}

// The real program on the same faults, and with a file-size limit that fails every write: it
// runs its script to the end and quits normally.
TEST(StorageFault, RealProgramRunsToItsEndOnBrokenStorage)
{
    std::string const app = TALVANI_APP_DIR;
    // Checked early, because a missing program would otherwise show only as exit status 127 from
    // the child.
    ASSERT_TRUE(fs::exists(app + "/talvani"));
    // The script holds plain coordinates, so the layout is measured with the same size, dpi and
    // languages that the program is started with below.
    auto layout = hardening::ToolbarProbe::Measure(app, 640, 400, 160, { "en-US", "fr-FR" }, "us|en,es");
    ASSERT_FALSE(layout.languageButtons.empty());
    std::string script = (fs::temp_directory_path() / ("talvani-storage-script-" + std::to_string(::getpid()))).string();
    {
        std::ofstream s(script);
        // Six taps on the music button, at 3800, 4100 and so on up to 5300, all done before the
        // language button is pressed at 5600.
        for (double at = 3800; at < 5500; at += 300) {
            s << at << " press " << layout.music.x << ' ' << layout.music.y << '\n';
            s << at + 20 << " release " << layout.music.x << ' ' << layout.music.y << '\n';
        }
        s << 5600 << " press " << layout.language.x << ' ' << layout.language.y << '\n';
        s << 5620 << " release " << layout.language.x << ' ' << layout.language.y << '\n';
        auto p = layout.languageButtons.back();
        s << 5800 << " press " << p.x << ' ' << p.y << '\n' << 5820 << " release " << p.x << ' ' << p.y << '\n';
        // Comes well before the --quit-after value of 15000, which is left as a backstop.
        s << 6500 << " quit\n";
    }
    struct Run {
        char const* name;
        Fault fault;
        hardening::FileSizeLimit limit;
    };
    // The file-size limit applies to the child alone, so this process can still seed the third
    // folder normally.
    std::vector<Run> runs = {
        { "storage path is a file", Fault::PathIsAFile, hardening::FileSizeLimit::None },
        { "disk full", Fault::FullDisk, hardening::FileSizeLimit::None },
        { "file-size limit", Fault::None, hardening::FileSizeLimit::Tiny },
    };
    std::map<std::string, std::string> saved = { { G::CountryFileName, "us|en,es" },
        { G::LanguageFileName, "en,Droid Sans Fallback,true" }, { G::MusicMuteFileName, "0" }, { G::RatingFileName, "7" } };
    // All at once: each waits seconds for the launcher.
    std::vector<std::unique_ptr<FaultyStorage>> storages;
    // Declared after the storages and so destroyed before them: if the test ends early, each child
    // is killed and reaped before its folder is unmounted and deleted.
    std::vector<std::unique_ptr<hardening::ProgramRun>> programs;
    for (auto const& r : runs) {
        storages.push_back(std::make_unique<FaultyStorage>(r.fault));
        auto& storage = *storages.back();
        if (!storage.usable()) {
            // An empty pointer holds the place, so that one index fits runs, storages and programs
            // alike.
            programs.emplace_back();
            continue;
        }
        storage.seed(saved);
        // The main domain is a loopback address, so the run asks no outside server for the
        // country.
        programs.push_back(std::make_unique<hardening::ProgramRun>(std::vector<std::string> { app + "/talvani", "--headless",
                                                                       "--install", app, "--storage", storage.dir(), "--size", "640x400", "--dpi", "160",
                                                                       "--lang", "en-US,fr-FR", "--main-domain", "http://127.0.0.1:9", "--script",
                                                                       script, "--quit-after", "15000" },
            r.limit));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].name);
        if (!programs[i])
            continue;
        // A crash cannot pass as a normal end: wait() gives 128 plus the signal, for example 139
        // for a segmentation fault (signal 11).
        EXPECT_EQ(programs[i]->wait(), 0);
        // Where the path is a file nothing could be seeded, so there is nothing to compare.
        if (runs[i].fault != Fault::PathIsAFile) {
            // Equality covers both sides: the old values are whole and no new file has been left
            // beside them.
            EXPECT_EQ(storages[i]->contents(), saved);
        }
    }
    // Removed only after every wait, since the children read the script by this path.
    fs::remove(script);
}
