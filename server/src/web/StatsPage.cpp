/*
 * Turns a summary of tallies into one complete HTML page, appended piece by piece to a single
 * string in the order it is read. The helpers reshape shares and days into bars, and SvgChart
 * draws them. Which books appear, and in what order, comes from BookNames::all() and not from the
 * data. The current day is passed in, so render itself reads no clock and no database.
 */
#include "web/StatsPage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "stats/BookNames.h"
#include "web/Html.h"
#include "web/SvgChart.h"

namespace talvani::server {

namespace {

// Each horizontal bar takes a row of fixed height, so this limit also bounds how tall the language
// and country charts grow.
constexpr std::size_t kTopShares = 20;

// The class names are shared with the markup: SvgChart writes chart and empty, total() writes
// total, and render writes totals, note and empty. Rename them in all these places together.
constexpr const char* kStyle = R"css(
body{font-family:system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;margin:0;background:#f6f4ef;color:#222}
main{max-width:760px;margin:0 auto;padding:12px 14px 32px}
h1{font-size:1.4rem;margin:8px 0 12px}
h2{font-size:1.1rem;margin:22px 0 6px}
h3{font-size:.95rem;margin:14px 0 2px;color:#444}
.totals{display:flex;gap:8px;flex-wrap:wrap}
.total{flex:1 1 90px;background:#fff;border-radius:8px;padding:8px 10px;box-shadow:0 1px 2px #0002}
.total b{display:block;font-size:1.4rem}
.chart{width:100%;height:auto;background:#fff;border-radius:8px;box-shadow:0 1px 2px #0002}
.note,.empty{color:#555;font-size:.85rem}
a{color:#2a5db0}
)css";

// Turns days since 1970-01-01 into month and day, so 0 gives "01-01" and 31 gives "02-01". The
// year is dropped, which stays unambiguous because the chart covers only kDaysShown days.
std::string dayLabel(std::int64_t day) {
    using namespace std::chrono;
    const year_month_day date{sys_days{std::chrono::days{day}}};
    char text[8];
    std::snprintf(text, sizeof text, "%02u-%02u", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

// An empty key would leave a bar without a name, so it gets a visible text of its own. It is kept
// apart from NONE, the value the app sets when it has no country file.
std::string countryLabel(const std::string& country) {
    if (country.empty()) {
        return "(empty)";
    }
    if (country == "NONE") {
        return "not known";
    }
    return country;
}

// Takes the first kTopShares entries in the order given and sorts nothing, so the order in the
// summary decides which ones are shown. The flag only selects how the key is turned into a label.
std::vector<SvgChart::Bar> topShares(const std::vector<StatsSummary::Share>& shares, bool countries) {
    std::vector<SvgChart::Bar> bars;
    for (const auto& share : shares) {
        if (bars.size() == kTopShares) {
            break;
        }
        bars.push_back({countries ? countryLabel(share.key) : share.key, share.sessions});
    }
    return bars;
}

// The label goes into the markup unescaped, so it must be fixed text, as it is in the calls below.
std::string total(const std::string& label, std::int64_t value) {
    return "<div class=\"total\"><b>" + std::to_string(value) + "</b>" + label + "</div>";
}

}  // namespace

std::string StatsPage::render(const StatsSummary& summary, const Retention& retention, std::int64_t todayDay) {
    // Every book gets a row, so a book nobody opens shows as such rather than going missing.
    std::map<std::string, StatsSummary::Book> books;
    for (const auto& book : summary.books) {
        // Indexed by name for the lookup below. A book that BookNames::all() does not list stays
        // in this map and is never drawn.
        books[book.book] = book;
    }
    std::vector<SvgChart::Bar> reads;
    std::vector<SvgChart::Bar> finished;
    for (const auto name : BookNames::all()) {
        const auto it = books.find(std::string(name));
        // One arm is a temporary and the other an existing object, so the result is a temporary
        // Book either way, a copy when found. Binding it to a const reference keeps it alive to
        // the end of the loop body.
        const auto& line = it == books.end() ? StatsSummary::Book{} : it->second;
        reads.push_back({BookNames::title(name), line.sessions});
        finished.push_back({BookNames::title(name), line.finished});
    }

    std::string html =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Talvani reading statistics</title><style>";
    html += kStyle;
    html += "</style></head><body><main><h1>Talvani reading statistics</h1><div class=\"totals\">";
    html += total("page views", summary.views);
    html += total("reading sessions", summary.sessions);
    html += total("books finished", summary.finished);
    html += "</div>";

    html += "<h2>Reads per book</h2><p class=\"note\">Sessions that showed at least one page of the book.</p>";
    html += SvgChart::horizontalBars(reads, "#4e79a7");
    html += "<h2>Books finished</h2><p class=\"note\">Sessions that reached the book's last page.</p>";
    html += SvgChart::horizontalBars(finished, "#59a14f");

    html += "<h2>Where children stop</h2><p class=\"note\">Sessions that reached each page.</p>";
    bool anyPages = false;
    for (const auto name : BookNames::all()) {
        std::vector<SvgChart::Bar> pages;
        // Columns follow the order of summary.pages. Unlike books and days, missing pages are not
        // filled in with zero, so a page absent from the summary has no column.
        for (const auto& page : summary.pages) {
            if (page.book == name) {
                pages.push_back({std::to_string(page.page), page.sessions});
            }
        }
        // A book without page figures gets no heading; the single note after the loop appears only
        // if this happens to every book.
        if (pages.empty()) {
            continue;
        }
        anyPages = true;
        html += "<h3>" + Html::escape(BookNames::title(name)) + "</h3>";
        html += SvgChart::columns(pages, "#f28e2b");
    }
    if (!anyPages) {
        html += "<p class=\"empty\">No data yet.</p>";
    }

    html += "<h2>Languages</h2>" + SvgChart::horizontalBars(topShares(summary.languages, false), "#af7aa1");
    html += "<h2>Countries</h2>" + SvgChart::horizontalBars(topShares(summary.countries, true), "#76b7b2");

    // Indexed by day so that the loop below can give a day without views a zero column instead of
    // closing the gap.
    std::map<std::int64_t, std::int64_t> perDay;
    for (const auto& day : summary.days) {
        perDay[day.day] = day.views;
    }
    std::vector<SvgChart::Bar> days;
    // Both ends are included: with todayDay 20000 and 30 days shown, the columns run from 19971 to
    // 20000.
    for (std::int64_t day = todayDay - kDaysShown + 1; day <= todayDay; ++day) {
        const auto it = perDay.find(day);
        days.push_back({dayLabel(day), it == perDay.end() ? 0 : it->second});
    }
    html += "<h2>Page views per day</h2><p class=\"note\">The last " + std::to_string(kDaysShown) + " days, UTC.</p>" +
            SvgChart::columns(days, "#e15759");

    html += "<p class=\"note\">Rows are kept for " + Html::escape(retention.describe()) +
            ". <a href=\"/privacy\">What is kept</a></p></main></body></html>";
    return html;
}

}  // namespace talvani::server
