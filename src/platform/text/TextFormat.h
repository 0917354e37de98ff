#pragma once

#include <cstdint>
#include <string>

namespace platform {

// How a text box sets its text: the words the display element and the text engine share.
enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle };
enum class TextDirection { LeftToRight, RightToLeft };
enum class AntiAlias { Normal, Advanced };
enum class Wrap { None, Words };
enum class LineHeight { Font, EqualsSize };

struct TextFormat {
    double size = 12;
    uint32_t color = 0x000000;
    TextAlign align = TextAlign::Left;
    std::string font = "Droid Sans Fallback";
    bool operator==(TextFormat const&) const = default;
};

// The inner margin on each side of a text box, 2 units.
inline constexpr double TextBoxMargin = 2;

}
