#pragma once

#include <string>

#include "storage/Retention.h"

namespace talvani::server {

class PrivacyPage {
public:
    // `countryDataCredit` is the acknowledgement the country database's licence asks for.
    static std::string render(const Retention& retention, const std::string& countryDataCredit);
};

}  // namespace talvani::server
