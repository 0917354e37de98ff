// The language chooser parses the catalogue each time it opens and builds the tables of its
// candidate languages; ten candidates is a generous case.

#include "l10n/Languages.h"
#include "shell/GlobalVarContainer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CatalogueLoadTenLanguages(benchmark::State& state)
{
    using G = talvani::GlobalVarContainer;
    G::ResetForTests();
    std::map<std::string, std::string> supported;
    for (char const* code : { "en", "fr", "de", "es", "ru", "ar", "iw", "zh-cn", "ja", "th" })
        supported[code] = "1";
    for (auto _ : state) {
        G::LanguagesSupported = supported;
        benchmark::DoNotOptimize(talvani::Languages::LoadTables(talvani::Languages::Language));
    }
    state.counters["tables"] = static_cast<double>(G::LangCode_To_TextBoxDic.size());
    state.counters["chars"] = static_cast<double>(talvani::Languages::Language.size());
    G::ResetForTests();
}

BENCHMARK(BM_CatalogueLoadTenLanguages)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}
