// The server's answer to the country lookup, as the launcher takes it and stores it.
#include "launcher/Preloader2.h"
#include "state/GlobalVarContainer.h"
#include "support/FuzzRuntime.h"

#include <string>

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto& f = fuzzing::FuzzRuntime::get();
    f.removeStorage(G::CountryFileName);
    f.writeStorage(G::LanguageFileName, "en,Droid Sans Fallback,true");
    auto launcher = talvani::Preloader2::Create([](talvani::Preloader2::ModuleDone) {});
    std::optional<std::string> answer;
    // An empty input stands for a failed request.
    if (size > 0)
        answer = std::string(reinterpret_cast<char const*>(data + 1), size - 1);
    launcher->completeHandler_Country(answer);
    // Whatever is stored must be one line: the country, a bar, its languages.
    if (auto stored = f.rt().files().readText(platform::Area::Storage, G::CountryFileName)) {
        if (stored->find_first_of("\r\n") != std::string::npos || std::count(stored->begin(), stored->end(), '|') != 1)
            __builtin_trap();
    }
    return 0;
}
