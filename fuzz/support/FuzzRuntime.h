#pragma once

#include "platform/Clock.h"
#include "platform/Runtime.h"

#include <memory>
#include <string>
#include <string_view>

namespace fuzzing {

// One runtime on virtual time for the whole fuzzing process, with its own install and storage
// directories in memory (fsync costs nothing there), the repository's artwork library and a few
// embedded fonts. Built on first use, removed at exit.
class FuzzRuntime {
public:
    static FuzzRuntime& get();

    platform::Runtime& rt() { return *m_runtime; }
    std::string const& installDir() const { return m_install; }
    std::string const& storageDir() const { return m_storage; }

    // Plain writes without the storage's temporary-file dance: the input goes in as it is.
    void writeInstall(std::string const& relative, std::string_view bytes) const;
    void writeStorage(std::string const& relative, std::string_view bytes) const;
    void removeStorage(std::string const& relative) const;

    bool loadArt();
    void advance(double ms) { m_runtime->advance(ms); }

    ~FuzzRuntime();

private:
    FuzzRuntime();

    std::string m_root;
    std::string m_install;
    std::string m_storage;
    std::shared_ptr<platform::VirtualClock> m_clock;
    std::unique_ptr<platform::Runtime> m_runtime;
    bool m_artLoaded = false;
};

}
