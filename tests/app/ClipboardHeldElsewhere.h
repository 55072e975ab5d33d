#pragma once
// Another program's thread holding the clipboard open until released (or destroyed), for tests
// of what the editor does when the clipboard refuses it.
#include <future>
#include <thread>

#include "platform/win/Clipboard.h"

// Another program's thread holding the clipboard open until released (or destroyed).
class ClipboardHeldElsewhere {
 public:
  ClipboardHeldElsewhere()
      : m_thread([this] {
          ::OpenClipboard(nullptr);
          m_opened.set_value();
          m_release.get_future().wait();
          ::CloseClipboard();
        }) {
    m_opened.get_future().wait();
  }
  ~ClipboardHeldElsewhere() { Release(); }
  void Release() {
    if (!m_thread.joinable()) return;
    m_release.set_value();
    m_thread.join();
  }

 private:
  std::promise<void> m_opened, m_release;
  std::thread m_thread;
};
