/*
 * Builds a runtime on a virtual clock with a storage directory of its own, and deletes that
 * directory once the runtime is gone.
 */
#include "support/TestRuntime.h"

#include <atomic>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

TestRuntime::TestRuntime(std::string installDir, platform::Device device, std::function<void(platform::Services&)> customize)
{
    // The process id keeps parallel test processes apart, and the counter keeps runtimes within
    // one process apart.
    static std::atomic<int> counter { 0 };
    m_storage = (fs::temp_directory_path() / ("talvani-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string() + "/";
    fs::remove_all(m_storage);
    fs::create_directories(m_storage);
    platform::Services s;
    m_clock = std::make_shared<platform::VirtualClock>();
    s.clock = m_clock;
    if (!installDir.empty() && installDir.back() != '/')
        installDir += '/';
    s.files = std::make_shared<platform::Files>(installDir, m_storage);
    s.device = device;
    if (customize)
        customize(s);
    m_runtime = std::make_unique<platform::Runtime>(std::move(s));
}

bool TestRuntime::loadArt()
{
    return m_runtime->art().loadInstalled(m_runtime->files());
}

TestRuntime::~TestRuntime()
{
    m_runtime.reset();
    // With an error code remove_all reports a failure instead of throwing, which would end the
    // process from a destructor.
    std::error_code ec;
    fs::remove_all(m_storage, ec);
}

}
