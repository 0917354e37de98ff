// The statistics page as a phone's browser draws it: headless Chromium takes a screenshot.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "stats/BookNames.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace talvani::server::test {

namespace {

// A week of reading: more children start a book than finish it, in a few languages.
void sendSampleReading(ServerProcess& server) {
    auto client = server.client();
    const std::vector<std::pair<std::string, std::string>> places{
        {"us", "en"}, {"de", "de"}, {"il", "iw"}, {"fr", "fr"}, {"NONE", "en"}, {"cn", "zh-cn"}, {"br", "pt"}};
    int session = 100;
    for (std::size_t book = 0; book < BookNames::all().size(); ++book) {
        const int readers = 12 - static_cast<int>(book);
        for (int reader = 0; reader < readers; ++reader, ++session) {
            const auto& [country, language] = places[static_cast<std::size_t>(session) % places.size()];
            const int lastPage = 8;
            const int reached = 1 + (session * 7) % lastPage;
            for (int page = 1; page <= reached; ++page) {
                const std::string query = "/apps/Books/stats.php?cnt=" + country + "&lng=" + language +
                                          "&bk=" + std::string(BookNames::all()[book]) + "&pg=" +
                                          std::to_string(page) + "&ses=" + std::to_string(session) +
                                          (page == lastPage ? "&las=1" : "");
                ASSERT_EQ(client->Get(query.c_str())->status, 200);
            }
        }
    }
}

}  // namespace

TEST(StatsPageScreenshot, ChromiumDrawsThePageAtPhoneWidth) {
    TempDir dir;
    const std::string token = "screenshot-token-0123456789";
    std::ofstream(dir.path() / "token") << token;
    ServerProcess server({"--data-dir", (dir.path() / "data").string(), "--stats-token-file", (dir.path() / "token").string()});
    sendSampleReading(server);

    const std::filesystem::path shot = TALVANI_SCREENSHOT_PATH;
    std::filesystem::remove(shot);
    std::string command = "timeout 90 chromium --headless --disable-gpu --no-first-run "
                          "--disable-background-networking --disable-component-update --disable-sync "
                          "--hide-scrollbars --user-data-dir=" +
                          (dir.path() / "chromium").string() + " --window-size=412,4600 --screenshot=" +
                          shot.string() + " ";
    if (geteuid() == 0) {
        command += "--no-sandbox ";
    }
    // The browser answers the page's Basic challenge with the credentials in the address.
    command += "http://operator:" + token + "@127.0.0.1:" + std::to_string(server.port()) + "/stats >" + (dir.path() / "chromium.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png) << shot;
    std::string header(8, '\0');
    png.read(header.data(), 8);
    EXPECT_EQ(header, "\x89PNG\r\n\x1a\n");
    // A page of charts is far from a blank one, which compresses to a few kilobytes.
    EXPECT_GT(std::filesystem::file_size(shot), 40'000u);
}

}  // namespace talvani::server::test
