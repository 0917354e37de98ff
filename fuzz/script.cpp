// A --script file of timed actions.
#include "platform/host/Options.h"

#include <cmath>
#include <string>

// Feeds arbitrary bytes to the script parser and traps when a rejected script comes without an
// error text, or an accepted action has a time that is negative or not finite.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string error;
    auto actions = platform::parseScript(std::string(reinterpret_cast<char const*>(data), size), error);
    if (!actions) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    for (auto const& a : *actions) {
        if (!std::isfinite(a.at) || a.at < 0)
            __builtin_trap();
    }
    return 0;
}
