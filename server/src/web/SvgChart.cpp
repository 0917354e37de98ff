/*
 * Writes charts as SVG text, in viewBox units 360 wide that the browser scales. Both chart kinds
 * measure their bars against the largest value and return a short note instead of a chart for an
 * empty list. Labels are escaped here, so callers pass them raw; the colour goes in as given and
 * must be a valid SVG colour.
 */
#include "web/SvgChart.h"

#include <algorithm>

#include "web/Html.h"

namespace talvani::server {

namespace {

constexpr int kWidth = 360;

// Starts at 1 so that the divisions by the result never meet a zero, even when every bar is zero.
std::int64_t largest(const std::vector<SvgChart::Bar>& bars) {
    std::int64_t top = 1;
    for (const auto& bar : bars) {
        top = std::max(top, bar.value);
    }
    return top;
}

std::string svgOpen(int height, const std::string& title) {
    return "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(height) +
           "\" role=\"img\" aria-label=\"" + Html::escape(title) + "\" xmlns=\"http://www.w3.org/2000/svg\">";
}

}  // namespace

std::string SvgChart::horizontalBars(const std::vector<Bar>& bars, const std::string& colour) {
    if (bars.empty()) {
        return "<p class=\"empty\">No data yet.</p>";
    }
    // The label sits above its bar, so a long book title keeps the full width of a phone.
    constexpr int kRow = 36;
    constexpr int kLeft = 8;
    const auto top = largest(bars);
    // The 48 units kept free on the right hold the number printed after the longest bar, which
    // leaves 304 for the bars.
    const int barSpace = kWidth - kLeft - 48;
    std::string svg = svgOpen(static_cast<int>(bars.size()) * kRow + 6, "bar chart");
    int y = 4;
    for (const auto& bar : bars) {
        // With a largest value of 200, a bar of 50 gets 50 * 304 / 200 = 76 units. The product
        // comes before the division because integer division first would give 0. A zero value
        // still draws a stub one unit wide.
        const int length = std::max<int>(1, static_cast<int>(bar.value * barSpace / top));
        svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(y + 12) + "\" font-size=\"12\">" +
               Html::escape(bar.label) + "</text>";
        svg += "<rect x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(y + 16) + "\" width=\"" +
               std::to_string(length) + "\" height=\"14\" rx=\"3\" fill=\"" + colour + "\"/>";
        svg += "<text x=\"" + std::to_string(kLeft + length + 5) + "\" y=\"" + std::to_string(y + 27) +
               "\" font-size=\"12\">" + std::to_string(bar.value) + "</text>";
        // The same row height went into the viewBox, so the last row ends inside the chart however
        // many bars there are.
        y += kRow;
    }
    return svg + "</svg>";
}

std::string SvgChart::columns(const std::vector<Bar>& bars, const std::string& colour) {
    if (bars.empty()) {
        return "<p class=\"empty\">No data yet.</p>";
    }
    constexpr int kPlotHeight = 80;
    constexpr int kTop = 16;
    constexpr int kLeft = 4;
    const auto top = largest(bars);
    // The slots share the width evenly: 30 bars get about 11.7 units each. A column fills the
    // middle 80 % of its slot, leaving a tenth free on either side.
    const double slot = static_cast<double>(kWidth - 2 * kLeft) / static_cast<double>(bars.size());
    // About eight labels fit across a phone.
    const std::size_t labelEvery = std::max<std::size_t>(1, (bars.size() + 7) / 8);
    std::string svg = svgOpen(kTop + kPlotHeight + 20, "column chart");
    svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"11\" font-size=\"10\" fill=\"#555\">max " +
           std::to_string(top) + "</text>";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = kLeft + slot * static_cast<double>(i);
        // SVG counts y downwards, so a column starts at the baseline, 96, minus its height. A
        // value of 50 against a largest of 200 is 20 high and starts at 76.
        const int height = std::max<int>(1, static_cast<int>(bars[i].value * kPlotHeight / top));
        svg += "<rect x=\"" + std::to_string(x + slot * 0.1) + "\" y=\"" + std::to_string(kTop + kPlotHeight - height) +
               "\" width=\"" + std::to_string(slot * 0.8) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
               colour + "\"><title>" + Html::escape(bars[i].label) + ": " + std::to_string(bars[i].value) +
               "</title></rect>";
        // The spacing is rounded up: 30 bars give (30 + 7) / 8 = 4, so bars 0, 4 and so on to 28
        // are labelled, eight in all. The others still carry their label in the title element.
        if (i % labelEvery == 0) {
            // The first label would hang over the left edge when the columns are narrow.
            const double labelX = std::max(x + slot / 2, 15.0);
            svg += "<text x=\"" + std::to_string(labelX) + "\" y=\"" + std::to_string(kTop + kPlotHeight + 14) +
                   "\" text-anchor=\"middle\" font-size=\"10\">" + Html::escape(bars[i].label) + "</text>";
        }
    }
    return svg + "</svg>";
}

}  // namespace talvani::server
