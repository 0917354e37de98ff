// The HTML text of a text box, laid out and drawn small, in both directions and with wrapping.
#include "platform/TextBox.h"
#include "support/FuzzInput.h"
#include "support/FuzzRuntime.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzzing::FuzzRuntime::get();
    // The first byte picks the box's settings, the rest is the HTML.
    if (size == 0)
        return 0;
    uint8_t const flags = data[0];
    std::string html(reinterpret_cast<char const*>(data + 1), size - 1);
    platform::TextBox box(120 + (flags & 0x0F) * 10, 40);
    platform::TextFormat format;
    format.size = 4 + (flags >> 4) * 3;
    format.align = flags & 0x10 ? platform::TextAlign::Right : platform::TextAlign::Center;
    box.setDefaultTextFormat(format);
    box.setWrap(flags & 0x20 ? platform::Wrap::Words : platform::Wrap::None);
    box.setMultiline(flags & 0x40);
    box.setDirection(flags & 0x80 ? platform::TextDirection::RightToLeft : platform::TextDirection::LeftToRight);
    box.setVerticalAlign(platform::VerticalAlign::Middle);
    box.setHtmlText(html);
    double height = box.textHeight();
    if (!std::isfinite(height) || height < 0)
        __builtin_trap();
    box.rasterize(0.25);
    // The fitting changes the size and measures again; the layout must follow.
    format.size *= 1.7;
    box.setTextFormat(format);
    box.textHeight();
    return 0;
}
