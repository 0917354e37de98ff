// Inputs the fuzzers found: numbers that read as "nan" or "inf" got past every range check.
#include "platform/host/Options.h"

#include <gtest/gtest.h>

TEST(OptionsRegression, NonFiniteNumbersOnTheCommandLineAreRefused)
{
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
        EXPECT_TRUE(result.error.starts_with(args[0])) << result.error;
    }
    EXPECT_TRUE(platform::parseOptions({ "--dpi", "160", "--quit-after", "0" }).options);
}

TEST(OptionsRegression, NonFiniteNumbersInScriptsAreRefused)
{
    for (char const* line : { "nan quit", "inf quit", "10 press nan 1", "10 move 1 inf", "10 release -inf 0" }) {
        std::string error;
        EXPECT_FALSE(platform::parseScript(std::string("5 press 1 1\n") + line + "\n", error)) << line;
        EXPECT_TRUE(error.starts_with("--script: line 2")) << error;
    }
}
