/*
 * Turns a statistics query into a PageView or into a Rejection for the first fault found. Unknown
 * and repeated keys are refused before any value is read, so the checks after them can take the
 * one value of each key. These run in a fixed order and fill the view field by field; a view is
 * returned only when all have passed.
 */
#include "stats/PageViewParser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "stats/BookNames.h"

namespace talvani::server {

namespace {

// A new key needs an entry here as well as a check in parse; without the entry, requests that
// carry it are refused as unknown.
constexpr std::array<std::string_view, 6> kKeys{"cnt", "lng", "bk", "pg", "ses", "las"};

bool isLowerLetters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// What the country lookup stores: two lower-case letters, "" for an empty answer, and
// "NONE" from a device that never got an answer.
bool isCountry(std::string_view text) {
    return text.empty() || text == "NONE" || (text.size() == 2 && isLowerLetters(text));
}

// The catalogue's codes: two letters, or a region after a hyphen as in "zh-cn".
bool isLanguage(std::string_view text) {
    if (text.size() == 2) {
        return isLowerLetters(text);
    }
    // The length is tested first, which keeps text[2] and both substr calls in range.
    return text.size() == 5 && text[2] == '-' && isLowerLetters(text.substr(0, 2)) && isLowerLetters(text.substr(3));
}

// Plain decimal as the app writes it: digits only, no sign, no leading zero.
std::optional<int> plainNumber(std::string_view text, int low, int high) {
    // At most six digits keep the value below 1,000,000, so the sum can't overflow an int. "0"
    // passes and "07" does not.
    if (text.empty() || text.size() > 6 || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::variant<PageView, Rejection> PageViewParser::parse(const Query& query, std::int64_t arrivedAtMs) {
    for (const auto& [key, value] : query) {
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
            return Rejection{"unknown key"};
        }
    }
    for (auto key : kKeys) {
        // A multimap's find may return any of several equal keys, so without this check valueOf
        // could pick either value.
        if (query.count(std::string(key)) > 1) {
            return Rejection{"repeated key " + std::string(key)};
        }
    }
    // Null means the key is missing, which differs from an empty value: "cnt=" is a valid country,
    // no cnt at all is refused. The pointer leads into query.
    const auto valueOf = [&query](std::string_view key) -> const std::string* {
        const auto it = query.find(std::string(key));
        return it == query.end() ? nullptr : &it->second;
    };

    PageView view;
    view.arrivedAtMs = arrivedAtMs;

    const auto* country = valueOf("cnt");
    if (country == nullptr || !isCountry(*country)) {
        return Rejection{"bad cnt"};
    }
    view.country = *country;

    const auto* language = valueOf("lng");
    if (language == nullptr || !isLanguage(*language)) {
        return Rejection{"bad lng"};
    }
    view.language = *language;

    const auto* book = valueOf("bk");
    if (book == nullptr || !BookNames::isKnown(*book)) {
        return Rejection{"bad bk"};
    }
    view.book = *book;

    const auto* page = valueOf("pg");
    const auto pageNumber = page == nullptr ? std::nullopt : plainNumber(*page, 1, 999);
    if (!pageNumber) {
        return Rejection{"bad pg"};
    }
    view.page = *pageNumber;

    const auto* session = valueOf("ses");
    // Sessions may be 0, while pages start at 1; the upper bound is the largest number of six
    // digits.
    const auto sessionNumber = session == nullptr ? std::nullopt : plainNumber(*session, 0, 999999);
    if (!sessionNumber) {
        return Rejection{"bad ses"};
    }
    view.session = *sessionNumber;

    const auto* last = valueOf("las");
    // This key may be left out, which means No. When it comes it must be "1", so "0" is refused
    // rather than read as No.
    if (last != nullptr && *last != "1") {
        return Rejection{"bad las"};
    }
    view.last = last == nullptr ? LastPage::No : LastPage::Yes;
    return view;
}

}  // namespace talvani::server
