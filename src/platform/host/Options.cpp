/*
 * Turns the command line and the script file into plain data. parseOptions runs the arguments
 * through one static option table, whose entries check a value and write it into an Options, and
 * the help text comes from the same table. A script takes two more calls, readScriptFile for the
 * bytes and parseScript for the actions, because the option itself only stores the file's name.
 * Bad input comes back as an empty optional with a one-line reason; nothing is printed here.
 */
#include "platform/host/Options.h"

#include "cli/OptionTable.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The whole string must be the number: from_chars skips no leading space, and the check on its end
// refuses leftovers, so "12" and "1e3" pass while "12px" does not. The result does not depend on
// the locale.
std::optional<double> number(std::string const& s)
{
    if (s.empty())
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also reads "nan" and "inf", which slip past every range check that follows.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Splits at the first "x", so "1280x800x2" leaves "800x2" as the height, which number() refuses.
// Both sides must be whole numbers from 64 to 16384.
std::optional<std::pair<int, int>> size(std::string const& s)
{
    auto x = s.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    auto w = number(s.substr(0, x));
    auto h = number(s.substr(x + 1));
    // The range tests stand before the casts on purpose: casting a double too large for an int is
    // undefined. The comparison with the cast value then refuses fractions such as 100.5.
    if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384 || *w != static_cast<int>(*w) || *h != static_cast<int>(*h))
        return std::nullopt;
    return std::pair { static_cast<int>(*w), static_cast<int>(*h) };
}

// Empty items are dropped, so "he-IL,,en-US" gives two entries and "," gives none. Spaces around
// an item are kept.
std::vector<std::string> splitCommas(std::string const& s)
{
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(s);
    while (std::getline(in, item, ',')) {
        if (!item.empty())
            out.push_back(item);
    }
    return out;
}

bool isUrl(std::string const& s)
{
    return (s.starts_with("http://") || s.starts_with("https://")) && s.size() > 8 && s.find_first_of(" \t\r\n") == std::string::npos;
}

}

// Stops at the first bad line and returns no actions at all, with the reason in error. Text
// without any action gives an empty list, which is not a failure. Actions keep the order of the
// file; their times are not sorted or compared. "500 press 10 20" becomes a Press at 500 with x 10
// and y 20, and words beyond those a verb reads are ignored.
std::optional<std::vector<ScriptAction>> parseScript(std::string const& text, std::string& error)
{
    std::vector<ScriptAction> actions;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // getline leaves the "\r" of a CRLF line ending in place. It would end up in the text of a
        // wait, whose trimming takes off only spaces and tabs.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream words(line);
        std::string ms, verb;
        words >> ms >> verb;
        auto at = number(ms);
        // Gives back nullopt so that a caller can set the error and leave in a single return.
        auto fail = [&](std::string const& why) {
            error = "--script: line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        // A line with a time but no verb gets past this test and ends at the unknown action below.
        if (!at || *at < 0)
            return fail("bad time \"" + ms + "\"");
        ScriptAction action;
        action.at = *at;
        if (verb == "press-on" || verb == "release-on") {
            // The target is a single word, and x and y stay 0 for these two verbs.
            words >> action.target;
            if (action.target.empty())
                return fail(verb + " needs a name");
            action.kind = verb == "press-on" ? ScriptAction::Kind::Press : ScriptAction::Kind::Release;
        } else if (verb == "press" || verb == "move" || verb == "release") {
            std::string xs, ys;
            words >> xs >> ys;
            auto x = number(xs);
            auto y = number(ys);
            if (!x || !y)
                return fail("bad position");
            action.kind = verb == "press" ? ScriptAction::Kind::Press
                : verb == "move"          ? ScriptAction::Kind::Move
                                          : ScriptAction::Kind::Release;
            action.x = *x;
            action.y = *y;
        } else if (verb == "screenshot-on") {
            words >> action.target >> action.file;
            // With only one word given, it lands in target and file stays empty, so this one test
            // catches either word missing.
            if (action.file.empty())
                return fail("screenshot-on needs a name and a file");
            action.kind = ScriptAction::Kind::Screenshot;
        } else if (verb == "screenshot") {
            words >> action.file;
            if (action.file.empty())
                return fail("screenshot needs a file");
            action.kind = ScriptAction::Kind::Screenshot;
        } else if (verb == "background") {
            action.kind = ScriptAction::Kind::Background;
        } else if (verb == "foreground") {
            action.kind = ScriptAction::Kind::Foreground;
        } else if (verb == "wait") {
            // Takes the rest of the line, since log lines contain spaces. With " First frame "
            // left over, start is 1 and the last non-blank is at 11, so 11 characters remain:
            // "First frame".
            std::getline(words, action.text);
            auto start = action.text.find_first_not_of(" \t");
            if (start == std::string::npos)
                return fail("wait needs the start of a log line");
            action.text = action.text.substr(start, action.text.find_last_not_of(" \t") + 1 - start);
            action.kind = ScriptAction::Kind::Wait;
        } else if (verb == "quit") {
            action.kind = ScriptAction::Kind::Quit;
        } else {
            return fail("unknown action \"" + verb + "\"");
        }
        actions.push_back(action);
    }
    return actions;
}

namespace {

using talvani::cli::Refusal;

// A Refusal is empty when the value is accepted and otherwise holds the reason. The target is
// written only on acceptance, and whether the directory exists is not looked at.
Refusal directory(std::string& into, std::string const& v)
{
    if (v.empty())
        return "needs a directory";
    into = v;
    return std::nullopt;
}

Refusal address(std::optional<std::string>& into, std::string const& v)
{
    if (!isUrl(v))
        return "expected an http:// or https:// address";
    into = v;
    return std::nullopt;
}

// Built on the first call and then shared by parsing and help, so an option's check and its
// description stay side by side. Each entry holds the name, a placeholder for the value, the help
// text and the function that stores the value.
talvani::cli::OptionTable<Options> const& table()
{
    static talvani::cli::OptionTable<Options> const options {
        { "--install", "DIR", "install directory (default: the program's own folder)",
            [](Options& o, std::string const& v) { return directory(o.installDir, v); } },
        { "--storage", "DIR", "app storage directory (default: the user's app data folder)",
            [](Options& o, std::string const& v) { return directory(o.storageDir, v); } },
        { "--size", "WxH", "the device's screen in pixels (default 1280x800)",
            [](Options& o, std::string const& v) -> Refusal {
                auto s = size(v);
                if (!s)
                    return "expected WxH in pixels, e.g. 1280x800";
                o.width = s->first;
                o.height = s->second;
                return std::nullopt;
            } },
        { "--dpi", "N", "screen DPI (default: the display's, else 160)",
            [](Options& o, std::string const& v) -> Refusal {
                auto d = number(v);
                if (!d || *d < 50 || *d > 1000)
                    return "expected a DPI between 50 and 1000";
                o.dpi = *d;
                return std::nullopt;
            } },
        { "--lang", "LIST", "preferred languages, e.g. he-IL,pt-BR (default: the system's locales)",
            [](Options& o, std::string const& v) -> Refusal {
                auto list = splitCommas(v);
                if (list.empty())
                    return "expected a list like he-IL,en-US";
                o.languages = list;
                return std::nullopt;
            } },
        { "--manufacturer", "TEXT", "the device manufacturer string (default: the operating system's name)",
            [](Options& o, std::string const& v) -> Refusal {
                o.manufacturer = v;
                return std::nullopt;
            } },
        { "--main-domain", "URL", "scheme and host of the server",
            [](Options& o, std::string const& v) -> Refusal {
                // The refusal has to return first: the loop below dereferences mainDomain, which
                // address() fills only when it accepts the value.
                if (auto why = address(o.mainDomain, v))
                    return why;
                // The app adds its own paths, each starting with a slash.
                while (o.mainDomain->ends_with('/'))
                    o.mainDomain->pop_back();
                return std::nullopt;
            } },
        { "--stats-url", "URL", "the reading-statistics address", [](Options& o, std::string const& v) { return address(o.statsUrl, v); } },
        { "--app-address", "URL", "the app's store page", [](Options& o, std::string const& v) { return address(o.appAddress, v); } },
        { "--headless", "", "no window: render offscreen, silent audio",
            [](Options& o, std::string const&) -> Refusal {
                o.headless = true;
                return std::nullopt;
            } },
        { "--script", "FILE",
            "timed actions, one a line: MS press X Y | MS move X Y | MS release X Y |\n"
            "MS screenshot FILE.png | MS background | MS foreground | MS quit |\n"
            "MS wait TEXT (hold the script until a log line starts with TEXT) |\n"
            "MS press-on NAME | MS release-on NAME (the middle of the shown object NAME) |\n"
            "MS screenshot-on NAME FILE.png (hold the script until NAME is shown)",
            [](Options& o, std::string const& v) -> Refusal {
                o.scriptFile = v;
                return std::nullopt;
            } },
        { "--quit-after", "MS", "end the program after MS milliseconds",
            [](Options& o, std::string const& v) -> Refusal {
                auto ms = number(v);
                if (!ms || *ms < 0)
                    return "expected milliseconds";
                o.quitAfter = *ms;
                return std::nullopt;
            } },
        { "--log", "FILE", "also write the debug log to FILE",
            [](Options& o, std::string const& v) -> Refusal {
                if (v.empty())
                    return "needs a file";
                o.logFile = v;
                return std::nullopt;
            } },
    };
    return options;
}

}

// Starts from the defaults in Options, and a refusal discards whatever was filled in before it. A
// request for help counts as success, so callers must look at help before using the rest. The
// script list is still empty here; the caller fills it from scriptFile.
ParseResult parseOptions(std::vector<std::string> const& args)
{
    Options o;
    auto outcome = table().parse(o, args);
    if (outcome.kind == talvani::cli::Outcome::Kind::Refused)
        return ParseResult { std::nullopt, outcome.error };
    o.help = outcome.kind == talvani::cli::Outcome::Kind::Help;
    return ParseResult { o, {} };
}

std::string optionsHelp(std::string const& program)
{
    return table().help(program);
}

std::optional<std::string> readScriptFile(std::string const& path, std::string& error)
{
    constexpr size_t Limit = 4 * 1024 * 1024;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "--script: cannot read \"" + path + "\"";
        return std::nullopt;
    }
    // One byte more than the limit, so an oversized file shows itself without asking for its size:
    // 4194304 bytes pass, while a read of 4194305 is refused below.
    std::string text(Limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the eof and fail bits, which is the normal case; only
    // the bad bit means that reading broke.
    if (in.bad()) {
        error = "--script: cannot read \"" + path + "\"";
        return std::nullopt;
    }
    // Cuts off the zeros that the read did not overwrite.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > Limit) {
        error = "--script: \"" + path + "\" is larger than " + std::to_string(Limit) + " bytes";
        return std::nullopt;
    }
    return text;
}

}
