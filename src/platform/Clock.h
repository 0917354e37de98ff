#pragma once

#include <cstdint>

namespace platform {

// All time comes from one clock: real in the program, virtual in tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the runtime started; drives timers and frames.
    virtual double now() const = 0;
    // Wall-clock milliseconds since 1970-01-01 UTC.
    virtual int64_t wallTime() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double now() const override;
    int64_t wallTime() const override;

private:
    int64_t m_start;
};

// Time moves only when the owner says so.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t wallStart = 1700000000000)
        : m_wallStart(wallStart)
    {
    }
    double now() const override { return m_now; }
    int64_t wallTime() const override { return m_wallStart + static_cast<int64_t>(m_now); }
    void set(double now) { m_now = now; }

private:
    double m_now = 0;
    int64_t m_wallStart;
};

}
