/*
 * Checks how a table of options turns an argument list into a filled settings struct, a one-line
 * refusal or a request for help. The tests share one constant table of three rows, whose setters
 * write into whichever Settings is passed to parse. A setter returns nullopt to accept a value or
 * a short reason to refuse it, and the expected messages show the option's name and the offending
 * value added around that reason.
 */
#include "cli/OptionTable.h"

#include <gtest/gtest.h>

using talvani::cli::Option;
using talvani::cli::OptionTable;
using talvani::cli::Outcome;
using talvani::cli::Refusal;

namespace {

struct Settings {
    std::string name;
    std::vector<std::string> items;
    bool quiet = false;
};

OptionTable<Settings> const& table()
{
    static OptionTable<Settings> const t {
        { "--name", "TEXT", "what to call it",
            [](Settings& s, std::string const& v) -> Refusal {
                // Assignment, not appending, is what lets the last of several "--name" values win.
                s.name = v;
                return std::nullopt;
            } },
        { "--item", "WORD", "one more item; repeatable\nempty items are refused",
            [](Settings& s, std::string const& v) -> Refusal {
                // Tested before the search below, so an empty value has its own reason, "expected
                // a word".
                if (v.empty())
                    return "expected a word";
                // A substring search, so "bad\nx" is refused too; the case about escaping a line
                // break in the message relies on that.
                if (v.find("bad") != std::string::npos)
                    return "expected a good word";
                s.items.push_back(v);
                return std::nullopt;
            } },
        { "--quiet", "", "say nothing",
            [](Settings& s, std::string const&) -> Refusal {
                // The row's value label is empty and the setter ignores its text; even "--quiet="
                // is expected to be refused.
                s.quiet = true;
                return std::nullopt;
            } },
    };
    return t;
}

}

TEST(OptionTable, BothFormsSetTheSameValues)
{
    struct Case {
        std::vector<std::string> args;
        std::string name;
        std::vector<std::string> items;
        bool quiet;
    };
    std::vector<Case> const cases = {
        { {}, "", {}, false },
        { { "--name", "Ada" }, "Ada", {}, false },
        { { "--name=Ada" }, "Ada", {}, false },
        // Only the first "=" separates; the value may hold more of them, or be empty.
        { { "--name=a=b" }, "a=b", {}, false },
        { { "--name=" }, "", {}, false },
        { { "--name", "" }, "", {}, false },
        // A value in the spaced form is taken as it is, even when it looks like an option.
        { { "--name", "--quiet" }, "--quiet", {}, false },
        { { "--name", "x=y" }, "x=y", {}, false },
        { { "--item", "a", "--item=b", "--quiet", "--item", "c" }, "", { "a", "b", "c" }, true },
        // The last of a repeated single value wins.
        { { "--name=one", "--name", "two" }, "two", {}, false },
    };
    for (auto const& c : cases) {
        // Fresh settings for each case, since items accumulate and would otherwise carry over into
        // the next one.
        Settings s;
        auto outcome = table().parse(s, c.args);
        // The first case has no arguments, and front() on an empty vector is undefined.
        std::string const shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(outcome.kind, Outcome::Kind::Parsed) << shown << ": " << outcome.error;
        EXPECT_EQ(s.name, c.name) << shown;
        EXPECT_EQ(s.items, c.items) << shown;
        EXPECT_EQ(s.quiet, c.quiet) << shown;
    }
}

TEST(OptionTable, RefusalsAreOneLineStartingWithTheOption)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    std::vector<Case> const cases = {
        { { "--colour", "red" }, "--colour: unknown option (see --help)" },
        { { "--colour=red" }, "--colour: unknown option (see --help)" },
        { { "colour" }, "colour: unknown option (see --help)" },
        { { "-n" }, "-n: unknown option (see --help)" },
        // Names are whole: a prefix of an option is no abbreviation of it.
        { { "--nam", "x" }, "--nam: unknown option (see --help)" },
        { { "--name" }, "--name: needs a value" },
        { { "--quiet", "--item" }, "--item: needs a value" },
        { { "--quiet=yes" }, "--quiet: takes no value" },
        { { "--quiet=" }, "--quiet: takes no value" },
        { { "--help=me" }, "--help: takes no value" },
        { { "--item", "bad" }, "--item: expected a good word, got \"bad\"" },
        { { "--item=bad" }, "--item: expected a good word, got \"bad\"" },
        // An empty value is not shown as "got """.
        { { "--item=" }, "--item: expected a word" },
        { { "--item", "" }, "--item: expected a word" },
        // Whatever was typed, the message stays on one line.
        { { "--item", "bad\nx" }, "--item: expected a good word, got \"bad\\x0ax\"" },
        { { "--col\nour" }, "--col\\x0aour: unknown option (see --help)" },
        // Reading stops at the first refusal.
        { { "--item", "a", "--colour", "--item", "bad" }, "--colour: unknown option (see --help)" },
    };
    for (auto const& c : cases) {
        Settings s;
        auto outcome = table().parse(s, c.args);
        // Calling front() needs every case above to hold at least one argument.
        EXPECT_EQ(outcome.kind, Outcome::Kind::Refused) << c.args.front();
        EXPECT_EQ(outcome.error, c.error);
    }
}

TEST(OptionTable, HelpEndsTheReading)
{
    // The first list spells out its type so that the loop can deduce the element type for the
    // other braced lists. In the last two, an unknown option and an "--item" without its value
    // follow the help request and must not turn it into a refusal.
    for (std::vector<std::string> args : { std::vector<std::string> { "--help" }, { "-h" }, { "--quiet", "--help", "--colour" },
             { "--name", "x", "-h", "--item" } }) {
        Settings s;
        EXPECT_EQ(table().parse(s, args).kind, Outcome::Kind::Help) << args.front();
    }
    Settings s;
    // "--help" given as a value is a value.
    EXPECT_EQ(table().parse(s, { "--name", "--help" }).kind, Outcome::Kind::Parsed);
    EXPECT_EQ(s.name, "--help");
    // Here the unknown option comes first, so it decides the outcome before "--help" is reached.
    EXPECT_EQ(table().parse(s, { "--colour", "--help" }).kind, Outcome::Kind::Refused);
}

TEST(OptionTable, HelpShowsEveryRowInOneColumn)
{
    // The widest left part, "--name TEXT", has 11 characters; with two spaces on either side,
    // descriptions start after 15, and so does the second line of "--item". The "--help" row is
    // not in the table above, yet is expected last.
    EXPECT_EQ(table().help("prog", "Does things."),
        "Usage: prog [options]\n"
        "Does things.\n"
        "\n"
        "  --name TEXT  what to call it\n"
        "  --item WORD  one more item; repeatable\n"
        "               empty items are refused\n"
        "  --quiet      say nothing\n"
        "  --help       show this text\n");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // without a description, the rows follow the usage line with no blank line between.
    EXPECT_EQ(table().help("prog").rfind("Usage: prog [options]\n  --name TEXT", 0), 0u);
}
