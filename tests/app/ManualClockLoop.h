// A message loop for the large-page tests on the driver's clock. The clock moves only when no
// message waits, so that the loop can be watched one message at a time: the driver's own
// pumping handles every message it finds, and an open's or an update's slices would all run
// within one of its steps. It is the driver's one clock, not one of its own: when the loop
// ends, the editor's time goes on from where the loop left it, never back.
#pragma once

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Message.h"

inline DWORD ManualClockNow() { return CHeadlessDriver::Now(); }

class ManualClockLoop {
 public:
  // One message; when none waits, a tick of the clock (10 ms unless the test takes longer
  // ones), after an idle pass while idle work is due. Idle work is due as in the program's own
  // loop: after a message other than a paint or a timer tick, until the idle passes say they
  // are done. A pass on every tick updated every tool bar hundreds of times a second of the
  // clock, which the program never does, and cost these tests a quarter of their time.
  void Step() {
    MSG msg;
    CWinThread* thread = AfxGetThread();
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
      thread->PumpMessage();
      if (thread->IsIdleMessage(&thread->m_msgCur)) {
        m_idle = true;
        m_idleCount = 0;
      }
      return;
    }
    if (m_idle && !thread->OnIdle(m_idleCount++)) m_idle = false;
    CHeadlessDriver::Tick(m_tick);
  }
  template <class Done>
  bool RunUntil(Done done, int steps = 400000) {
    for (int i = 0; i < steps; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void RunFor(DWORD ms) {
    const DWORD until = ManualClockNow() + ms;
    RunUntil([&] { return static_cast<LONG>(ManualClockNow() - until) >= 0; });
  }

  DWORD m_tick = 10;

 private:
  bool m_idle = true;  // idle work is due
  LONG m_idleCount = 0;
};

// About nine thousand nodes (some 250 KB) of Japanese text, lists and tables: more than an
// open or an update handles at once, small enough for the sanitizers.
inline std::string LargeJapanesePage() {
  std::string body;
  for (int i = 0; i < 400; ++i) {
    body += "<h2>見出し " + std::to_string(i) + "</h2>\n";
    body += "<p title=\"説明\">これは<b>日本語</b>の段落です。<i>斜体</i>と<a href=\"#top\">リンク</a></p>\n";
    body += "<ul><li>りんご</li><li>ミカン</li></ul>\n";
    body += "<table><tr><td>お茶</td><td>百二十円</td></tr></table>\n";
  }
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きな見本</title>\n"
         "</head>\n<body>\n" +
         body + "<p id=\"last\">最後の段落</p>\n</body>\n</html>\n";
}
