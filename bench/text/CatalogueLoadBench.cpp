// The language chooser parses the catalogue each time it opens and builds the tables of its
// candidate languages; ten candidates is a generous case. The baseline is the bare pugixml parse
// of the same text, the least any loader must do; "ratio" is the load over that parse.

#include "l10n/Languages.h"
#include "state/GlobalVarContainer.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <malloc.h>

namespace {

using Clock = std::chrono::steady_clock;

double parseOnceUs()
{
    auto text = talvani::Languages::Language;
    pugi::xml_document doc;
    auto start = Clock::now();
    auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    auto end = Clock::now();
    benchmark::DoNotOptimize(result.status);
    return std::chrono::duration<double, std::micro>(end - start).count();
}

void BM_CataloguePugixmlParse(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        pugi::xml_document doc;
        auto text = talvani::Languages::Language;
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8).status);
        // The document's teardown is not part of a parse.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_CatalogueLoadTenLanguages(benchmark::State& state)
{
    using G = talvani::GlobalVarContainer;
    // The heap neither gives memory back nor moves large blocks out to their own mappings, so
    // that the first of two parses does not pay for growing it again: otherwise a load that
    // needs less memory than the baseline makes the baseline look slower.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    G::ResetForTests();
    std::map<std::string, std::string> supported;
    for (char const* code : { "en", "fr", "de", "es", "ru", "ar", "iw", "zh-cn", "ja", "th" })
        supported[code] = "1";
    double loadUs = 0, parseUs = 0;
    for (auto _ : state) {
        // The tables of the previous round are thrown away outside the measure: a chooser's
        // first load has none.
        state.PauseTiming();
        G::LangCode_To_TextBoxDic.clear();
        G::LangCode_To_LangName.clear();
        G::LanguagesSupported = supported;
        state.ResumeTiming();
        auto start = Clock::now();
        benchmark::DoNotOptimize(talvani::Languages::LoadTables(talvani::Languages::Language));
        loadUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        // The baseline, measured in turn with the load so that both see the same machine.
        state.PauseTiming();
        parseUs += parseOnceUs();
        state.ResumeTiming();
    }
    state.counters["tables"] = static_cast<double>(G::LangCode_To_TextBoxDic.size());
    state.counters["chars"] = static_cast<double>(talvani::Languages::Language.size());
    state.counters["pugixml_us"] = parseUs / static_cast<double>(state.iterations());
    state.counters["ratio"] = parseUs > 0 ? loadUs / parseUs : 0;
    G::ResetForTests();
}

BENCHMARK(BM_CataloguePugixmlParse)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_CatalogueLoadTenLanguages)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}
