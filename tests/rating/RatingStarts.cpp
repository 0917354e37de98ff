/*
 * Runs the app's start sequence repeatedly over one temporary storage path, so that tests can see
 * what a later start finds there. The constructor makes the path, start() builds a runtime on it
 * and stop() drops that runtime, while the storage and the list of opened URLs carry over. read()
 * and write() reach the same path from outside the app.
 */
#include "RatingStarts.h"

#include "l10n/Languages.h"
#include "rating/RatingArtClasses.h"
#include "state/GlobalVarContainer.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace rating_tests {

namespace fs = std::filesystem;
using G = talvani::GlobalVarContainer;

RatingStarts::RatingStarts(Storage storage)
{
    static std::atomic<int> counter { 0 };
    // The process id keeps test processes apart, and the counter keeps apart the instances within
    // one.
    m_storage = fs::temp_directory_path() / ("talvani-rating-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(m_storage);
    // With a plain file at the path nothing can be created beneath it, so a test can watch storage
    // fail.
    if (storage == Storage::Folder)
        fs::create_directories(m_storage);
    else
        std::ofstream(m_storage) << "not a folder";
}

RatingStarts::~RatingStarts()
{
    stop();
    std::error_code ec;
    fs::remove_all(m_storage, ec);
    G::ResetForTests();
}

void RatingStarts::start()
{
    // The old counter and runtime must go before the shared state is reset under them.
    stop();
    G::ResetForTests();
    platform::Device device;
    device.screenWidth = 1280;
    device.screenHeight = 800;
    device.visibleBounds = { 0, 0, 1280, 800 };
    m_runtime = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, device, [this](platform::Services& s) {
        s.files = std::make_shared<platform::Files>(std::string(TALVANI_APP_DIR) + "/", m_storage.string() + "/");
        s.openUrl = [this](std::string const& url) {
            m_openedUrls.push_back(url);
            if (onOpenUrl)
                onOpenUrl(url);
        };
    });
    m_runtime->loadArt();
    talvani::RegisterRatingArtClasses();
    talvani::Languages::LoadTables(talvani::Languages::Language);
    m_runtime->resize(1280, 800);
    G::_stageWidth = 1280;
    G::_stageHeight = 800;
    m_general = std::make_shared<talvani::ClassGeneral>();
    m_runtime->stage().addChild(m_general);
}

void RatingStarts::stop()
{
    m_general.reset();
    m_runtime.reset();
}

std::optional<std::string> RatingStarts::read(std::string const& name) const
{
    std::ifstream in(m_storage / name, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void RatingStarts::write(std::string const& name, std::string const& text) const
{
    std::ofstream(m_storage / name, std::ios::binary) << text;
}

}
