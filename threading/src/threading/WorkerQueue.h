#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace threading {

// What the worker does with the jobs still waiting when it is told to stop.
enum class AtStop {
    // It ends after the job in hand; the owner answers the waiting ones from takeAll().
    Abandon,
    // It works through every waiting job before it ends.
    Finish,
};

struct WorkerOptions {
    AtStop atStop = AtStop::Abandon;
    // How many jobs may wait; a push beyond it is handed back.
    std::size_t bound = std::numeric_limits<std::size_t>::max();
    // Wakes a worker that sleeps in something other than this queue, a socket poll say.
    // It runs after every push and once at stop, outside the lock.
    std::function<void()> wake = nullptr;
};

// One thread and the queue of jobs it works through. The owner starts the thread with the
// loop to run there; the loop takes jobs with pop(), popUpTo() or takeAll() until they tell
// it to end. Destroying the queue stops the worker and joins its thread, so it belongs last
// among its owner's members: the loop may then use all the others.
template <typename Job>
class WorkerQueue {
public:
    using Clock = std::chrono::steady_clock;
    using Loop = std::function<void(WorkerQueue&)>;

    explicit WorkerQueue(WorkerOptions options = {})
        : m_options(std::move(options))
    {
    }
    ~WorkerQueue() { stop(); }
    WorkerQueue(WorkerQueue const&) = delete;
    WorkerQueue& operator=(WorkerQueue const&) = delete;

    // Runs `loop(*this)` on the worker's own thread; once only.
    void start(Loop loop)
    {
        m_thread = std::thread([this, loop = std::move(loop)] { loop(*this); });
    }

    // Queues a job for the worker. Hands it back untouched when the worker has been told to
    // stop or the queue is full, so that the caller can answer it.
    std::optional<Job> push(Job job)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping || m_jobs.size() >= m_options.bound)
                return std::optional<Job>(std::move(job));
            m_jobs.push_back(std::move(job));
        }
        m_wakeUp.notify_one();
        if (m_options.wake)
            m_options.wake();
        return std::nullopt;
    }

    // Tells the worker to stop and waits for its thread to end. Later calls do nothing.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        if (!m_thread.joinable())
            return;
        m_wakeUp.notify_all();
        if (m_options.wake)
            m_options.wake();
        m_thread.join();
    }

    // For the loop: the next job, once there is one; nothing when it is time to end.
    std::optional<Job> pop()
    {
        std::unique_lock lock(m_mutex);
        m_wakeUp.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (endsLocked())
            return std::nullopt;
        std::optional<Job> job(std::move(m_jobs.front()));
        m_jobs.pop_front();
        return job;
    }

    // For the loop: up to `most` jobs in the order they came, waiting until `deadline` for the
    // first; none when the time is up first; nothing at all when it is time to end.
    std::optional<std::vector<Job>> popUpTo(std::size_t most, Clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        m_wakeUp.wait_until(lock, deadline, [this] { return m_stopping || !m_jobs.empty(); });
        if (endsLocked())
            return std::nullopt;
        auto const end = m_jobs.begin() + static_cast<std::ptrdiff_t>(std::min(most, m_jobs.size()));
        std::vector<Job> jobs(std::make_move_iterator(m_jobs.begin()), std::make_move_iterator(end));
        m_jobs.erase(m_jobs.begin(), end);
        return jobs;
    }

    // Every waiting job at once, without waiting: for a loop that sleeps elsewhere, and for
    // the owner to answer what a stopped worker left.
    std::vector<Job> takeAll()
    {
        std::lock_guard lock(m_mutex);
        std::vector<Job> jobs(std::make_move_iterator(m_jobs.begin()), std::make_move_iterator(m_jobs.end()));
        m_jobs.clear();
        return jobs;
    }

    bool stopping() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopping;
    }

private:
    bool endsLocked() const { return m_stopping && (m_options.atStop == AtStop::Abandon || m_jobs.empty()); }

    WorkerOptions const m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

}
