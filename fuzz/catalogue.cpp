// The UI string catalogue: any text, well-formed or not, then lookups in every loaded language.
#include "l10n/Languages.h"
#include "state/GlobalVarContainer.h"
#include "support/FuzzRuntime.h"

#include <string_view>

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzzing::FuzzRuntime::get();
    G::LanguagesSupported = std::map<std::string, std::string> { { "fr", "1" }, { "iw", "1" }, { "zh-cn", "1" }, { "ka", "1" } };
    // The tables are global and outlive a call: without clearing them, lookups could be answered
    // by entries that an earlier input loaded.
    G::LangCode_To_TextBoxDic.clear();
    G::LangCode_To_LangName.clear();
    talvani::Languages::LoadTables(std::string_view(reinterpret_cast<char const*>(data), size));
    // "en" and "xx" are not in the supported list set above, so lookups also run for languages the
    // load was not asked for.
    for (auto const& code : { "en", "fr", "iw", "zh-cn", "ka", "xx" }) {
        G::Language = code;
        for (auto const& key : { "ButYes", "NotHumans", "", "ClassPreviewTheMagicBox" })
            G::GetStringFromLang(key);
    }
    return 0;
}
