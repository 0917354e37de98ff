/*
 * Builds a private directory tree for the fuzzing process, points the font set at it and starts
 * one runtime on a virtual clock over it. Targets reach it through get(); the write and remove
 * helpers then change files under the same two roots the runtime's file service was given.
 */
#include "support/FuzzRuntime.h"

#include "platform/Log.h"
#include "platform/text/FontSet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

// Enough scripts for the fallback to be exercised: CJK, Latin, Arabic, Hebrew, Devanagari, Thai.
constexpr char const* FontFiles[] = {
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
};

void writeFile(std::string const& path, std::string_view bytes)
{
    // An ofstream creates the file but not its folders, so these come first.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}

FuzzRuntime& FuzzRuntime::get()
{
    static FuzzRuntime instance;
    return instance;
}

FuzzRuntime::FuzzRuntime()
{
    std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    // The process id keeps fuzzing processes that run side by side out of each other's files.
    m_root = base + "/talvani-fuzz-" + std::to_string(::getpid());
    m_install = m_root + "/install/";
    m_storage = m_root + "/storage/";
    // Clears what a killed process with the same id may have left behind.
    fs::remove_all(m_root);
    fs::create_directories(m_install + "fonts");
    fs::create_directories(m_storage);
    std::error_code ec;
    // A failed link lands in ec instead of throwing, so the construction goes on without it.
    fs::create_directory_symlink(std::string(TALVANI_SOURCE_DIR) + "/art", m_install + "art", ec);
    for (auto const* font : FontFiles) {
        if (fs::exists(font))
            fs::create_symlink(font, m_install + "fonts/" + fs::path(font).filename().string(), ec);
    }
    platform::text::FontSet::useDirectory(m_install + "fonts");
    // The log would drown the fuzzer's own output.
    platform::setLogToStderr(false);

    platform::Services s;
    m_clock = std::make_shared<platform::VirtualClock>();
    s.clock = m_clock;
    s.files = std::make_shared<platform::Files>(m_install, m_storage);
    m_runtime = std::make_unique<platform::Runtime>(std::move(s));
}

FuzzRuntime::~FuzzRuntime()
{
    // The runtime goes first, so that its files do not vanish while it is still alive.
    m_runtime.reset();
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void FuzzRuntime::writeInstall(std::string const& relative, std::string_view bytes) const
{
    writeFile(m_install + relative, bytes);
}

void FuzzRuntime::writeStorage(std::string const& relative, std::string_view bytes) const
{
    writeFile(m_storage + relative, bytes);
}

void FuzzRuntime::removeStorage(std::string const& relative) const
{
    // With the error_code overload neither a missing file nor a failed removal throws.
    std::error_code ec;
    fs::remove(m_storage + relative, ec);
}

bool FuzzRuntime::loadArt()
{
    if (m_artLoaded)
        return true;
    // Only success is remembered: after a failed load the next call tries again.
    m_artLoaded = m_runtime->art().loadInstalled(m_runtime->files());
    return m_artLoaded;
}

}
