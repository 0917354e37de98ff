// The command line: NUL-separated arguments.
#include "platform/host/Options.h"

#include <cmath>
#include <string>
#include <vector>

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
    // A refused command line always says why.
    if (!result.options && result.error.empty())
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
