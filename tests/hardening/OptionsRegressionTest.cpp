// Inputs the fuzzers found: numbers that read as "nan" or "inf" got past every range check.
#include "platform/host/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(OptionsRegression, NonFiniteNumbersOnTheCommandLineAreRefused)
{
    // NaN compares false with both bounds, so a test such as x < min || x > max lets it through.
    // The size cases put the bad number once in the width and once in the height.
    std::vector<std::vector<std::string>> cases = {
        { "--dpi", "nan" },
        { "--dpi", "inf" },
        { "--quit-after", "inf" },
        { "--quit-after", "nan" },
        { "--size", "nanx100" },
        { "--size", "100xinf" },
    };
    for (auto const& args : cases) {
        auto result = platform::parseOptions(args);
        EXPECT_FALSE(result.options) << args[0] << " " << args[1];
        // The message has to open with the name of the option, here args[0], so the user can tell
        // which argument was refused.
        EXPECT_TRUE(result.error.starts_with(args[0])) << result.error;
    }
    // The counter-check: finite values still pass, with zero accepted for --quit-after.
    EXPECT_TRUE(platform::parseOptions({ "--dpi", "160", "--quit-after", "0" }).options);
}

TEST(OptionsRegression, NonFiniteNumbersInScriptsAreRefused)
{
    // The bad number stands in turn for the time, the x and the y of an event.
    for (char const* line : { "nan quit", "inf quit", "10 press nan 1", "10 move 1 inf", "10 release -inf 0" }) {
        std::string error;
        EXPECT_FALSE(platform::parseScript(std::string("5 press 1 1\n") + line + "\n", error)) << line;
        EXPECT_TRUE(error.starts_with("--script: line 2")) << error;
    }
}

TEST(OptionsRegression, AScriptFileLargerThanAnyScriptIsRefused)
{
    std::string error;
    // An endless file ends the read at the limit instead of filling the memory.
    EXPECT_FALSE(platform::readScriptFile("/dev/zero", error));
    EXPECT_TRUE(error.starts_with("--script:")) << error;
    std::string const path = std::filesystem::temp_directory_path().string() + "/talvani-script-" + std::to_string(::getpid());
    {
        std::ofstream out(path);
        // Lines of 13 to 18 bytes, about 7 MB in all and each well formed, so size is the only
        // ground for refusal.
        for (int i = 0; i < 400000; ++i)
            out << i << " move 10 10\n";
    }
    // Cleared so that the text checked below comes from this call and not from the /dev/zero one.
    error.clear();
    EXPECT_FALSE(platform::readScriptFile(path, error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    {
        std::ofstream out(path, std::ios::trunc);
        out << "10 press 1 1\n20 release 1 1\n";
    }
    auto text = platform::readScriptFile(path, error);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "10 press 1 1\n20 release 1 1\n");
    EXPECT_FALSE(platform::readScriptFile(path + ".missing", error));
    std::filesystem::remove(path);
}
