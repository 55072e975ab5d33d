// Threads with their own queues, created before the thread runs.
#include "platform/win/Thread.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/win/Error.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace {

// Shared by the handle table and the running thread, so it lives until both have let go. Its lock
// guards suspendCount, finished and exitCode; id is set before the thread starts.
struct ThreadObject {
  std::thread thread;
  std::mutex lock;
  std::condition_variable changed;
  DWORD id = 0;
  int suspendCount = 0;
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
};

// Guards both the table and g_nextHandle.
std::mutex g_handlesLock;
std::unordered_map<HANDLE, std::shared_ptr<ThreadObject>>& Handles() {
  // Allocated and not deleted, so threads still running while the process exits never meet a
  // destroyed table.
  static auto* handles = new std::unordered_map<HANDLE, std::shared_ptr<ThreadObject>>;
  return *handles;
}
// Raised by 4 before use, so the first handle is 0x7004. A closed handle's number is not handed
// out again.
uintptr_t g_nextHandle = 0x7000;

// Answers a shared reference, so the object stays valid for the caller even if another thread
// closes the handle meanwhile.
std::shared_ptr<ThreadObject> FindThread(HANDLE handle) {
  std::lock_guard<std::mutex> guard(g_handlesLock);
  auto it = Handles().find(handle);
  return it == Handles().end() ? nullptr : it->second;
}

}  // namespace

DWORD GetCurrentThreadId() { return CurrentThreadId(); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE CreateThread(void*, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                    LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<ThreadQueue> queue;
  {
    // The queue is made here and not in the new thread, so the thread's id is known even while it
    // is suspended.
    Guard guard(Lock());
    queue = NewThreadQueueLocked();
  }
  auto object = std::make_shared<ThreadObject>();
  object->id = queue->threadId;
  object->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  try {
    // The captures are copies: the shared pointers keep the object and queue alive even if the
    // handle is closed at once.
    object->thread = std::thread([object, queue, start, param] {
      {
        std::unique_lock<std::mutex> guard(object->lock);
        // The count is tested before sleeping, so a ResumeThread that came first is not missed.
        object->changed.wait(guard, [&] { return object->suspendCount == 0; });
      }
      AdoptQueue(queue);
      DWORD code = start(param);
      // The thread's windows and queue go before anyone waiting learns it has ended.
      ReleaseCurrentQueue();
      // Code and flag change under one lock, so whoever sees finished also sees the final exit
      // code.
      std::lock_guard<std::mutex> guard(object->lock);
      object->exitCode = code;
      object->finished = true;
      object->changed.notify_all();
    });
  } catch (const std::system_error&) {
    // std::thread throws when no thread can be started. No one will adopt the queue then, so it is
    // marked dead under the window system's lock.
    Guard guard(Lock());
    queue->alive = false;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HANDLE handle;
  {
    // The thread may already be running, or even finished, by now; it does not use its own table
    // entry.
    std::lock_guard<std::mutex> guard(g_handlesLock);
    g_nextHandle += 4;
    handle = reinterpret_cast<HANDLE>(g_nextHandle);
    Handles()[handle] = object;
  }
  if (threadId) *threadId = object->id;
  return handle;
}

DWORD ResumeThread(HANDLE thread) {
  auto object = FindThread(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> guard(object->lock);
  int previous = object->suspendCount;
  // Only the step from 1 to 0 wakes the thread. The answer is the count before the call: 1 means
  // it was released now, 0 that it was not suspended.
  if (object->suspendCount > 0 && --object->suspendCount == 0) object->changed.notify_all();
  return static_cast<DWORD>(previous);
}

DWORD GetThreadId(HANDLE thread) {
  auto object = FindThread(thread);
  return object ? object->id : 0;
}

DWORD WaitForSingleObject(HANDLE thread, DWORD milliseconds) {
  auto object = FindThread(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::unique_lock<std::mutex> guard(object->lock);
  // Finished is never reset, so later waits return at once and several waiters can all succeed.
  auto done = [&] { return object->finished; };
  if (milliseconds == INFINITE) {
    object->changed.wait(guard, done);
    return WAIT_OBJECT_0;
  }
  // The condition is checked first, so a timeout of 0 simply asks whether the thread has ended.
  return object->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), done)
             ? WAIT_OBJECT_0
             : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = FindThread(thread);
  if (!object || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Until the thread ends this reads STILL_ACTIVE, which a thread could also return as its own
  // code; only a wait tells the two apart.
  std::lock_guard<std::mutex> guard(object->lock);
  *exitCode = object->exitCode;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  // The entry leaves the table under the lock and the rest happens outside it, so a join does not
  // hold up other handle calls. Closing the same handle twice fails with ERROR_INVALID_HANDLE.
  std::shared_ptr<ThreadObject> object;
  {
    std::lock_guard<std::mutex> guard(g_handlesLock);
    auto it = Handles().find(handle);
    if (it == Handles().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = it->second;
    Handles().erase(it);
  }
  bool finished;
  {
    std::lock_guard<std::mutex> guard(object->lock);
    finished = object->finished;
  }
  // A thread that still runs keeps running on its own once nobody holds its handle.
  if (object->thread.joinable()) {
    // Destroying a joinable std::thread ends the program, so it must be joined or detached here.
    // Joining is kept for a finished thread, where the wait is short, and a thread cannot join
    // itself.
    if (finished && object->thread.get_id() != std::this_thread::get_id())
      object->thread.join();
    else
      object->thread.detach();
  }
  return TRUE;
}
