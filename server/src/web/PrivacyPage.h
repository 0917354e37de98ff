#pragma once

#include <string>

#include "storage/Retention.h"

namespace talvani::server {

class PrivacyPage {
public:
    static std::string render(const Retention& retention);
};

}  // namespace talvani::server
