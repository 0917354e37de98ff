#pragma once

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace platform {

class Files;

// Reads the artwork's picture files into RGBA surfaces, ahead of need on worker threads when
// asked. The build stores every picture at design size and at twice that; one of the two serves
// the whole run, chosen from the screen, so each file is read once.
class ArtDecoder {
public:
    ArtDecoder(Files const& files, int screenWidth, int screenHeight);
    ~ArtDecoder();
    ArtDecoder(ArtDecoder const&) = delete;
    ArtDecoder& operator=(ArtDecoder const&) = delete;

    // Starts reading these pictures ("art/name.png") on workers; pictures already asked for are skipped.
    void prefetch(std::vector<std::string> const& paths);
    // The picture, read now or taken from a worker (waiting for it if needed); the caller frees
    // it. Null when the file is missing or unreadable.
    SDL_Surface* take(std::string const& path);
    // Pictures read ahead that are ready to be taken, at most `max` of them.
    std::vector<std::string> ready(size_t max);
    // 1 for the design-size files, 2 for the larger ones.
    int level() const { return m_level; }

private:
    SDL_Surface* read(std::string const& path) const;

    Files const& m_files;
    int m_level;
    std::mutex m_mutex;
    std::map<std::string, std::shared_future<SDL_Surface*>> m_pending;
    std::vector<std::thread> m_workers;
};

}
