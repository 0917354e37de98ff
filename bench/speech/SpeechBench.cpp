// The desktop voice: how soon a shown page is heard, and how fast the engine speaks compared
// with the time the speech lasts. The audio goes to SDL's disk driver, which plays in real time.
#include "platform/Runtime.h"
#include "platform/sound/MixerSoundManager.h"
#include "platform/speech/EspeakSpeech.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// "Who Is Better", page 2, the length of a typical page.
constexpr char Page[] = "But one morning, Rabbit jumped onto a rock and said, \"I am the best animal in the forest!\"";

struct Voice {
    Voice()
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        runtime = std::make_unique<platform::Runtime>(platform::Services {});
        sound = std::make_shared<platform::MixerSoundManager>();
        runtime->services().sound = sound;
        speech = std::make_shared<platform::EspeakSpeech>();
    }
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<platform::MixerSoundManager> sound;
    std::shared_ptr<platform::EspeakSpeech> speech;
};

Voice& voice()
{
    static Voice v;
    return v;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// From the call that a shown page makes to the first of its samples played by the device.
void BM_PageShownToFirstSample(benchmark::State& state)
{
    auto& v = voice();
    if (v.speech->engine() != platform::SpeechEngine::Ready) {
        state.SkipWithError("espeak-ng did not start");
        return;
    }
    for (auto _ : state) {
        auto const start = Clock::now();
        v.speech->speak(Page, "en", {}, {});
        while (v.speech->progress().heard <= 0)
            v.runtime->turn();
        state.SetIterationTime(secondsSince(start));
        v.speech->stop();
    }
}
BENCHMARK(BM_PageShownToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Synthesis of a whole page: the time it takes over the time its speech lasts.
void BM_SynthesisOverSpeechTime(benchmark::State& state)
{
    auto& v = voice();
    if (v.speech->engine() != platform::SpeechEngine::Ready) {
        state.SkipWithError("espeak-ng did not start");
        return;
    }
    double ratio = 0;
    for (auto _ : state) {
        auto const start = Clock::now();
        v.speech->speak(Page, "en", {}, {});
        platform::EspeakSpeech::Progress p;
        while (!(p = v.speech->progress()).finished)
            v.runtime->turn();
        double const took = secondsSince(start);
        state.SetIterationTime(took);
        ratio += took / (static_cast<double>(p.made) / p.rate);
        v.speech->stop();
    }
    state.counters["synthesis/speech"] = ratio / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SynthesisOverSpeechTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}

BENCHMARK_MAIN();
