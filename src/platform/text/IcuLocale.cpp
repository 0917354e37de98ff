/*
 * Swaps four exact, case-sensitive language codes for ICU's own and returns every other code
 * unchanged, even unknown ones.
 */
#include "platform/text/IcuLocale.h"

namespace platform::text {

std::string IcuLocale(std::string_view language)
{
    if (language == "iw")
        return "he";
    if (language == "zh-cn")
        return "zh";
    if (language == "zh-tw")
        return "zh_Hant";
    if (language == "tl")
        return "fil";
    return std::string(language);
}

}
