#include "web/SvgChart.h"

#include <algorithm>

#include "web/Html.h"

namespace talvani::server {

namespace {

constexpr int kWidth = 360;
constexpr int kLabelWidth = 130;
constexpr int kRowHeight = 24;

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
    const auto top = largest(bars);
    const int barSpace = kWidth - kLabelWidth - 50;
    std::string svg = svgOpen(static_cast<int>(bars.size()) * kRowHeight + 4, "bar chart");
    int y = 2;
    for (const auto& bar : bars) {
        const int length = std::max<int>(1, static_cast<int>(bar.value * barSpace / top));
        svg += "<text x=\"" + std::to_string(kLabelWidth - 6) + "\" y=\"" + std::to_string(y + 16) +
               "\" text-anchor=\"end\" font-size=\"12\">" + Html::escape(bar.label) + "</text>";
        svg += "<rect x=\"" + std::to_string(kLabelWidth) + "\" y=\"" + std::to_string(y + 3) + "\" width=\"" +
               std::to_string(length) + "\" height=\"" + std::to_string(kRowHeight - 6) + "\" rx=\"3\" fill=\"" +
               colour + "\"/>";
        svg += "<text x=\"" + std::to_string(kLabelWidth + length + 5) + "\" y=\"" + std::to_string(y + 16) +
               "\" font-size=\"12\">" + std::to_string(bar.value) + "</text>";
        y += kRowHeight;
    }
    return svg + "</svg>";
}

std::string SvgChart::columns(const std::vector<Bar>& bars, const std::string& colour) {
    if (bars.empty()) {
        return "<p class=\"empty\">No data yet.</p>";
    }
    constexpr int kPlotHeight = 120;
    constexpr int kTop = 16;
    constexpr int kLeft = 4;
    const auto top = largest(bars);
    const double slot = static_cast<double>(kWidth - 2 * kLeft) / static_cast<double>(bars.size());
    // About eight labels fit across a phone.
    const std::size_t labelEvery = std::max<std::size_t>(1, (bars.size() + 7) / 8);
    std::string svg = svgOpen(kTop + kPlotHeight + 20, "column chart");
    svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"11\" font-size=\"10\" fill=\"#555\">max " +
           std::to_string(top) + "</text>";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = kLeft + slot * static_cast<double>(i);
        const int height = std::max<int>(1, static_cast<int>(bars[i].value * kPlotHeight / top));
        svg += "<rect x=\"" + std::to_string(x + slot * 0.1) + "\" y=\"" +
               std::to_string(kTop + kPlotHeight - height) + "\" width=\"" + std::to_string(slot * 0.8) +
               "\" height=\"" + std::to_string(height) + "\" fill=\"" + colour + "\"><title>" +
               Html::escape(bars[i].label) + ": " + std::to_string(bars[i].value) + "</title></rect>";
        if (i % labelEvery == 0) {
            svg += "<text x=\"" + std::to_string(x + slot / 2) + "\" y=\"" +
                   std::to_string(kTop + kPlotHeight + 14) + "\" text-anchor=\"middle\" font-size=\"10\">" +
                   Html::escape(bars[i].label) + "</text>";
        }
    }
    return svg + "</svg>";
}

}  // namespace talvani::server
