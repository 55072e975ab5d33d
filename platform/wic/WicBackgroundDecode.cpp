/*
 * Hands picture decoding to at most two detached threads that share one queue. Starting a decode
 * fills in a job, queues a weak pointer to it and returns the strong one to the caller. A worker
 * turns the weak pointer strong for the length of the decode, writes the result into the job, sets
 * its done flag and then calls its callback. One mutex guards the queue and the thread count; the
 * result fields have no lock and rely on the flag being stored after them.
 */
#include "platform/wic/WicBackgroundDecode.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct WicDecodeWorkers {
  static constexpr int kWorkers = 2;

  std::mutex lock;
  std::condition_variable wake;
  // The jobs waiting, held weakly: one whose asker has let it go is not decoded at all.
  std::deque<std::weak_ptr<WicDecodeJob>> waiting;
  int started = 0;

  // Made on first use and kept to the end of the process (the workers wait on it even while
  // the process ends); any thread may reach it, under `lock`.
  static WicDecodeWorkers& Get() {
    static auto* workers = new WicDecodeWorkers;
    return *workers;
  }

  void add(const std::shared_ptr<WicDecodeJob>& job) {
    {
      std::lock_guard<std::mutex> held(lock);
      waiting.push_back(job);
      // Threads begin with the first two jobs, one each; a third job only joins the queue.
      if (started < kWorkers) {
        ++started;
        std::thread([this] { run(); }).detach();
      }
    }
    wake.notify_one();
  }

  void run() {
    for (;;) {
      // Declared inside the loop so that the worker's reference goes before it waits again;
      // otherwise an idle worker would keep the last picture alive.
      std::shared_ptr<WicDecodeJob> job;
      {
        std::unique_lock<std::mutex> held(lock);
        wake.wait(held, [this] { return !waiting.empty(); });
        // Null when the asker has dropped the job; the entry is popped all the same.
        job = waiting.front().lock();
        waiting.pop_front();
      }
      if (job) decode(*job);
    }
  }

  static void decode(WicDecodeJob& job) {
    if (job.m_bytes)
      job.decoded = WicDecodeMemoryFitting(job.m_bytes->data(), job.m_bytes->size(), job.m_maxSide, job.image,
                                           job.naturalWidth, job.naturalHeight);
    else
      job.decoded = WicDecodeFileFitting(job.m_path, job.m_maxSide, job.image, job.naturalWidth, job.naturalHeight);
    job.m_bytes.reset();
    std::function<void()> settled = std::move(job.m_settled);
    // The release store pairs with the acquire load in done(), so a reader that sees true also
    // sees the result written above. The callback is moved out first, as the job is not touched
    // after this.
    job.m_done.store(true, std::memory_order_release);
    if (settled) settled();
  }

  static std::shared_ptr<WicDecodeJob> start(std::string path, std::shared_ptr<const std::string> bytes, int maxSide,
                                             std::function<void()> settled) {
    auto job = std::make_shared<WicDecodeJob>();
    job->m_path = std::move(path);
    job->m_bytes = std::move(bytes);
    job->m_maxSide = maxSide;
    job->m_settled = std::move(settled);
    Get().add(job);
    return job;
  }
};

std::shared_ptr<WicDecodeJob> WicDecodeFileInBackground(const std::string& path, int maxSide,
                                                        std::function<void()> settled) {
  return WicDecodeWorkers::start(path, nullptr, maxSide, std::move(settled));
}

std::shared_ptr<WicDecodeJob> WicDecodeMemoryInBackground(std::shared_ptr<const std::string> bytes, int maxSide,
                                                          std::function<void()> settled) {
  return WicDecodeWorkers::start({}, std::move(bytes), maxSide, std::move(settled));
}
