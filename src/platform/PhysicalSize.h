#pragma once

namespace platform {

// Turns millimetres on the glass into stage pixels. The stage is drawn without scaling, so a
// stage pixel is a screen pixel and the screen's DPI says how large it is. Every screen takes
// its smallest touch target and its smallest page text from here, so a child's finger and
// eyes meet the same physical sizes on a small phone and on a large tablet.
class PhysicalSize {
public:
    explicit PhysicalSize(double dpi);
    // The device's DPI, as the runtime reports it.
    static PhysicalSize OfDevice();

    double dpi() const { return m_dpi; }
    double pixels(double mm) const;
    double millimetres(double px) const;

    // The short side of anything a child presses.
    double touchTarget() const { return pixels(TouchTargetMm); }
    // A clear band around panels and buttons at the stage edge.
    double edgeMargin() const { return pixels(EdgeMarginMm); }
    // The font size, in pixels, whose capital letters are `mm` high.
    double fontSizeForCapHeight(double mm) const { return pixels(mm) / CapHeightPerEm; }
    // The smallest font size, in pixels, of a book page's text.
    double smallestPageFont() const { return fontSizeForCapHeight(PageTextCapMm); }

    static constexpr double MmPerInch = 25.4;
    static constexpr double TouchTargetMm = 9;
    static constexpr double PageTextCapMm = 3;
    static constexpr double EdgeMarginMm = 2;
    // Capital height over the em of the Latin text face (Noto Sans: 714 of 1000 units).
    static constexpr double CapHeightPerEm = 0.714;

private:
    double m_dpi;
};

}
