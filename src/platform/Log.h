#pragma once

#include <functional>
#include <string>

namespace platform {

// The debug log: plain free-text lines without levels.
void log(std::string const& line);
// Where lines go besides stderr; tests capture them here.
void setLogSink(std::function<void(std::string const&)> sink);
void setLogToStderr(bool on);

}
