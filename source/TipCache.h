#pragma once
// CTipCache: the source view's tip analysis cache with the lock that serialises its users (the
// tip thread's steps and clearing, and the UI thread's colour command), so that a query never
// meets an analysis another thread is re-parsing.
#include <mutex>

#include "text/BinderArray.h"

struct CTipCache {
  std::mutex lock;
  CBinderArray binders;  // guarded by lock, with the edits the cursor packets hand it
};
