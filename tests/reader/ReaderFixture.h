#pragma once

#include "platform/Http.h"
#include "platform/Runtime.h"
#include "support/TestRuntime.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace reader_test {

// A JPEG of a flat colour with a lighter band at the top, written with TurboJPEG.
std::vector<uint8_t> MakeJpeg(int width, int height, uint8_t shade = 120);

// A temporary install directory: the built artwork and fonts linked in, book folders written by the test.
class FixtureInstall {
public:
    FixtureInstall();
    ~FixtureInstall();
    FixtureInstall(FixtureInstall const&) = delete;
    FixtureInstall& operator=(FixtureInstall const&) = delete;

    std::string const& root() const { return m_root; }
    void write(std::string const& book, std::string const& file, std::string const& text) const;
    void write(std::string const& book, std::string const& file, std::vector<uint8_t> const& bytes) const;
    // A whole book: "0.xml" with an English text per page, "0links.txt" with one piece per page,
    // and a picture per page.
    void writeBook(std::string const& book, int pages, int pictureWidth = 400, int pictureHeight = 300) const;

private:
    std::string m_root;
};

// "0.xml" in the catalogue format, from language code to its page texts.
std::string CatalogueXml(std::map<std::string, std::vector<std::string>> const& pages);

// Records every request and answers it with a failure, as a fire-and-forget client sees it.
class RecordingHttp final : public platform::HttpClient {
public:
    void get(std::string const& url, Completion done) override;
    std::vector<std::string> urls;
};

// Holds every decode until the test lets it finish, so what is under way at a given moment is
// the test's choice; a finished decode is real TurboJPEG work, answered on the loop.
class HeldJpeg final : public platform::JpegDecoder {
public:
    void decode(std::vector<uint8_t> bytes, int coverWidth, int coverHeight, Completion done) override;
    // Finishes the held decode of these bytes; false when none is held.
    bool finish(std::vector<uint8_t> const& bytes);
    void finishAll();
    size_t held() const { return m_jobs.size(); }

private:
    struct Job {
        std::vector<uint8_t> bytes;
        int coverWidth;
        int coverHeight;
        Completion done;
    };
    void run(Job job);
    std::vector<Job> m_jobs;
};

enum class Decoder { Real, None, Held };

// A runtime on virtual time over a fixture install dir, with the stage and the layout units set
// as the controller sets them.
struct ReaderWorld {
    ReaderWorld(std::string const& installDir, double w, double h, Decoder decoder = Decoder::Real,
        std::shared_ptr<platform::HttpClient> http = nullptr);
    ~ReaderWorld();

    platform::Runtime& rt() { return t->rt(); }
    // Runs posted completions until `done` holds or five seconds of real time passed.
    bool settle(std::function<bool()> done);

    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<RecordingHttp> recorded;
    std::shared_ptr<HeldJpeg> held;
};

}
