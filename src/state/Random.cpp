/*
 * Keeps one table of lagged values in static state and turns it into integers, bytes and
 * fractions. RandomByNow fills the table from a seed, internalSample advances it by one step, and
 * the public draws scale or cut down what that step returns. All callers share the state, so a
 * draw by one changes what the next one gets.
 */
#include "state/Random.h"

#include "platform/Runtime.h"

#include <chrono>
#include <stdexcept>

namespace talvani {

int32_t Random::_seedArray[56] = {};
int32_t Random::_inext = 0;
int32_t Random::_inextp = 21;
int32_t Random::_seed = 0;
bool Random::DidSeed = false;

namespace {
// Whether anything seeded the table yet; draws other than nextNumber seed from the clock only then.
bool g_everSeeded = false;
}

namespace {

// Signed 32-bit arithmetic that wraps like two's complement instead of overflowing.
int32_t wrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int64_t wallClockMs()
{
    if (platform::Runtime::exists())
        return platform::Runtime::get().clock().wallTime();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}

void Random::RandomByNow(int32_t seed)
{
    g_everSeeded = true;
    _seed = seed;
    for (auto& slot : _seedArray)
        slot = 0;
    // Widened first, because the negation of -2147483648 does not fit 32 bits. The difference
    // below still does: 161803398 - 2147483648 = -1985680250.
    int64_t magnitude = seed < 0 ? -static_cast<int64_t>(seed) : seed;
    int32_t mj = static_cast<int32_t>(MSEED - magnitude);
    _seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i from 1 to 54 reaches slots 1 to 54 once each, in the
        // order 21, 42, 8, 29 and so on. Slot 55 already holds the start value and slot 0 stays
        // unused.
        int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = wrapSub(mj, mk);
        if (mk < 0)
            mk = wrapAdd(mk, MBIG);
        mj = _seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // The partner lies 31 slots ahead in the ring of 1 to 55: slot 1 takes 32, slot 25
            // takes 1.
            _seedArray[i] = wrapSub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (_seedArray[i] < 0)
                _seedArray[i] = wrapAdd(_seedArray[i], MBIG);
        }
    }
    _inext = 0;
    _inextp = 21;
}

int32_t Random::internalSample()
{
    // Both indices run through 1 to 55, skipping slot 0, and keep the distance of 21 that
    // RandomByNow set.
    int32_t inext = _inext + 1;
    if (inext >= 56)
        inext = 1;
    int32_t inextp = _inextp + 1;
    if (inextp >= 56)
        inextp = 1;
    int32_t r = wrapSub(_seedArray[inext], _seedArray[inextp]);
    if (r < 0)
        r = wrapAdd(r, MBIG);
    _seedArray[inext] = r;
    _inext = inext;
    _inextp = inextp;
    return r;
}

double Random::sample()
{
    return internalSample() * (1.0 / MBIG);
}

double Random::getSampleForLargeRange()
{
    int32_t r = internalSample();
    // A second draw picks the sign by its parity. With r = 2147483646 an even one gives 0 and an
    // odd one 4294967292 / 4294967293, just below 1.
    bool negative = internalSample() % 2 == 0;
    double d = negative ? -static_cast<double>(r) : static_cast<double>(r);
    d += 2147483646.0;
    return d / 4294967293.0;
}

void Random::seedFromClockIfNeeded()
{
    if (g_everSeeded)
        return;
    RandomByNow(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wallClockMs()))));
}

int32_t Random::nextInt()
{
    seedFromClockIfNeeded();
    return internalSample();
}

int32_t Random::nextMax(int32_t maxValue)
{
    if (maxValue < 0)
        throw std::invalid_argument("Argument \"maxValue\" must be positive.");
    seedFromClockIfNeeded();
    return static_cast<int32_t>(sample() * maxValue);
}

int32_t Random::nextMinMax(int32_t minValue, int32_t maxValue)
{
    if (minValue > maxValue)
        throw std::invalid_argument("Argument \"minValue\" must be less than or equal to \"maxValue\".");
    seedFromClockIfNeeded();
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    // A span such as -2000000000 to 2000000000 exceeds MBIG and needs the finer steps of the
    // large-range sample, which costs two draws.
    if (range <= MBIG)
        return static_cast<int32_t>(static_cast<int64_t>(sample() * static_cast<double>(range)) + minValue);
    int64_t offset = static_cast<int64_t>(getSampleForLargeRange() * static_cast<double>(range));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(offset + minValue)));
}

void Random::nextBytes(std::vector<uint8_t>* buffer, int32_t length)
{
    if (!buffer)
        throw std::invalid_argument("Argument \"buffer\" cannot be null.");
    seedFromClockIfNeeded();
    for (int32_t i = 0; i < length; ++i)
        buffer->push_back(static_cast<uint8_t>(internalSample() % 256));
}

double Random::nextNumber()
{
    // RandomByNow leaves DidSeed alone, so the first call here reseeds from the clock even after
    // an explicit seed.
    if (!DidSeed) {
        RandomByNow(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wallClockMs()))));
        DidSeed = true;
    }
    return sample();
}

void Random::ResetForTests()
{
    for (auto& slot : _seedArray)
        slot = 0;
    _inext = 0;
    _inextp = 21;
    _seed = 0;
    DidSeed = false;
    g_everSeeded = false;
}

}
