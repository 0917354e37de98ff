/*
 * Sends each line to stderr and an optional sink, under one mutex that also guards both settings.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::function<void(std::string const&)> g_sink;
bool g_stderr = true;
}

void log(std::string const& line)
{
    std::lock_guard lock(g_mutex);
    if (g_stderr)
        std::fprintf(stderr, "%s\n", line.c_str());
    // Runs under the lock, so a sink must not call log() itself.
    if (g_sink)
        g_sink(line);
}

void setLogSink(std::function<void(std::string const&)> sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void setLogToStderr(bool on)
{
    std::lock_guard lock(g_mutex);
    g_stderr = on;
}

}
