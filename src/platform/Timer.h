#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace platform {

class TimerQueue;

// A pending one-shot timer. Destroying or reassigning the handle cancels it, so a timer never
// runs after its owner is gone.
class Timer {
public:
    Timer() = default;
    Timer(Timer&& other) noexcept
        : m_queue(std::move(other.m_queue))
        , m_id(std::exchange(other.m_id, 0))
    {
    }
    Timer& operator=(Timer&& other) noexcept;
    Timer(Timer const&) = delete;
    Timer& operator=(Timer const&) = delete;
    ~Timer() { cancel(); }

    void cancel();
    bool pending() const;

private:
    friend class TimerQueue;
    Timer(std::weak_ptr<TimerQueue> queue, uint64_t id)
        : m_queue(std::move(queue))
        , m_id(id)
    {
    }
    std::weak_ptr<TimerQueue> m_queue;
    uint64_t m_id = 0;
};

// Due timers run in due-time order; equal due times run in the order they were set.
class TimerQueue : public std::enable_shared_from_this<TimerQueue> {
public:
    [[nodiscard]] Timer add(double due, std::function<void()> step);
    void cancel(uint64_t id);
    bool pending(uint64_t id) const;
    // The due time of the earliest timer, or a negative value when none is pending.
    double nextDue() const;
    // Runs the earliest timer if it is due at or before `now`; returns whether one ran.
    bool runOne(double now);
    size_t size() const { return m_byKey.size(); }

private:
    using Key = std::pair<double, uint64_t>;
    std::map<Key, std::function<void()>> m_byKey;
    std::map<uint64_t, double> m_dueById;
    uint64_t m_nextId = 1;
};

}
