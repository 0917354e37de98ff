#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace talvani::server {

// Splits a raw query ("a=1&b=2") into its pairs, percent-decoded, keeping every pair as
// written: a repeated key must stay visible to be refused, even when the values agree.
class QueryString {
public:
    using Pairs = std::multimap<std::string, std::string>;

    // No value when an escape is malformed ("%zz", a lone "%").
    static std::optional<Pairs> parse(std::string_view query);
    // The query part of a request target, "" when there is none.
    static std::string_view ofTarget(std::string_view target);

private:
    static std::optional<std::string> decode(std::string_view text);
};

}  // namespace talvani::server
