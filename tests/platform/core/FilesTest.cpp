/*
 * Tests reading, writing, listing and size limits of Files against a real storage folder provided
 * by the test runtime. The rule behind the write tests is that a write either replaces the whole
 * file or changes nothing, and leaves no extra files in either case. Several tests prepare the
 * folder directly with the standard library, and so past Files itself, to set up states that Files
 * would not create.
 */
#include "platform/Log.h"
#include "support/TestRuntime.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

TEST(Files, WriteReadDeleteList)
{
    testing_support::TestRuntime t;
    auto& f = t.rt().files();
    EXPECT_FALSE(f.exists(Area::Storage, "lang.txt"));
    EXPECT_FALSE(f.readText(Area::Storage, "lang.txt"));
    ASSERT_TRUE(f.writeText("lang.txt", "fr,Droid Sans Fallback,true"));
    EXPECT_EQ(f.readText(Area::Storage, "lang.txt").value(), "fr,Droid Sans Fallback,true");
    // The second text is shorter than the first, so leftovers of the old content would show.
    ASSERT_TRUE(f.writeText("lang.txt", "de"));
    EXPECT_EQ(f.readText(Area::Storage, "lang.txt").value(), "de");
    auto names = f.list(Area::Storage, "");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string> { "lang.txt" }));
    EXPECT_TRUE(f.remove("lang.txt"));
    EXPECT_FALSE(f.exists(Area::Storage, "lang.txt"));
    EXPECT_FALSE(f.list(Area::Storage, "no-such-folder"));
}

TEST(Files, NothingPlantedAtATemporaryNameRedirectsOrBlocksAWrite)
{
    namespace fs = std::filesystem;
    testing_support::TestRuntime t;
    auto& f = t.rt().files();
    std::string const dir = t.storageDir();
    // The storage path is joined without a separator, so it has to end in a slash. The target lies
    // beside the storage folder, and the process id keeps parallel runs apart.
    std::string const outside = dir + "../outside-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(outside) << "keep";
    // Two obstacles at the ".tmp" names: a link that would lead a write to the outside file, and a
    // folder that cannot be opened for writing. Both writes must succeed all the same.
    fs::create_symlink(outside, dir + "lang.txt.tmp");
    fs::create_directories(dir + "times.txt.tmp");
    ASSERT_TRUE(f.writeText("lang.txt", "de"));
    ASSERT_TRUE(f.writeText("times.txt", "42"));
    EXPECT_EQ(f.readText(Area::Storage, "lang.txt").value(), "de");
    EXPECT_EQ(f.readText(Area::Storage, "times.txt").value(), "42");
    std::ifstream in(outside);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Had the write followed the link, the outside file would now hold "de".
    EXPECT_EQ(kept, "keep");
    EXPECT_TRUE(fs::is_symlink(dir + "lang.txt.tmp"));
    // Only what was planted stays beside the two files.
    EXPECT_EQ(f.list(Area::Storage, "").value(),
        (std::vector<std::string> { "lang.txt", "lang.txt.tmp", "times.txt", "times.txt.tmp" }));
    fs::remove(outside);
}

TEST(Files, AFailedWriteLeavesWhatWasThereAndNoTemporaryFile)
{
    namespace fs = std::filesystem;
    testing_support::TestRuntime t;
    auto& f = t.rt().files();
    // A folder with content at the file's own name makes the rename fail even for root.
    fs::create_directories(t.storageDir() + "times.txt/inner");
    // Repeated, so that a temporary file left by a failed try would show in the listing below.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(f.writeText("times.txt", "42"));
    EXPECT_TRUE(fs::is_directory(t.storageDir() + "times.txt/inner"));
    EXPECT_EQ(f.list(Area::Storage, "").value(), (std::vector<std::string> { "times.txt" }));
}

TEST(Files, WriteIntoAVanishedDirectoryFailsWithoutLeavingFiles)
{
    testing_support::TestRuntime t;
    auto& f = t.rt().files();
    // The folder gone does not exist, and a write must not create it.
    EXPECT_FALSE(f.writeText("gone/times.txt", "1"));
    EXPECT_TRUE(f.list(Area::Storage, "").value().empty());
}

TEST(Files, AFolderIsNotAFile)
{
    testing_support::TestRuntime t;
    std::filesystem::create_directories(t.storageDir() + "dir");
    EXPECT_FALSE(t.rt().files().readText(Area::Storage, "dir"));
}

TEST(Files, AFileLargerThanItsLimitIsRefusedWithOneLogLine)
{
    testing_support::TestRuntime t;
    auto& f = t.rt().files();
    std::vector<std::string> lines;
    platform::setLogSink([&](std::string const& l) { lines.push_back(l); });
    struct Case {
        char const* what;
        size_t size;
        // The rows at 10 and 11 bytes show that the limit itself is still allowed and one byte
        // more is not.
        size_t limit; // 0: the area's own
        bool read;
    };
    Case cases[] = {
        { "storage file at its limit", Files::StorageLimit, 0, true },
        { "storage file over its limit", Files::StorageLimit + 1, 0, false },
        { "a hundred megabytes", 100 * 1024 * 1024, 0, false },
        { "at a given limit", 10, 10, true },
        { "over a given limit", 11, 10, false },
        { "empty", 0, 10, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        {
            std::ofstream out(t.storageDir() + "big.txt", std::ios::binary | std::ios::trunc);
            // The content is written in blocks of at most 1 MiB, so the largest case needs no
            // string of its full size.
            std::string const block(1024 * 1024, '1');
            for (size_t left = c.size; left > 0;) {
                size_t n = std::min(left, block.size());
                out.write(block.data(), static_cast<std::streamsize>(n));
                left -= n;
            }
        }
        // The stream above has left its scope and is closed, so the whole content is on disk
        // before it is read.
        auto text = f.readText(Area::Storage, "big.txt", c.limit);
        EXPECT_EQ(text.has_value(), c.read);
        if (text) {
            EXPECT_EQ(text->size(), c.size);
        }
        // A refusal logs one line; a successful read logs none.
        EXPECT_EQ(lines.size(), c.read ? 0u : 1u);
    }
    // The sink refers to the local lines, so it is removed before they go.
    platform::setLogSink(nullptr);
    std::filesystem::remove(t.storageDir() + "big.txt");
    EXPECT_GE(Files::InstallLimit, 16u * 1024 * 1024);
}
