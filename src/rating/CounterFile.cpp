#include "rating/CounterFile.h"

#include "platform/Runtime.h"

#include <charconv>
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
    // from_chars takes no plus sign, but "+3" is still the number 3.
    if (begin < end && text[begin] == '+' && (begin + 1 == end || text[begin + 1] != '-'))
        ++begin;
    if (begin == end)
        return 0;
    // Only plain decimal notation counts: from_chars would also take "inf", "nan" and hex.
    for (size_t i = begin; i < end; ++i) {
        char c = text[i];
        bool decimal = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
        if (!decimal)
            return 0;
    }
    double value = 0;
    auto [stop, error] = std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::general);
    if (error != std::errc() || stop != text.data() + end || !std::isfinite(value) || value < 0)
        return 0;
    // A count is whole; a fraction in a damaged file is dropped so the file and memory agree.
    return std::floor(value);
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
