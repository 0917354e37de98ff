/*
 * Checks how command lines and script texts are turned into values, and how bad ones are refused.
 * Both parsers return something that is empty on failure, with an error text beside it, so the
 * tests assert success before they read a result. Errors begin with the name of the option at
 * fault and a colon, and script errors use "--script:" in the same way.
 */
#include "platform/host/Options.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

TEST(Options, GoodCommandLine)
{
    auto r = parseOptions({ "--size", "1080x2340", "--dpi", "420", "--lang", "he-IL,en-US", "--headless",
        "--main-domain", "http://127.0.0.1:9000/", "--quit-after", "5000", "--manufacturer", "Windows Phone" });
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->width, 1080);
    EXPECT_EQ(r.options->height, 2340);
    EXPECT_EQ(r.options->dpi.value(), 420);
    EXPECT_EQ(r.options->languages.value(), (std::vector<std::string> { "he-IL", "en-US" }));
    EXPECT_TRUE(r.options->headless);
    // The slash at the end of the given address is dropped.
    EXPECT_EQ(r.options->mainDomain.value(), "http://127.0.0.1:9000");
    EXPECT_EQ(r.options->manufacturer.value(), "Windows Phone");
}

TEST(Options, BadValuesNameTheOption)
{
    struct Case {
        std::vector<std::string> args;
        std::string option;
    };
    // Besides plain nonsense this holds values that are well formed but refused, such as 10x10,
    // numbers with a tail such as 12abc, a list with no entry in it, options without their value,
    // and a flag that is given a value it does not take.
    std::vector<Case> cases = {
        { { "--size", "big" }, "--size" },
        { { "--size", "10x10" }, "--size" },
        { { "--size", "1280x" }, "--size" },
        { { "--dpi", "-3" }, "--dpi" },
        { { "--dpi", "12abc" }, "--dpi" },
        { { "--lang", "," }, "--lang" },
        { { "--main-domain", "ftp://x" }, "--main-domain" },
        { { "--stats-url", "http://a b" }, "--stats-url" },
        { { "--quit-after", "soon" }, "--quit-after" },
        { { "--install" }, "--install" },
        { { "--frobnicate" }, "--frobnicate" },
        { { "--size=big" }, "--size" },
        { { "--dpi=" }, "--dpi" },
        { { "--install=" }, "--install" },
        { { "--log=" }, "--log" },
        { { "--quit-after=-1" }, "--quit-after" },
        { { "--app-address=www.example.org" }, "--app-address" },
        { { "--headless=yes" }, "--headless" },
        { { "--frobnicate=1" }, "--frobnicate" },
        { { "--size", "a\nb" }, "--size" },
    };
    for (auto& c : cases) {
        auto r = parseOptions(c.args);
        EXPECT_FALSE(r.options) << c.option;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. For the joined form the name must stand without its "=value" part.
        EXPECT_EQ(r.error.rfind(c.option + ":", 0), 0u) << r.error;
        // The message stays on one line even when the refused value holds a line break, as in the
        // last case.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(Options, EveryValuedOptionReadsTheSameWrittenEitherWay)
{
    struct Case {
        std::string option;
        std::string value;
        std::function<std::string(Options const&)> read;
    };
    // Gives an unset value a text of its own, so that the empty manufacturer in the table can be
    // told from one that was not given.
    auto text = [](std::optional<std::string> const& v) { return v.value_or("(unset)"); };
    // Several values hold "=" themselves, so the joined form must split at the first one:
    // "--storage=/tmp/s=1" has to give "/tmp/s=1". Each value must also differ from the default,
    // or the last check of the loop fails.
    std::vector<Case> const cases = {
        { "--install", "/opt/talvani", [](Options const& o) { return o.installDir; } },
        { "--storage", "/tmp/s=1", [](Options const& o) { return o.storageDir; } },
        { "--size", "800x480", [](Options const& o) { return std::to_string(o.width) + "x" + std::to_string(o.height); } },
        { "--dpi", "420", [](Options const& o) { return std::to_string(o.dpi.value_or(-1)); } },
        { "--lang", "he-IL,,en-US", [](Options const& o) {
             std::string out;
             // Ends each entry with a semicolon, so the list reads "he-IL;en-US;" and an empty
             // entry would show as a doubled one.
             for (auto const& l : o.languages.value_or(std::vector<std::string> {}))
                 out += l + ";";
             return out;
         } },
        { "--manufacturer", "", [&](Options const& o) { return text(o.manufacturer); } },
        { "--main-domain", "https://books.example.org//", [&](Options const& o) { return text(o.mainDomain); } },
        { "--stats-url", "http://127.0.0.1:9/stats?x=1", [&](Options const& o) { return text(o.statsUrl); } },
        { "--app-address", "https://example.org/app?id=a=b", [&](Options const& o) { return text(o.appAddress); } },
        { "--script", "/tmp/tour.txt", [](Options const& o) { return o.scriptFile; } },
        { "--quit-after", "2500", [](Options const& o) { return std::to_string(o.quitAfter.value_or(-1)); } },
        { "--log", "/tmp/log.txt", [](Options const& o) { return o.logFile; } },
    };
    Options const defaults;
    for (auto const& c : cases) {
        auto spaced = parseOptions({ c.option, c.value });
        auto joined = parseOptions({ c.option + "=" + c.value });
        ASSERT_TRUE(spaced.options) << spaced.error;
        ASSERT_TRUE(joined.options) << joined.error;
        EXPECT_EQ(c.read(*spaced.options), c.read(*joined.options)) << c.option;
        // The option was read at all.
        EXPECT_NE(c.read(*spaced.options), c.read(defaults)) << c.option;
    }
    // The loop only proves that both forms agree. These two lines fix the values themselves: both
    // slashes at the end go, and so does the empty entry between the commas.
    EXPECT_EQ(parseOptions({ "--main-domain=https://books.example.org//" }).options->mainDomain, "https://books.example.org");
    EXPECT_EQ(parseOptions({ "--lang=he-IL,,en-US" }).options->languages, (std::vector<std::string> { "he-IL", "en-US" }));
}

TEST(Options, HelpWinsOverWhatFollowsIt)
{
    // Reading stops at the help option: the unknown option behind it goes unnoticed, while one in
    // front of it still fails.
    auto r = parseOptions({ "--headless", "--help", "--frobnicate" });
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->help);
    EXPECT_FALSE(parseOptions({ "--frobnicate", "--help" }).options);
    // The help text lists every option that is read.
    std::string const help = optionsHelp("talvani");
    // The two spaces before and the one after tie the match to a whole entry of the help text, so
    // "--log" without its "FILE" would not do. A new option needs its entry added here as well.
    for (char const* option : { "--install DIR", "--storage DIR", "--size WxH", "--dpi N", "--lang LIST", "--manufacturer TEXT",
             "--main-domain URL", "--stats-url URL", "--app-address URL", "--headless", "--script FILE", "--quit-after MS",
             "--log FILE", "--help" })
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
}

TEST(Options, Scripts)
{
    std::string error;
    // The comment and the empty line give no action, which leaves eight, with the wait at index 6.
    // The move line ends in a carriage return, and the text of the wait has spaces around it that
    // must be trimmed.
    auto s = parseScript("# tour\n100 press 10 20\n\n150 move 30.5 20\r\n200 release 30 20\n300 screenshot /tmp/a.png\n400 background\n450 foreground\n460 wait  Main screen built \n500 quit\n", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->size(), 8u);
    EXPECT_EQ((*s)[6].kind, ScriptAction::Kind::Wait);
    EXPECT_EQ((*s)[6].text, "Main screen built");
    EXPECT_EQ((*s)[1].kind, ScriptAction::Kind::Move);
    EXPECT_DOUBLE_EQ((*s)[1].x, 30.5);
    EXPECT_EQ((*s)[3].file, "/tmp/a.png");
    // Actions aimed at a named object keep the name; their place is found when they run.
    auto named = parseScript("10 press-on ButLang_0\n20 release-on ButLang_0\n30 screenshot-on Page1 /tmp/b.png\n", error);
    ASSERT_TRUE(named) << error;
    ASSERT_EQ(named->size(), 3u);
    EXPECT_EQ((*named)[0].kind, ScriptAction::Kind::Press);
    EXPECT_EQ((*named)[1].kind, ScriptAction::Kind::Release);
    EXPECT_EQ((*named)[1].target, "ButLang_0");
    EXPECT_EQ((*named)[2].kind, ScriptAction::Kind::Screenshot);
    // For a screenshot of a named object the name comes first and the file second.
    EXPECT_EQ((*named)[2].target, "Page1");
    EXPECT_EQ((*named)[2].file, "/tmp/b.png");
    EXPECT_TRUE((*s)[0].target.empty());
    // In turn: a time that is no number, a missing coordinate, an unknown action, a missing file,
    // a negative time, a wait with nothing but spaces, a missing name, and a name without a file.
    for (char const* bad : { "soon press 1 2", "10 press 1", "10 jump", "10 screenshot", "-5 quit", "10 wait  ", "10 press-on",
             "10 screenshot-on Page1" }) {
        EXPECT_FALSE(parseScript(bad, error)) << bad;
        EXPECT_EQ(error.rfind("--script:", 0), 0u);
    }
}
