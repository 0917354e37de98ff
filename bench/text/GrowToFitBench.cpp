// The reader fits its page text on every page turn and text size step, so this is the text
// engine's hot path: one shaping and a line break per size tried.

#include "l10n/TextFitting.h"
#include "platform/TextBox.h"
#include "platform/text/FontSet.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

std::shared_ptr<platform::TextBox> layoutOneBox()
{
    platform::text::FontSet::useDirectory(TALVANI_BENCH_FONTS);
    auto box = std::make_shared<platform::TextBox>(1015, 188);
    platform::TextFormat f;
    f.size = 51;
    f.color = 0xFFFFFF;
    f.align = platform::TextAlign::Center;
    box->setDefaultTextFormat(f);
    box->setWrap(platform::Wrap::Words);
    box->setMultiline(true);
    box->setLineHeight(platform::LineHeight::EqualsSize);
    box->setVerticalAlign(platform::VerticalAlign::Middle);
    box->setText("Placeholder text of the reader panel");
    return box;
}

void growToFit(benchmark::State& state, std::string const& text)
{
    auto box = layoutOneBox();
    std::map<int, double> saved;
    talvani::GrowToFit(*box, text, saved, 1, talvani::FitOwner::Book);
    for (auto _ : state) {
        talvani::GrowToFit(*box, text, saved, 1, talvani::FitOwner::Book);
        benchmark::DoNotOptimize(box->textHeight());
    }
    state.counters["size"] = box->currentFormat().size;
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
