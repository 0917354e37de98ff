// A book's 0.xml through the reader's own loading, then the lookups its pages make.
#include "reader/ClassBook.h"
#include "state/GlobalVarContainer.h"
#include "support/FuzzRuntime.h"

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzzing::FuzzRuntime::get();
    // This global outlives a call, so it is set again for each input.
    G::LanguagesSupported = std::map<std::string, std::string> { { "en", "1" }, { "de", "1" }, { "ar", "1" } };
    talvani::ClassBook book("Fuzzed");
    book.LoadLang(std::string(reinterpret_cast<char const*>(data), size));
    // "xx" is not in the supported list above, and the empty key is tried in each language, so
    // lookups that may find nothing are exercised as well.
    for (auto const& code : { "en", "de", "ar", "xx" }) {
        G::Language = code;
        for (auto const& key : { "Title", "1", "2", "Line1", "" })
            book.GetStringFromLang(key);
    }
    return 0;
}
