#include "reader/PagePreloader.h"

#include "platform/Files.h"
#include "platform/Runtime.h"

namespace talvani {

PagePreloader::Request PagePreloader::request(int page, std::string const& path, int coverWidth, int coverHeight, Done done)
{
    if (decoding(page))
        return Request::UnderWay;
    auto& rt = platform::Runtime::get();
    if (!rt.files().exists(platform::Area::Install, path))
        return Request::NoFile;
    // A page picture is some hundred kilobytes; anything near this is no picture of ours.
    constexpr size_t PictureFileLimit = 16 * 1024 * 1024;
    auto bytes = rt.files().readBytes(platform::Area::Install, path, PictureFileLimit);
    if (!bytes)
        return Request::NoFile;
    m_state->decoding.insert(page);
    std::weak_ptr<State> weak = m_state;
    rt.jpeg().decode(std::move(*bytes), coverWidth, coverHeight, [weak, page, done = std::move(done)](platform::ImagePtr picture) {
        auto state = weak.lock();
        if (!state)
            return;
        state->decoding.erase(page);
        done(page, std::move(picture));
    });
    return Request::Started;
}

}
