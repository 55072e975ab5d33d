#pragma once
// Pictures decoded on worker threads, so that a page of huge pictures never holds up the
// thread that shows it: the one who asks keeps the job, looks at it when told it settled, and
// drops it when no longer interested (a job nobody holds is skipped, or its result thrown
// away). Two workers decode at once, which bounds the memory a page of huge pictures takes
// while they are decoded whole.
//
// Threads: any thread may start a job and read it once done() answers true; `settled` runs
// on a worker thread, once, after the result is in place.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/wic/WicImage.h"

class WicDecodeJob {
 public:
  // True once the worker has finished; from then on the fields below stay as they are.
  bool done() const { return m_done.load(std::memory_order_acquire); }
  bool decoded = false;  // false: no picture of a known format, or one too large
  WicImage image;        // reduced as WicDecodeFileFitting reduces it
  int naturalWidth = 0, naturalHeight = 0;

 private:
  friend struct WicDecodeWorkers;
  std::string m_path;                            // a file to read, or
  std::shared_ptr<const std::string> m_bytes;    // the bytes already read
  int m_maxSide = 0;
  std::function<void()> m_settled;
  std::atomic<bool> m_done{false};
};

// The file decoded on a worker as WicDecodeFileFitting decodes it.
std::shared_ptr<WicDecodeJob> WicDecodeFileInBackground(const std::string& path, int maxSide,
                                                        std::function<void()> settled);
// The same for bytes in memory.
std::shared_ptr<WicDecodeJob> WicDecodeMemoryInBackground(std::shared_ptr<const std::string> bytes, int maxSide,
                                                          std::function<void()> settled);
