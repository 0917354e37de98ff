// The saved language file, the country file and the device's language list, as the chooser
// reads them to build its candidates.
#include "l10n/ClassLanguageChoose.h"
#include "state/GlobalVarContainer.h"
#include "support/FuzzInput.h"
#include "support/FuzzRuntime.h"

#include <sstream>

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto& f = fuzzing::FuzzRuntime::get();
    fuzzing::FuzzInput in(data, size, 3);
    // A part the input lacks removes its file, so that one written for an earlier input is not
    // read again, and a missing file is tried as well as an empty one.
    for (auto [index, name] : { std::pair { 0, G::LanguageFileName }, std::pair { 1, G::CountryFileName } }) {
        if (in.has(index))
            f.writeStorage(name, in.part(index));
        else
            f.removeStorage(name);
    }
    std::vector<std::string> languages;
    std::istringstream list(in.part(2));
    // Empty entries between commas are kept: "en,,fr" gives "en", "" and "fr". An empty part gives
    // an empty list, and a trailing comma adds nothing.
    for (std::string code; std::getline(list, code, ',');)
        languages.push_back(code);
    f.rt().device().languages = languages;

    talvani::ClassLanguageChoose chooser(false);
    chooser.LoadLanguageFromFile();
    chooser.LoadCountryFile();
    chooser.PrepareForCheckingLangs();
    chooser.GetLanguagesFromDeviceAndCountry();
    chooser.SetLang(G::Language);
    return 0;
}
