#pragma once

#include "platform/Image.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace talvani {

// Starts the background decodes of a book's page pictures, at most one per page at a time. The
// answer comes on the loop thread; once the preloader is gone, answers still on their way are dropped.
class PagePreloader {
public:
    // The picture, or null when the file did not decode.
    using Done = std::function<void(int page, platform::ImagePtr picture)>;

    enum class Request { Started, UnderWay, NoFile };

    // Reads the page's picture file (a path in the install directory) and starts its decode, to
    // cover at least coverWidth × coverHeight.
    Request request(int page, std::string const& path, int coverWidth, int coverHeight, Done done);
    bool decoding(int page) const { return m_state->decoding.contains(page); }

private:
    struct State {
        std::set<int> decoding;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}
