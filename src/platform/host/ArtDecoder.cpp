/*
 * Loads pictures either on the calling thread or ahead of time on workers, and hands each surface
 * over to the caller. prefetch() registers a future for each new path and starts the threads,
 * ready() polls those futures, and take() removes one and waits for it, or reads the file itself
 * when none is registered. The mutex guards the map of futures, not the reading.
 */
#include "platform/host/ArtDecoder.h"

#include "platform/Files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace platform {

namespace {

// The artwork is drawn for a 1280 × 720 stage; a quarter larger than that still looks sharp
// from the design-size files.
constexpr double DesignWidth = 1280;
constexpr double DesignHeight = 720;
constexpr double LargestStretch = 1.25;
constexpr size_t Workers = 2;

}

// The larger ratio decides: 1920 × 1080 gives 1.5 and picks level 2, while 1600 × 900 gives
// exactly 1.25 and stays at level 1.
ArtDecoder::ArtDecoder(Files const& files, int screenWidth, int screenHeight)
    : m_files(files)
    , m_level(std::max(screenWidth / DesignWidth, screenHeight / DesignHeight) > LargestStretch ? 2 : 1)
{
}

ArtDecoder::~ArtDecoder()
{
    // Joined first, so the workers no longer use this object and every future below has its
    // result. Surfaces nobody took are still owned here.
    for (auto& worker : m_workers)
        worker.join();
    for (auto& [path, future] : m_pending) {
        if (SDL_Surface* s = future.get())
            SDL_FreeSurface(s);
    }
}

SDL_Surface* ArtDecoder::read(std::string const& path) const
{
    std::string file = path;
    if (m_level == 2 && path.starts_with("art/")) {
        // "art/sky.png" becomes "art/2x/sky.png"; if there is no such file, the design-size one is
        // read.
        std::string larger = "art/2x/" + path.substr(4);
        if (m_files.exists(Area::Install, larger))
            file = larger;
    }
    SDL_Surface* loaded = IMG_Load(m_files.path(Area::Install, file).c_str());
    if (!loaded || loaded->format->format == SDL_PIXELFORMAT_ABGR8888)
        return loaded;
    // The build stores RGBA already; anything else is converted once here.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

void ArtDecoder::prefetch(std::vector<std::string> const& paths)
{
    std::vector<std::shared_ptr<std::promise<SDL_Surface*>>> promises;
    std::vector<std::string> wanted;
    {
        std::lock_guard lock(m_mutex);
        for (auto const& path : paths) {
            if (m_pending.contains(path))
                continue;
            auto promise = std::make_shared<std::promise<SDL_Surface*>>();
            m_pending[path] = promise->get_future().share();
            promises.push_back(std::move(promise));
            wanted.push_back(path);
        }
    }
    size_t workers = std::min(Workers, wanted.size());
    for (size_t w = 0; w < workers; ++w) {
        m_workers.emplace_back([this, w, workers, wanted, promises] {
            // Each worker strides through its own share, so no index is read twice: with five
            // pictures and two workers, one reads 0, 2, 4 and the other 1, 3.
            for (size_t i = w; i < wanted.size(); i += workers)
                promises[i]->set_value(read(wanted[i]));
        });
    }
}

std::vector<std::string> ArtDecoder::ready(size_t max)
{
    std::vector<std::string> out;
    std::lock_guard lock(m_mutex);
    for (auto const& [path, future] : m_pending) {
        if (out.size() >= max)
            break;
        if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            out.push_back(path);
    }
    return out;
}

SDL_Surface* ArtDecoder::take(std::string const& path)
{
    std::shared_future<SDL_Surface*> pending;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_pending.find(path);
        if (it != m_pending.end()) {
            pending = it->second;
            // Removing the entry passes ownership to the caller, so the destructor will not free
            // the surface. The wait happens after the lock is released.
            m_pending.erase(it);
        }
    }
    if (pending.valid())
        return pending.get();
    return read(path);
}

}
