#pragma once

#include <string>

namespace talvani {

// A whole-number counter kept as decimal digits in a file of the app storage directory.
class CounterFile {
public:
    CounterFile() = delete;

    // The number the file holds; 0 when it is missing, unreadable, empty or not a whole number,
    // so a damaged file starts counting again instead of carrying its damage on.
    static double Read(std::string const& fileName);
    // Replaces the file with the number's digits; false when the write failed.
    static bool Write(std::string const& fileName, double value);
    // The value of a counter file's text, or 0 when it is not a whole decimal number.
    static double Parse(std::string const& text);
    static std::string Format(double value);
};

}
