#pragma once

#include "rating/ClassGeneral.h"
#include "support/TestRuntime.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rating_tests {

// Starts of the app, one after another, over one storage directory that outlives them.
class RatingStarts {
public:
    enum class Storage { Folder, IsAFile };
    explicit RatingStarts(Storage storage = Storage::Folder);
    ~RatingStarts();

    // A fresh run: shared state back to its start values, a new runtime on the same storage, and
    // the open counter joined to the stage.
    void start();
    void stop();

    std::optional<std::string> read(std::string const& name) const;
    void write(std::string const& name, std::string const& text) const;

    testing_support::TestRuntime& t() { return *m_runtime; }
    std::vector<std::string> const& openedUrls() const { return m_openedUrls; }
    // Called with each URL as it is opened, before the runtime returns.
    std::function<void(std::string const&)> onOpenUrl;

private:
    std::filesystem::path m_storage;
    std::unique_ptr<testing_support::TestRuntime> m_runtime;
    std::shared_ptr<talvani::ClassGeneral> m_general;
    std::vector<std::string> m_openedUrls;
};

}
