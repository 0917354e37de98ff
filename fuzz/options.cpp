// The command line: NUL-separated arguments.
#include "platform/host/Options.h"

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The options that take a value, read from the help text, which is made from the parser's table.
std::set<std::string> const& valuedOptions()
{
    static std::set<std::string> const names = [] {
        std::set<std::string> out;
        std::istringstream help(platform::optionsHelp("fuzz"));
        for (std::string line; std::getline(help, line);) {
            if (!line.starts_with("  --"))
                continue;
            std::string entry = line.substr(2, line.find("  ", 2) - 2);
            if (auto space = entry.find(' '); space != std::string::npos)
                out.insert(entry.substr(0, space));
        }
        if (out.size() < 10)
            __builtin_trap();
        return out;
    }();
    return names;
}

// The same command line with every "--name value" written "--name=value".
std::vector<std::string> joined(std::vector<std::string> const& args)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (valuedOptions().count(args[i]) && i + 1 < args.size()) {
            out.push_back(args[i] + "=" + args[i + 1]);
            ++i;
        } else {
            out.push_back(args[i]);
        }
    }
    return out;
}

bool same(platform::Options const& a, platform::Options const& b)
{
    return a.installDir == b.installDir && a.storageDir == b.storageDir && a.width == b.width && a.height == b.height
        && a.dpi == b.dpi && a.languages == b.languages && a.manufacturer == b.manufacturer && a.mainDomain == b.mainDomain
        && a.statsUrl == b.statsUrl && a.appAddress == b.appAddress && a.headless == b.headless && a.scriptFile == b.scriptFile
        && a.quitAfter == b.quitAfter && a.logFile == b.logFile && a.help == b.help;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::vector<std::string> args;
    std::string text(reinterpret_cast<char const*>(data), size);
    size_t start = 0;
    while (start <= text.size() && args.size() < 64) {
        size_t end = text.find('\0', start);
        args.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    auto result = platform::parseOptions(args);
    // Both ways of writing an option mean the same.
    auto other = platform::parseOptions(joined(args));
    if (result.error != other.error || result.options.has_value() != other.options.has_value())
        __builtin_trap();
    if (result.options && !same(*result.options, *other.options))
        __builtin_trap();
    // A refused command line always says why, in one line.
    if (!result.options && (result.error.empty() || result.error.find('\n') != std::string::npos))
        __builtin_trap();
    if (!result.options)
        return 0;
    // What the command line lets through must be usable as it stands.
    auto const& o = *result.options;
    if (o.dpi && !(*o.dpi >= 50 && *o.dpi <= 1000))
        __builtin_trap();
    if (o.quitAfter && !(std::isfinite(*o.quitAfter) && *o.quitAfter >= 0))
        __builtin_trap();
    if (o.width < 64 || o.height < 64)
        __builtin_trap();
    return 0;
}
