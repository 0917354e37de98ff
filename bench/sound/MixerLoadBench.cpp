#include "platform/Runtime.h"
#include "platform/sound/MixerSoundManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// One load of a built track through the manager: the worker opens the stream and the result
// comes back to the loop. Opening reads headers only, whatever the track's length.
void BM_MixerLoadTrack(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Services s;
    s.files = std::make_shared<platform::Files>(TALVANI_BENCH_APP_DIR, TALVANI_BENCH_APP_DIR);
    platform::Runtime rt(s);
    auto sound = std::make_shared<platform::MixerSoundManager>();
    rt.services().sound = sound;
    auto& group = sound->group("music");
    for (auto _ : state) {
        group.load("assets/twinkle_twinkle.ogg", "Music0");
        // Turning the loop without sleeping measures the round trip, not a poll interval.
        while (!group.latestSoundLoaded() && !group.latestSoundError())
            rt.turn();
        if (group.latestSoundError()) {
            state.SkipWithError("the track did not load");
            break;
        }
    }
}
BENCHMARK(BM_MixerLoadTrack)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
