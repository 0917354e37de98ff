#pragma once

#include "platform/Runtime.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace testing_support {

// A runtime on virtual time with a fresh storage directory and a chosen install directory.
class TestRuntime {
public:
    explicit TestRuntime(std::string installDir = ".", platform::Device device = {},
        std::function<void(platform::Services&)> customize = {});
    ~TestRuntime();

    platform::Runtime& rt() { return *m_runtime; }
    platform::Stage& stage() { return m_runtime->stage(); }
    platform::VirtualClock& clock() { return *m_clock; }
    std::string const& storageDir() const { return m_storage; }
    void advance(double ms) { m_runtime->advance(ms); }
    // Sends the first resize notice as a device of the given size would.
    void resize(double w, double h) { stage().resize(w, h, w, h); }

    // Reads the install directory's artwork library into the runtime.
    bool loadArt();

    void tap(double x, double y)
    {
        m_runtime->touchDown(x, y);
        m_runtime->touchUp(x, y);
    }

private:
    std::string m_storage;
    std::shared_ptr<platform::VirtualClock> m_clock;
    std::unique_ptr<platform::Runtime> m_runtime;
};

}
