/*
 * Synthesises text on a worker thread and mixes the result into the device's output from the
 * mixer's audio callback. speak stores a job and wakes the worker, whose synthesis appends samples
 * and word positions to Shared. The audio callback reads them at the output's rate and posts word
 * and end notices back to the loop. One mutex guards the utterance, and a generation number ties
 * work to the utterance it was made for, so speak and stop cancel older work by raising it.
 */
#include "platform/speech/EspeakSpeech.h"

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/speech/SpeechWords.h"

#include <SDL_mixer.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

namespace {

struct Job {
    std::string text;
    std::string voice;
    uint64_t generation = 0;
};

// The sample is the word's start in engine samples, the unit of readAt, so the two compare
// directly.
struct TimedWord {
    SpokenWord word;
    double sample = 0;
};

}

struct EspeakSpeech::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    // At most one job waits: a new speak overwrites it.
    std::optional<Job> job;
    bool quit = false;

    // The utterance being heard. Only the loop thread changes the generation; the worker and
    // the audio callback drop what belongs to an older one.
    uint64_t generation = 0;
    int engineRate = 22050;
    int outputRate = 44100;
    int outputChannels = 2;
    std::vector<int16_t> samples;
    // The next position to read in samples, fractional because engine and output rates may differ.
    double readAt = 0;
    // Until this is set, running out of samples means waiting, not the end.
    bool synthesised = false;
    // Also true when nothing is spoken, which makes the audio callback return at once.
    bool doneSent = true;
    std::vector<TimedWord> words;
    size_t nextWord = 0;
    // Code point index to UTF-16 index of the job's text, for espeak's positions.
    std::vector<size_t> unitOfCodePoint;
    WordHandler onWord;
    DoneHandler onDone;
    std::function<void(std::function<void()>)> post;

    // Queues a step for the loop thread and drops it if a stop or a new speak comes before it
    // runs. mixSpeech calls this with the mutex held and the step's wrapper locks it again, so
    // post must queue and not run the work directly. The step itself runs unlocked, because a
    // handler may call speak or stop.
    void deliver(uint64_t gen, std::function<void(Shared&)> step)
    {
        post([weak = std::weak_ptr<Shared>(self), gen, step = std::move(step)] {
            auto shared = weak.lock();
            if (!shared)
                return;
            {
                std::lock_guard lock(shared->mutex);
                if (shared->generation != gen)
                    return;
            }
            step(*shared);
        });
    }
    // Weak, since a shared pointer to itself would keep Shared alive for ever.
    std::weak_ptr<Shared> self;
};

namespace {

EspeakSpeech::Shared* g_synthesising = nullptr;

// Runs on the worker inside espeak_Synth, once per chunk of audio; returning 0 continues the
// synthesis and 1 ends it.
int synthCallback(short* wav, int count, espeak_EVENT* events)
{
    auto* shared = g_synthesising;
    if (!shared)
        return 1;
    std::lock_guard lock(shared->mutex);
    // user_data points to the generation passed to espeak_Synth. The fallback 0 matches no
    // utterance, since speak raises the counter before using it.
    uint64_t const gen = events && events->user_data ? *static_cast<uint64_t*>(events->user_data) : 0;
    if (gen != shared->generation)
        return 1; // stopped or replaced: abandon this synthesis
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD)
            continue;
        // espeak counts characters from 1, the map from 0.
        size_t const first = static_cast<size_t>(std::max(0, e->text_position - 1));
        size_t const last = first + static_cast<size_t>(std::max(0, e->length));
        auto const& map = shared->unitOfCodePoint;
        if (map.empty())
            continue;
        // Clamped to the map's last entry, the end of the text. If a two-unit emoji and a space
        // precede "hi", the map is 0, 2, 3, 4, 5; position 3 with length 2 gives first 2 and last
        // 4, so units 3 to 5.
        size_t const a = map[std::min(first, map.size() - 1)], b = map[std::min(last, map.size() - 1)];
        // audio_position is in milliseconds: 500 ms at 22050 Hz is sample 11025.
        double const sample = e->audio_position * shared->engineRate / 1000.0;
        shared->words.push_back({ { a, b > a ? b - a : 0, static_cast<double>(e->audio_position) }, sample });
    }
    if (wav && count > 0)
        shared->samples.insert(shared->samples.end(), wav, wav + count);
    return 0;
}

// Mixes the speech heard so far into the device's output, after the music.
void mixSpeech(void* udata, Uint8* stream, int bytes)
{
    auto* shared = static_cast<EspeakSpeech::Shared*>(udata);
    std::lock_guard lock(shared->mutex);
    if (shared->doneSent)
        return;
    auto* out = reinterpret_cast<int16_t*>(stream);
    int const channels = shared->outputChannels;
    size_t const frames = static_cast<size_t>(bytes) / sizeof(int16_t) / static_cast<size_t>(channels);
    // Engine samples per output frame: 22050 into 44100 gives 0.5, so every second frame is
    // interpolated halfway between two samples.
    double const step = static_cast<double>(shared->engineRate) / shared->outputRate;
    auto const& in = shared->samples;
    for (size_t f = 0; f < frames; ++f) {
        size_t const i = static_cast<size_t>(shared->readAt);
        if (i + 1 >= in.size())
            break; // not synthesised yet: the next callback goes on from here
        double const frac = shared->readAt - static_cast<double>(i);
        double const value = in[i] + (in[i + 1] - in[i]) * frac;
        for (int c = 0; c < channels; ++c) {
            int16_t& o = out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            // Speech is added to what the music left there; clamping keeps a loud sum from
            // wrapping round.
            o = static_cast<int16_t>(std::clamp(static_cast<double>(o) + value, -32768.0, 32767.0));
        }
        shared->readAt += step;
    }
    uint64_t const gen = shared->generation;
    while (shared->nextWord < shared->words.size() && shared->words[shared->nextWord].sample <= shared->readAt) {
        SpokenWord const word = shared->words[shared->nextWord++].word;
        shared->deliver(gen, [word](EspeakSpeech::Shared& s) {
            if (s.onWord)
                s.onWord(word);
        });
    }
    // Interpolation needs a following sample, so reading ends at the last index: with 100 samples,
    // at readAt 99. An utterance without samples ends here at once.
    if (shared->synthesised && shared->readAt + 1 >= static_cast<double>(in.size())) {
        shared->doneSent = true;
        shared->deliver(gen, [](EspeakSpeech::Shared& s) {
            // Both handlers are cleared before done runs, because done may call speak, which
            // stores new ones.
            auto done = std::move(s.onDone);
            s.onWord = nullptr;
            s.onDone = nullptr;
            if (done)
                done();
        });
    }
}

// Starts the engine, reports its sample rate through the promise, then takes jobs until quit. The
// espeak calls are all made on this thread.
void work(std::shared_ptr<EspeakSpeech::Shared> shared, std::promise<int> started)
{
    int const rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
    started.set_value(rate);
    if (rate <= 0)
        return;
    g_synthesising = shared.get();
    espeak_SetSynthCallback(synthCallback);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->quit || shared->job; });
            if (shared->quit)
                break;
            job = std::move(*shared->job);
            shared->job.reset();
        }
        espeak_SetVoiceByName(job.voice.c_str());
        espeak_SetParameter(espeakRATE, ChildSpeechRate, 0);
        uint64_t gen = job.generation;
        // Returns when the text is finished or the callback gives up, so the local gen outlives
        // its use. The mutex must be free here, because the callback locks it.
        espeak_Synth(job.text.c_str(), job.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &gen);
        std::lock_guard lock(shared->mutex);
        // An abandoned job gets here too and must not mark its successor as finished.
        if (shared->generation == gen)
            shared->synthesised = true;
    }
    g_synthesising = nullptr;
    espeak_Terminate();
}

// Gives the first UTF-16 unit of each code point, plus the text's size so that a word's end can be
// looked up too. A letter, an emoji of two units and a letter give 0, 1, 3, 4.
std::vector<size_t> unitsOfCodePoints(std::u16string const& text)
{
    std::vector<size_t> map;
    for (size_t i = 0; i < text.size(); ++i) {
        bool const trailSurrogate = text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0;
        if (!trailSurrogate)
            map.push_back(i);
    }
    map.push_back(text.size());
    return map;
}

}

// Speech becomes Ready only if the device is open with native 16-bit samples, which mixSpeech
// writes, and the engine starts. Otherwise m_engine stays Failed.
EspeakSpeech::EspeakSpeech()
    : m_shared(std::make_shared<Shared>())
{
    m_shared->self = m_shared;
    m_shared->post = [](std::function<void()> work) {
        if (Runtime::exists())
            Runtime::get().post(std::move(work));
    };
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        log("Read aloud: no speech, the audio device is not open");
        return;
    }
    m_shared->outputRate = frequency;
    m_shared->outputChannels = channels;
    std::promise<int> started;
    auto rate = started.get_future();
    m_worker = std::thread(work, m_shared, std::move(started));
    // Blocks until the worker has started espeak, as the rate must be known before mixing begins.
    int const engineRate = rate.get();
    if (engineRate <= 0) {
        log("Read aloud: espeak-ng did not start");
        return;
    }
    m_shared->engineRate = engineRate;
    Mix_SetPostMix(mixSpeech, m_shared.get());
    m_engine = SpeechEngine::Ready;
}

// The audio callback holds a raw pointer to Shared, so it is removed first. Raising the generation
// makes a running synthesis give up at its next chunk, which keeps the join short.
EspeakSpeech::~EspeakSpeech()
{
    if (m_engine == SpeechEngine::Ready)
        Mix_SetPostMix(nullptr, nullptr);
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->quit = true;
        ++m_shared->generation;
    }
    m_shared->wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

bool EspeakSpeech::hasVoice(std::string const& language) const
{
    return m_engine == SpeechEngine::Ready && VoiceFor(language).has_value();
}

// Replaces the current utterance without calling its done handler. Without an engine or a voice it
// returns before touching anything, and neither new handler is called.
void EspeakSpeech::speak(std::string const& text, std::string const& language, WordHandler onWord, DoneHandler onDone)
{
    auto voice = VoiceFor(language);
    if (m_engine != SpeechEngine::Ready || !voice)
        return;
    {
        std::lock_guard lock(m_shared->mutex);
        uint64_t const gen = ++m_shared->generation;
        m_shared->samples.clear();
        m_shared->readAt = 0;
        m_shared->synthesised = false;
        m_shared->doneSent = false;
        m_shared->words.clear();
        m_shared->nextWord = 0;
        m_shared->unitOfCodePoint = unitsOfCodePoints(speech::Utf16(text));
        m_shared->onWord = std::move(onWord);
        m_shared->onDone = std::move(onDone);
        m_shared->job = Job { text, *voice, gen };
    }
    m_shared->wake.notify_one();
}

// Drops the waiting job and both handlers, so onDone is not called. Leftover words are not read
// while doneSent is true, and the next speak clears them.
void EspeakSpeech::stop()
{
    std::lock_guard lock(m_shared->mutex);
    ++m_shared->generation;
    m_shared->job.reset();
    m_shared->samples.clear();
    m_shared->readAt = 0;
    m_shared->doneSent = true;
    m_shared->onWord = nullptr;
    m_shared->onDone = nullptr;
}

EspeakSpeech::Progress EspeakSpeech::progress() const
{
    std::lock_guard lock(m_shared->mutex);
    return { m_shared->readAt, m_shared->samples.size(), m_shared->synthesised, m_shared->engineRate };
}

bool EspeakSpeech::speaking() const
{
    std::lock_guard lock(m_shared->mutex);
    return !m_shared->doneSent;
}

}
