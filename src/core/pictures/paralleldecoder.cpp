#include "pictures/paralleldecoder.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace milfolio {

namespace {

// What the calling thread and the workers share, guarded by `mutex`.
struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<LoadedPicture>> results;
    int next = 0;  // the next job a worker begins
    int taken = 0; // results handed over so far
    int ahead = 0; // how far past `taken` workers may begin jobs
    bool stop = false;
};

void Work(Queue &q, const PictureLoader &loader, const std::vector<DecodeJob> &jobs, bool upright)
{
    const int n = static_cast<int>(jobs.size());
    for (;;) {
        int j;
        {
            std::unique_lock lock(q.mutex);
            // Decoded pictures waiting for the calling thread cost memory; stay a few ahead.
            q.changed.wait(lock, [&] { return q.stop || q.next >= n || q.next < q.taken + q.ahead; });
            if (q.stop || q.next >= n)
                return;
            j = q.next++;
        }
        LoadedPicture result = loader.load(jobs[j].path, jobs[j].targetSide, upright);
        {
            std::lock_guard lock(q.mutex);
            q.results[j] = std::move(result);
        }
        q.changed.notify_all();
    }
}

} // namespace

int DecodeInOrder(const PictureLoader &loader, const std::vector<DecodeJob> &jobs, bool upright,
                  const std::function<void(int k)> &before,
                  const std::function<bool(int k, LoadedPicture &&result)> &take, int threads)
{
    const int n = static_cast<int>(jobs.size());
    if (threads <= 0)
        threads = static_cast<int>(std::thread::hardware_concurrency());
    threads = qMin(qMax(1, threads), n);

    if (!loader.threadSafe() || threads <= 1) {
        for (int k = 0; k < n; ++k) {
            if (before)
                before(k);
            if (!take(k, loader.load(jobs[k].path, jobs[k].targetSide, upright)))
                return k + 1;
        }
        return n;
    }

    Queue q;
    q.results.resize(static_cast<size_t>(n));
    q.ahead = 2 * threads;
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(Work, std::ref(q), std::cref(loader), std::cref(jobs), upright);

    int handed = 0;
    for (int k = 0; k < n; ++k) {
        if (before)
            before(k);
        LoadedPicture result;
        {
            std::unique_lock lock(q.mutex);
            q.changed.wait(lock, [&] { return q.results[k].has_value(); });
            result = std::move(*q.results[k]);
            q.results[k].reset();
            ++q.taken;
        }
        q.changed.notify_all();
        ++handed;
        if (!take(k, std::move(result)))
            break;
    }
    {
        std::lock_guard lock(q.mutex);
        q.stop = true;
    }
    q.changed.notify_all();
    for (std::thread &w : workers)
        w.join();
    return handed;
}

} // namespace milfolio
