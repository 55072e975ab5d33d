#include "platform/win/WindowThreadTask.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

namespace {

struct Queued {
  HWND hwnd;
  std::function<void()> task;
};

// Any thread queues; the owning threads take their windows' tasks. Guarded by Lock().
std::deque<Queued>& Tasks() {
  static std::deque<Queued> tasks;
  return tasks;
}

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

bool RunOnWindowThread(HWND hwnd, std::function<void()> task) {
  if (!IsWindow(hwnd)) return false;
  {
    std::lock_guard<std::mutex> guard(Lock());
    // Tasks of windows that were destroyed before their message came are dropped here.
    for (auto it = Tasks().begin(); it != Tasks().end();) it = IsWindow(it->hwnd) ? it + 1 : Tasks().erase(it);
    Tasks().push_back({hwnd, std::move(task)});
  }
  return PostMessageW(hwnd, WM_WINDOWTHREADTASK, 0, 0) != FALSE;
}

void RunWindowThreadTasks(HWND hwnd) {
  std::deque<std::function<void()>> mine;
  {
    std::lock_guard<std::mutex> guard(Lock());
    for (auto it = Tasks().begin(); it != Tasks().end();) {
      if (it->hwnd == hwnd) {
        mine.push_back(std::move(it->task));
        it = Tasks().erase(it);
      } else {
        ++it;
      }
    }
  }
  // Run without the lock: a task may queue more.
  for (auto& task : mine) task();
}
