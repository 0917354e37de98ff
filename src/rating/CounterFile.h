#pragma once

#include <string>

namespace talvani {

// A whole-number counter kept as decimal digits in a file of the app storage directory.
class CounterFile {
public:
    CounterFile() = delete;

    // The number the file holds, its fraction dropped; 0 when it is missing, unreadable, empty,
    // negative or not a number, so a damaged file starts counting again instead of carrying its
    // damage on.
    static double Read(std::string const& fileName);
    // Replaces the file with the number's digits; false when the write failed.
    static bool Write(std::string const& fileName, double value);
    // The whole part of the decimal number a counter file's text holds ("1.5", "+3", "1e3"),
    // or 0 when it is not a non-negative decimal number.
    static double Parse(std::string const& text);
    static std::string Format(double value);
};

}
