#pragma once
// CTipCache: the source view's tip analysis cache with the lock that serialises its users (the
// tip thread's steps and clearing, and the UI thread's colour command), so that a query never
// meets an analysis another thread is re-parsing.
#include <atomic>
#include <mutex>

#include "source/SourcePieces.h"
#include "text/BinderArray.h"

struct CTipCache {
  std::mutex lock;
  CBinderArray binders;  // guarded by lock, with the edits the cursor packets hand it
  CSourcePieces pieces{true};  // guarded by lock: the large node texts the packets handed over
  // Set under the lock when a packet named a text the pieces do not hold; the UI thread takes
  // it (without the lock) and sends the texts again.
  std::atomic<int> lost{0};
};
