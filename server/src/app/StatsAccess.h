#pragma once

#include <string>
#include <string_view>

namespace talvani::server {

// Who may see the statistics page: whoever shows the operator's token, as a bearer token or
// as the password of HTTP Basic authentication (any user name), so a browser can ask for it.
class StatsAccess {
public:
    enum class Verdict { Allowed, Refused, Shut };

    static Verdict check(const std::string& token, std::string_view authorization);
};

}  // namespace talvani::server
