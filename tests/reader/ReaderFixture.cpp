#include "ReaderFixture.h"

#include "platform/image/TurboJpegDecoder.h"
#include "platform/image/TurboJpegSession.h"
#include "state/GlobalVarContainer.h"
#include "support/TestJpeg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace reader_test {

namespace fs = std::filesystem;
using G = talvani::GlobalVarContainer;

std::vector<uint8_t> MakeJpeg(int width, int height, uint8_t shade)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, shade);
    // The top tenth gets a strong third channel, which marks the upper edge: 30 rows of a picture
    // 300 high, and none below a height of 10.
    for (int y = 0; y < height / 10; ++y) {
        for (int x = 0; x < width; ++x)
            rgb[(static_cast<size_t>(y) * width + x) * 3 + 2] = 250;
    }
    return testjpeg::encode(rgb, width, height, { .quality = 85 });
}

FixtureInstall::FixtureInstall()
{
    static std::atomic<int> counter { 0 };
    m_root = (fs::temp_directory_path() / ("talvani-reader-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
    // A folder left by an earlier process with the same id would otherwise leak its books into
    // this test.
    fs::remove_all(m_root);
    fs::create_directories(m_root + "/Books");
    fs::create_directory_symlink(std::string(TALVANI_APP_DIR) + "/art", m_root + "/art");
    fs::create_directory_symlink(std::string(TALVANI_APP_DIR) + "/fonts", m_root + "/fonts");
}

FixtureInstall::~FixtureInstall()
{
    std::error_code ec;
    // remove_all() deletes the symlinks themselves and does not follow them, so the app's own art
    // and fonts stay. The error code keeps a failure from throwing out of the destructor.
    fs::remove_all(m_root, ec);
}

void FixtureInstall::write(std::string const& book, std::string const& file, std::string const& text) const
{
    fs::create_directories(m_root + "/Books/" + book);
    // Replaces an earlier file of that name. Binary mode keeps CR and LF exactly as the test wrote
    // them.
    std::ofstream(m_root + "/Books/" + book + "/" + file, std::ios::binary) << text;
}

void FixtureInstall::write(std::string const& book, std::string const& file, std::vector<uint8_t> const& bytes) const
{
    write(book, file, std::string(bytes.begin(), bytes.end()));
}

void FixtureInstall::writeBook(std::string const& book, int pages, int pictureWidth, int pictureHeight) const
{
    std::vector<std::string> texts;
    std::string links;
    for (int p = 1; p <= pages; ++p) {
        texts.push_back("the text of page " + std::to_string(p));
        links += "page" + std::to_string(p) + "\r";
        // Shades differ from page to page (40, 80, 120), which gives the pictures different bytes;
        // HeldJpeg::finish() tells jobs apart by those.
        write(book, std::to_string(p) + ".jpg", MakeJpeg(pictureWidth, pictureHeight, static_cast<uint8_t>(40 * p)));
    }
    write(book, "0.xml", CatalogueXml({ { "en", texts } }));
    write(book, "0links.txt", links);
}

// Texts go in unescaped, so a caller must not pass quotes, & or < as they stand. Lines are
// numbered from 1, like the pages.
std::string CatalogueXml(std::map<std::string, std::vector<std::string>> const& pages)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"Unicode\"?>\n<main>\n<Languages>\n";
    // English first, as in the shipped files.
    auto add = [&](std::string const& code, std::vector<std::string> const& texts) {
        xml += "<" + code + " Name=\"" + code + "\" Font=\"_sans\">\n";
        for (size_t i = 0; i < texts.size(); ++i)
            xml += "<Line" + std::to_string(i + 1) + " Translation=\"" + texts[i] + "\"/>\n";
        xml += "</" + code + ">\n";
    };
    // The map is sorted by code, which would put "ar" or "de" ahead of English, so English is
    // added by itself and skipped in the loop.
    if (auto en = pages.find("en"); en != pages.end())
        add(en->first, en->second);
    for (auto const& [code, texts] : pages) {
        if (code != "en")
            add(code, texts);
    }
    return xml + "</Languages>\n</main>\n";
}

// Nothing is decoded here; the job waits until a test calls finish() or finishAll(), which lets
// the test choose the order in which pictures arrive.
void HeldJpeg::decode(std::vector<uint8_t> bytes, int coverWidth, int coverHeight, Completion done)
{
    m_jobs.push_back({ std::move(bytes), coverWidth, coverHeight, std::move(done) });
}

// Decodes at once on the calling thread, but hands the picture over through the loop.
void HeldJpeg::run(Job job)
{
    platform::TurboJpegSession session;
    platform::ImagePtr picture = session.decode(job.bytes, job.coverWidth, job.coverHeight);
    platform::Runtime::get().post([done = std::move(job.done), picture] { done(picture); });
}

bool HeldJpeg::finish(std::vector<uint8_t> const& bytes)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
        if (it->bytes == bytes) {
            // The job is moved out first, because erase() destroys the element and invalidates the
            // iterator. If two jobs have equal bytes, only the older one is finished.
            Job job = std::move(*it);
            m_jobs.erase(it);
            run(std::move(job));
            return true;
        }
    }
    return false;
}

void HeldJpeg::finishAll()
{
    // The list is emptied before any job runs, so the loop works on a fixed set of jobs.
    auto jobs = std::move(m_jobs);
    m_jobs.clear();
    for (auto& job : jobs)
        run(std::move(job));
}

void RecordingHttp::get(std::string const& url, Completion done)
{
    urls.push_back(url);
    // The answer is an empty result, posted to the loop, so the caller gets it after get() has
    // returned.
    platform::Runtime::get().post([done = std::move(done)] { done(std::nullopt); });
}

ReaderWorld::ReaderWorld(std::string const& installDir, double w, double h, Decoder decoder,
    std::shared_ptr<platform::HttpClient> http)
{
    G::ResetForTests();
    // Makes an empty table first, since entries can be added only to one that exists.
    G::LanguagesSupported.emplace();
    G::LanguagesSupported->emplace("en", "1");
    G::Language = "en";
    G::Country = "us";
    G::SessionNum = 123456;
    // recorded is set only when no client is passed in; with a client of its own a test must not
    // use it.
    if (!http) {
        recorded = std::make_shared<RecordingHttp>();
        http = recorded;
    }
    platform::Device d;
    d.screenWidth = w;
    d.screenHeight = h;
    // A density at which the drawn sizes already meet the physical minimums, so the drawn layout holds.
    d.dpi = 100;
    // The lambda uses the parameters by reference, so it must run before this constructor returns.
    // With Decoder::None neither branch applies and the runtime's own jpeg service stays.
    t = std::make_unique<testing_support::TestRuntime>(installDir, d, [&](platform::Services& s) {
        s.http = http;
        if (decoder == Decoder::Real)
            s.jpeg = std::make_shared<platform::TurboJpegDecoder>();
        if (decoder == Decoder::Held) {
            held = std::make_shared<HeldJpeg>();
            s.jpeg = held;
        }
    });
    EXPECT_TRUE(t->loadArt());
    t->resize(w, h);
    G::_stageWidth = w;
    G::_stageHeight = h;
    // For a stage 1000 wide this gives buttons of 100 and gaps of 20.
    G::ButtonSize = w / 10;
    G::ButtonGap = G::ButtonSize / 5;
}

ReaderWorld::~ReaderWorld()
{
    // The runtime goes first, so that what is torn down with it still finds the shared state it
    // ran with.
    t.reset();
    G::ResetForTests();
}

bool ReaderWorld::settle(std::function<bool()> done)
{
    // The high limit leaves room for real decoding and network work; the result says whether the
    // condition was met, so callers should check it.
    return rt().waitFor(std::move(done), 60000);
}

}
