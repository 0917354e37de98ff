#include "platform/host/Options.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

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

std::optional<std::pair<int, int>> size(std::string const& s)
{
    auto x = s.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    auto w = number(s.substr(0, x));
    auto h = number(s.substr(x + 1));
    if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384 || *w != static_cast<int>(*w) || *h != static_cast<int>(*h))
        return std::nullopt;
    return std::pair { static_cast<int>(*w), static_cast<int>(*h) };
}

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
    return (s.starts_with("http://") || s.starts_with("https://")) && s.size() > 8
        && s.find_first_of(" \t\r\n") == std::string::npos;
}

}

std::optional<std::vector<ScriptAction>> parseScript(std::string const& text, std::string& error)
{
    std::vector<ScriptAction> actions;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream words(line);
        std::string ms, verb;
        words >> ms >> verb;
        auto at = number(ms);
        auto fail = [&](std::string const& why) {
            error = "--script: line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        if (!at || *at < 0)
            return fail("bad time \"" + ms + "\"");
        ScriptAction action;
        action.at = *at;
        if (verb == "press-on" || verb == "release-on") {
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

ParseResult parseOptions(std::vector<std::string> const& args)
{
    Options o;
    auto bad = [](std::string const& option, std::string const& why) {
        return ParseResult { std::nullopt, option + ": " + why };
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string const& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        static const char* const valued[] = { "--install", "--storage", "--size", "--dpi", "--lang", "--manufacturer",
            "--main-domain", "--stats-url", "--app-address", "--script", "--quit-after", "--log" };
        bool known = false;
        for (auto* v : valued)
            known = known || a == v;
        if (!known)
            return bad(a, "unknown option (see --help)");
        if (i + 1 >= args.size())
            return bad(a, "needs a value");
        std::string const& v = args[++i];
        if (a == "--install") {
            if (v.empty())
                return bad(a, "needs a directory");
            o.installDir = v;
        } else if (a == "--storage") {
            if (v.empty())
                return bad(a, "needs a directory");
            o.storageDir = v;
        } else if (a == "--size") {
            auto s = size(v);
            if (!s)
                return bad(a, "expected WxH in pixels, e.g. 1280x800, got \"" + v + "\"");
            o.width = s->first;
            o.height = s->second;
        } else if (a == "--dpi") {
            auto d = number(v);
            if (!d || *d < 50 || *d > 1000)
                return bad(a, "expected a DPI between 50 and 1000, got \"" + v + "\"");
            o.dpi = *d;
        } else if (a == "--lang") {
            auto list = splitCommas(v);
            if (list.empty())
                return bad(a, "expected a list like he-IL,en-US");
            o.languages = list;
        } else if (a == "--manufacturer") {
            o.manufacturer = v;
        } else if (a == "--main-domain" || a == "--stats-url" || a == "--app-address") {
            if (!isUrl(v))
                return bad(a, "expected an http:// or https:// address, got \"" + v + "\"");
            if (a == "--main-domain") {
                std::string d = v;
                while (!d.empty() && d.back() == '/')
                    d.pop_back();
                o.mainDomain = d;
            } else if (a == "--stats-url") {
                o.statsUrl = v;
            } else {
                o.appAddress = v;
            }
        } else if (a == "--script") {
            o.scriptFile = v;
        } else if (a == "--quit-after") {
            auto ms = number(v);
            if (!ms || *ms < 0)
                return bad(a, "expected milliseconds, got \"" + v + "\"");
            o.quitAfter = *ms;
        } else if (a == "--log") {
            if (v.empty())
                return bad(a, "needs a file");
            o.logFile = v;
        }
    }
    return ParseResult { o, {} };
}

std::string optionsHelp(std::string const& program)
{
    return "Usage: " + program + " [options]\n"
        "  --install DIR          install directory (default: the program's own folder)\n"
        "  --storage DIR          app storage directory (default: the user's app data folder)\n"
        "  --size WxH             the device's screen in pixels (default 1280x800)\n"
        "  --dpi N                screen DPI (default: the display's, else 160)\n"
        "  --lang LIST            preferred languages, e.g. he-IL,pt-BR (default: the system's locales)\n"
        "  --manufacturer TEXT    the device manufacturer string (default: the operating system's name)\n"
        "  --main-domain URL      scheme and host of the server\n"
        "  --stats-url URL        the reading-statistics address\n"
        "  --app-address URL      the app's store page\n"
        "  --headless             no window: render offscreen, silent audio\n"
        "  --script FILE          timed actions, one a line: MS press X Y | MS move X Y | MS release X Y |\n"
        "                         MS screenshot FILE.png | MS background | MS foreground | MS quit |\n"
        "                         MS wait TEXT (hold the script until a log line starts with TEXT) |\n"
        "                         MS press-on NAME | MS release-on NAME (the middle of the shown object NAME) |\n"
        "                         MS screenshot-on NAME FILE.png (hold the script until NAME is shown)\n"
        "  --quit-after MS        end the program after MS milliseconds\n"
        "  --log FILE             also write the debug log to FILE\n"
        "  --help                 this text\n";
}

}
