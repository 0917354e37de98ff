// The reader fits its page text on every page turn and text size step, so this is the text
// engine's hot path: one shaping and a line break per size tried. The box is the reader's own,
// its largest text panel as the artwork library draws it; the baseline is one shaping and one
// line break of the same text in the same box at the size the fit found, the least a fit costs.
// "ratio" is the fit over that baseline.

#include "l10n/TextFitting.h"
#include "platform/Runtime.h"
#include "platform/TextBox.h"
#include "platform/text/FontSet.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The reader's text box of its largest panel, made from the artwork library.
struct ReaderBox {
    platform::Runtime runtime { [] {
        platform::Services s;
        s.files = std::make_shared<platform::Files>(TALVANI_APP_DIR "/", "/tmp/");
        return s;
    }() };
    platform::ClipPtr panel;
    std::shared_ptr<platform::TextBox> box;

    ReaderBox()
    {
        platform::text::FontSet::useDirectory(TALVANI_BENCH_FONTS);
        runtime.art().loadInstalled(runtime.files());
        panel = runtime.art().create("ClassTextLayout");
        panel->gotoAndStop(1);
        box = std::dynamic_pointer_cast<platform::TextBox>(panel->childByName("line"));
    }
};

// One shaping and one break of the text in a box like `like`, at its current format.
double shapeAndBreakOnceUs(platform::TextBox const& like, std::string const& text)
{
    platform::TextBox fresh(like.boxWidth(), like.boxHeight());
    fresh.setDefaultTextFormat(like.currentFormat());
    fresh.setWrap(like.wrap());
    fresh.setMultiline(like.multiline());
    fresh.setLineHeight(like.lineHeight());
    fresh.setVerticalAlign(like.verticalAlign());
    auto start = Clock::now();
    fresh.setText(text);
    benchmark::DoNotOptimize(fresh.textHeight());
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void growToFit(benchmark::State& state, std::string const& text)
{
    ReaderBox reader;
    if (!reader.box) {
        state.SkipWithError("the reader's text box is not in the library");
        return;
    }
    auto& box = *reader.box;
    std::map<int, double> saved;
    talvani::GrowToFit(box, text, saved, 1, talvani::FitOwner::Book);
    double fitUs = 0, baseUs = 0;
    for (auto _ : state) {
        // A page turn sets another text first, so every fit starts from a new shaping.
        state.PauseTiming();
        box.setText("");
        state.ResumeTiming();
        auto start = Clock::now();
        talvani::GrowToFit(box, text, saved, 1, talvani::FitOwner::Book);
        benchmark::DoNotOptimize(box.textHeight());
        fitUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        state.PauseTiming();
        baseUs += shapeAndBreakOnceUs(box, text);
        state.ResumeTiming();
    }
    state.counters["size"] = box.currentFormat().size;
    state.counters["baseline_us"] = baseUs / static_cast<double>(state.iterations());
    state.counters["ratio"] = baseUs > 0 ? fitUs / baseUs : 0;
}

void BM_GrowToFitEnglishPage(benchmark::State& state)
{
    growToFit(state,
        "Popo the rabbit woke up early and looked out of the window. The sun was shining on the green "
        "meadow. \"Today I will run far away,\" he said, and hopped out of the door.");
}

void BM_GrowToFitThaiPage(benchmark::State& state)
{
    growToFit(state,
        "โปโป้กระต่ายตื่นแต่เช้าและมองออกไปนอกหน้าต่าง ดวงอาทิตย์ส่องแสงบนทุ่งหญ้าสีเขียว "
        "วันนี้ฉันจะวิ่งไปให้ไกล เขาพูดแล้วกระโดดออกไปจากประตู");
}

void BM_GrowToFitArabicPage(benchmark::State& state)
{
    growToFit(state,
        "استيقظ الأرنب بوبو مبكرًا ونظر من النافذة. كانت الشمس تشرق على المرج الأخضر. "
        "قال: اليوم سأركض بعيدًا، ثم قفز من الباب.");
}

BENCHMARK(BM_GrowToFitEnglishPage)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GrowToFitThaiPage)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GrowToFitArabicPage)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}

BENCHMARK_MAIN();
