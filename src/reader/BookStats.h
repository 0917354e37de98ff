#pragma once

#include <string>

namespace talvani {

enum class PageKind { Inner, Last };

// The reading-statistics request for one page that stayed on screen. Country, language and session
// come from files and a server, so every value is percent-encoded: no stored or received text can
// add a key or break the request line.
class BookStats {
public:
    struct Query {
        std::string country;
        std::string language;
        std::string bookName;
        int page = 1;
        double session = 0;
        PageKind kind = PageKind::Inner;
    };

    static std::string Address(std::string const& endpoint, Query const& query);
    // Sends the request; the answer and any failure are ignored.
    static void Send(std::string const& endpoint, Query const& query);
};

}
