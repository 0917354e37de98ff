/*
 * Keeps one-shot steps sorted by due time and id, and ties each to a handle that can cancel it. A
 * second map finds the due time by id, so add, cancel and run must change both maps together.
 * Handles hold the queue weakly and may outlive it.
 */
#include "platform/Timer.h"

namespace platform {

Timer& Timer::operator=(Timer&& other) noexcept
{
    if (this != &other) {
        // Without this the step of the replaced timer would stay queued with no handle left to
        // cancel it.
        cancel();
        m_queue = std::move(other.m_queue);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Timer::cancel()
{
    if (m_id == 0)
        return;
    if (auto queue = m_queue.lock())
        queue->cancel(m_id);
    m_id = 0;
}

bool Timer::pending() const
{
    auto queue = m_queue.lock();
    return m_id != 0 && queue && queue->pending(m_id);
}

Timer TimerQueue::add(double due, std::function<void()> step)
{
    uint64_t id = m_nextId++;
    m_byKey.emplace(Key { due, id }, std::move(step));
    m_dueById.emplace(id, due);
    return Timer(weak_from_this(), id);
}

void TimerQueue::cancel(uint64_t id)
{
    auto it = m_dueById.find(id);
    if (it == m_dueById.end())
        return;
    m_byKey.erase(Key { it->second, id });
    m_dueById.erase(it);
}

bool TimerQueue::pending(uint64_t id) const
{
    return m_dueById.contains(id);
}

double TimerQueue::nextDue() const
{
    return m_byKey.empty() ? -1 : m_byKey.begin()->first.first;
}

bool TimerQueue::runOne(double now)
{
    if (m_byKey.empty() || m_byKey.begin()->first.first > now)
        return false;
    // Taken out of both maps before the call, so the step sees itself as no longer pending.
    auto node = m_byKey.extract(m_byKey.begin());
    m_dueById.erase(node.key().second);
    // The step may set or cancel timers, or destroy the handle that owned it.
    node.mapped()();
    return true;
}

}
