#include "support/TestRuntime.h"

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
    ASSERT_TRUE(f.writeText("lang.txt", "de"));
    EXPECT_EQ(f.readText(Area::Storage, "lang.txt").value(), "de");
    auto names = f.list(Area::Storage, "");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string> { "lang.txt" }));
    EXPECT_TRUE(f.remove("lang.txt"));
    EXPECT_FALSE(f.exists(Area::Storage, "lang.txt"));
    EXPECT_FALSE(f.list(Area::Storage, "no-such-folder"));
}

TEST(Files, FailedWriteLeavesTheOldFileWhole)
{
    testing_support::TestRuntime t;
    auto& f = t.rt().files();
    ASSERT_TRUE(f.writeText("times.txt", "41"));
    // A folder where the temporary file must go makes the write fail even for root.
    std::filesystem::create_directories(t.storageDir() + "times.txt.tmp");
    EXPECT_FALSE(f.writeText("times.txt", "42"));
    EXPECT_EQ(f.readText(Area::Storage, "times.txt").value(), "41");
}

TEST(Files, WriteIntoAVanishedDirectoryFailsWithoutLeavingFiles)
{
    testing_support::TestRuntime t;
    auto& f = t.rt().files();
    EXPECT_FALSE(f.writeText("gone/times.txt", "1"));
    EXPECT_TRUE(f.list(Area::Storage, "").value().empty());
}

TEST(Files, AFolderIsNotAFile)
{
    testing_support::TestRuntime t;
    std::filesystem::create_directories(t.storageDir() + "dir");
    EXPECT_FALSE(t.rt().files().readText(Area::Storage, "dir"));
}
