/*
 * Builds the address of a statistics request from a Query and sends it as a GET whose answer is
 * dropped.
 */
#include "reader/BookStats.h"

#include "platform/Http.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace talvani {

namespace {

// Plain decimal, never an exponent: the server reads the session as a whole number.
std::string plainDecimal(double value)
{
    if (!std::isfinite(value))
        return "0";
    // Fixed notation writes 1e21 as a 1 and 21 zeros; even the longest finite double needs fewer
    // than 400 characters.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}

std::string BookStats::Address(std::string const& endpoint, Query const& query)
{
    // Spaces turn into underscores before the encoding, so "My Book" is sent as My_Book.
    std::string book = query.bookName;
    std::replace(book.begin(), book.end(), ' ', '_');
    std::string url = endpoint;
    url += "?cnt=" + platform::percentEncode(query.country);
    url += "&lng=" + platform::percentEncode(query.language);
    url += "&bk=" + platform::percentEncode(book);
    url += "&pg=" + std::to_string(query.page);
    url += "&ses=" + platform::percentEncode(plainDecimal(query.session));
    // Inner pages carry no las key at all.
    if (query.kind == PageKind::Last)
        url += "&las=1";
    return url;
}

void BookStats::Send(std::string const& endpoint, Query const& query)
{
    platform::Runtime::get().http().get(Address(endpoint, query), [](std::optional<std::string>) {});
}

}
