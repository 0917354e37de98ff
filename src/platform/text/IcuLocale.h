#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// The ICU locale of an app language code: ICU names a few languages otherwise ("iw" is "he",
// "zh-cn" is "zh", "zh-tw" is "zh_Hant", "tl" is "fil").
std::string IcuLocale(std::string_view language);

}
