#pragma once

#include <cstdint>
#include <vector>

namespace talvani {

// Knuth's subtractive generator with a 55-entry lagged table and 31-bit outputs; one per process.
// Not for anything security-related.
class Random {
public:
    Random() = delete;

    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;

    static void RandomByNow(int32_t seed);
    static int32_t seed() { return _seed; }
    static int32_t nextInt();
    static int32_t nextMax(int32_t maxValue);
    static int32_t nextMinMax(int32_t minValue, int32_t maxValue);
    // `buffer` may be null, which is an error.
    static void nextBytes(std::vector<uint8_t>* buffer, int32_t length);
    static double nextNumber();

    static bool DidSeed;

    // Back to the unseeded start state; for tests.
    static void ResetForTests();

private:
    static int32_t internalSample();
    static double sample();
    static double getSampleForLargeRange();
    static void seedFromClockIfNeeded();

    static int32_t _seedArray[56];
    static int32_t _inext;
    static int32_t _inextp;
    static int32_t _seed;
};

}
