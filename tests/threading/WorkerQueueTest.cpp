/*
 * Exercises the worker queue from both sides: the test's thread pushes and stops, while a loop on
 * the worker's thread takes jobs and notes what it saw. Latches, a semaphore and the stopping()
 * flag hold the worker at known points, so the expectations hold whatever the timing. What the
 * loop recorded is compared after stop() or the destructor has joined the thread, which makes it
 * final. Objects the loop captures are declared before the queue, so they outlive its thread.
 */
#include "threading/WorkerQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

using threading::AtStop;
using threading::WorkerOptions;
using threading::WorkerQueue;

namespace {

// What the worker did, readable from the test's thread.
class Record {
public:
    void add(int job)
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(job);
    }
    std::vector<int> jobs() const
    {
        std::lock_guard lock(m_mutex);
        return m_jobs;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_jobs;
};

}

TEST(WorkerQueueTest, RunsJobsInOrderOnItsOwnThread)
{
    Record done;
    std::atomic<std::thread::id> workerThread;
    {
        // The block ends with the destructor, which joins the worker; Finish makes it run all five
        // jobs first, where Abandon could leave some behind.
        WorkerQueue<int> queue({ .atStop = AtStop::Finish });
        queue.start([&](WorkerQueue<int>& jobs) {
            workerThread = std::this_thread::get_id();
            while (auto job = jobs.pop())
                done.add(*job);
        });
        for (int job = 1; job <= 5; ++job)
            EXPECT_FALSE(queue.push(job).has_value());
    }
    EXPECT_EQ(done.jobs(), (std::vector<int> { 1, 2, 3, 4, 5 }));
    EXPECT_NE(workerThread.load(), std::this_thread::get_id());
}

// The worker holds job 1 until it has been told to stop, while jobs 2 and 3 wait behind it.
struct StopCase {
    AtStop atStop;
    std::vector<int> done;
    std::vector<int> left;
};

class WorkerQueueStopTest : public testing::TestWithParam<StopCase> { };

TEST_P(WorkerQueueStopTest, FinishesTheJobInHandAndThenWhatItIsToldTo)
{
    Record done;
    std::latch started(1);
    WorkerQueue<int> queue({ .atStop = GetParam().atStop });
    queue.start([&](WorkerQueue<int>& jobs) {
        while (auto job = jobs.pop()) {
            if (*job == 1) {
                started.count_down();
                // Holding job 1 until the flag is set means the next pop() sees the stop with 2
                // and 3 still waiting: Abandon ends there, Finish goes on to both.
                while (!jobs.stopping())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            done.add(*job);
        }
    });
    ASSERT_FALSE(queue.push(1));
    started.wait();
    ASSERT_FALSE(queue.push(2));
    ASSERT_FALSE(queue.push(3));
    queue.stop();

    EXPECT_EQ(done.jobs(), GetParam().done);
    EXPECT_EQ(queue.takeAll(), GetParam().left);
    // A job that comes after the stop is handed back, so that its sender can answer it.
    EXPECT_EQ(queue.push(4), std::optional<int>(4));
    // The thread has been joined, so this call and the destructor's return early.
    queue.stop();
}

INSTANTIATE_TEST_SUITE_P(AtStop, WorkerQueueStopTest,
    testing::Values(StopCase { AtStop::Abandon, { 1 }, { 2, 3 } }, StopCase { AtStop::Finish, { 1, 2, 3 }, {} }),
    [](testing::TestParamInfo<StopCase> const& paramInfo) {
        return paramInfo.param.atStop == AtStop::Abandon ? std::string("Abandon") : std::string("Finish");
    });

TEST(WorkerQueueTest, HandsBackWhatGoesBeyondItsBound)
{
    Record done;
    std::latch started(1);
    std::latch release(1);
    WorkerQueue<int> queue({ .atStop = AtStop::Finish, .bound = 2 });
    queue.start([&](WorkerQueue<int>& jobs) {
        while (auto job = jobs.pop()) {
            if (*job == 0) {
                started.count_down();
                release.wait();
            }
            done.add(*job);
        }
    });
    ASSERT_FALSE(queue.push(0));
    started.wait();
    // Job 0 is in hand, so the queue holds two more and no third.
    EXPECT_FALSE(queue.push(1));
    EXPECT_FALSE(queue.push(2));
    EXPECT_EQ(queue.push(3), std::optional<int>(3));
    // The worker must be let go before stop(), whose join would otherwise wait forever on
    // release.wait().
    release.count_down();
    queue.stop();
    EXPECT_EQ(done.jobs(), (std::vector<int> { 0, 1, 2 }));
}

TEST(WorkerQueueTest, TakesBatchesOfAtMostTheGivenSize)
{
    std::vector<std::size_t> sizes;
    std::vector<int> order;
    WorkerQueue<int> queue({ .atStop = AtStop::Finish });
    // Queued before the thread starts, so five jobs are there at the first take and the batches
    // come out as 2, 2 and 1.
    for (int job = 1; job <= 5; ++job)
        ASSERT_FALSE(queue.push(job));
    queue.start([&](WorkerQueue<int>& jobs) {
        // So far off that no wait times out, which would add an empty batch to sizes.
        auto const never = WorkerQueue<int>::Clock::now() + std::chrono::hours(24);
        while (auto batch = jobs.popUpTo(2, never)) {
            sizes.push_back(batch->size());
            order.insert(order.end(), batch->begin(), batch->end());
        }
    });
    queue.stop();
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 2, 2, 1 }));
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3, 4, 5 }));
}

TEST(WorkerQueueTest, ABatchWaitEndsEmptyAtItsDeadlineAndNothingOnceStopped)
{
    // No thread is started: the test itself calls what a loop would, and stop() sets only the
    // flag.
    WorkerQueue<int> queue;
    auto const past = WorkerQueue<int>::Clock::now() - std::chrono::seconds(1);
    auto batch = queue.popUpTo(10, past);
    ASSERT_TRUE(batch.has_value());
    EXPECT_TRUE(batch->empty());
    queue.stop();
    EXPECT_FALSE(queue.popUpTo(10, past).has_value());
    EXPECT_FALSE(queue.pop().has_value());
}

// A worker that sleeps in a poll of its own, as the HTTP client does in curl's, is woken by
// the hook for every job and for the stop; without the stop's wake-up it would never end.
TEST(WorkerQueueTest, WakesAWorkerThatSleepsElsewhere)
{
    Record done;
    // A release that comes before acquire() is kept, so a push between takeAll() and the sleep
    // still wakes the worker.
    std::counting_semaphore<> poll(0);
    std::atomic<int> wakes = 0;
    WorkerQueue<int> queue({ .wake = [&] {
        ++wakes;
        poll.release();
    } });
    queue.start([&](WorkerQueue<int>& jobs) {
        while (!jobs.stopping()) {
            for (int job : jobs.takeAll())
                done.add(job);
            poll.acquire();
        }
    });
    for (int job = 1; job <= 3; ++job)
        ASSERT_FALSE(queue.push(job));
    queue.stop();
    auto all = done.jobs();
    // The worker may see the stop before it has fetched the last jobs, so those left count too;
    // together they must be 1, 2, 3.
    for (int job : queue.takeAll())
        all.push_back(job);
    EXPECT_EQ(all, (std::vector<int> { 1, 2, 3 }));
    // Three pushes and one stop.
    EXPECT_EQ(wakes.load(), 4);
}
