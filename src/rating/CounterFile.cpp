#include "rating/CounterFile.h"

#include "platform/Runtime.h"

#include <cmath>
#include <cstdio>

namespace talvani {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}

double CounterFile::Parse(std::string const& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    double value = 0;
    for (size_t i = begin; i < end; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return std::isfinite(value) ? value : 0;
}

std::string CounterFile::Format(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

double CounterFile::Read(std::string const& fileName)
{
    auto text = platform::Runtime::get().files().readText(platform::Area::Storage, fileName);
    return text ? Parse(*text) : 0;
}

bool CounterFile::Write(std::string const& fileName, double value)
{
    return platform::Runtime::get().files().writeText(fileName, Format(value));
}

}
