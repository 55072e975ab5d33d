// The [↓] update of a large page asked for by the user runs in slices: the source it writes is
// the source the update writes at once (text, formats, node offsets), the status bar says how
// far it got, and what is typed meanwhile is held and handed on, in order, once it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/mfc/WinThread.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "resources/CommandIds.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"

namespace {

namespace fs = std::filesystem;

// About nine thousand nodes: more than an update writes at once.
std::string LargePage() {
  std::string body;
  for (int i = 0; i < 400; ++i) {
    body += "<h2>見出し " + std::to_string(i) + "</h2>\n";
    body += "<p title=\"説明\">これは<b>日本語</b>の段落です。<i>斜体</i>と<a href=\"#top\">リンク</a></p>\n";
    body += "<ul><li>りんご</li><li>ミカン</li></ul>\n<table><tr><td>お茶</td><td>百二十円</td></tr></table>\n";
  }
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きな見本</title>\n"
         "</head>\n<body>\n" +
         body + "<p id=\"last\">最後の段落</p>\n</body>\n</html>\n";
}

// The test's clock in place of the driver's, moved only when no message waits, so that the
// slices can be watched one message at a time.
std::atomic<DWORD> g_testNow{0};
DWORD TestNow() { return g_testNow.load(std::memory_order_relaxed); }

class Loop {
 public:
  Loop() : m_clock(g_timeSource, &TestNow) { g_testNow = CHeadlessDriver::Now(); }
  void Step() {
    MSG msg;
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
      AfxGetThread()->PumpMessage();
      return;
    }
    AfxGetThread()->OnIdle(0);
    g_testNow.fetch_add(10, std::memory_order_relaxed);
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
    const DWORD until = TestNow() + ms;
    RunUntil([&] { return static_cast<LONG>(TestNow() - until) >= 0; });
  }

 private:
  ScopedServiceOverride<TimeSource> m_clock;
};

CString StatusText(CHeadlessDriver& driver) {
  char16_t text[256] = {};
  driver.Frame()->GetStatusBar()->SendMessage(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  return CString(text);
}

std::string Rtf(HWND edit) {
  std::string rtf;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, [](DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) -> DWORD {
                      reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
                      *done = n;
                      return 0;
                    }};
  ::SendMessageW(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  return rtf;
}

std::vector<std::array<int, 5>> TreeOffsets(CHeadlessDriver& driver) {
  std::vector<std::array<int, 5>> offsets;
  CETreeImpl& tree = *driver.Frame()->GetElementTree();
  for (int index = 0; index <= tree.GetCounter(); ++index)
    if (CETreeNode* node = tree.GetNode(index))
      offsets.push_back({index, node->m_start, node->m_contStart, node->m_contEnd, node->m_end});
  return offsets;
}

void PressKey(UINT vk) {
  InjectKey(vk, true);
  InjectKey(vk, false);
}

void PressLetters(const char* letters) {
  for (const char* c = letters; *c; ++c) PressKey(static_cast<UINT>(*c - 'a' + 'A'));
}

// [↓] as the menu gives it: posted to the frame.
void AskForFullUpdate(CHeadlessDriver& driver) {
  ::PostMessageW(driver.Frame()->GetSafeHwnd(), WM_COMMAND, command::kUpdateAllDesignToSource, 0);
}

TEST(EndToEndSlicedUpdate, TheButtonsUpdateOfALargePageRunsInSlicesAndHandsOnWhatWasTyped) {
  const fs::path folder = fs::temp_directory_path() / ("qv-e2e-sliced-update-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path page = folder / "large.html";
  std::ofstream(page, std::ios::binary) << LargePage();
  CHeadlessDriver driver((folder / "home").string());
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(page.string())}, true));
  CMainFrame& frame = *driver.Frame();
  {
    Loop loop;
    ASSERT_TRUE(loop.RunUntil([&] {
      return driver.SyncState() == 0 && !frame.IsOpenInProgress() && !frame.IsFullUpdateInSlices();
    }));
    loop.RunFor(4000);

    // Without input: the slices write what the update writes at once.
    AskForFullUpdate(driver);
    ASSERT_TRUE(loop.RunUntil([&] { return frame.IsFullUpdateInSlices(); }, 100)) << "the update ran at once";
    bool writingShown = false;
    ASSERT_TRUE(loop.RunUntil([&] {
      writingShown = writingShown || StatusText(driver).Find(u"ソースを書いています…（") >= 0;
      return !frame.IsFullUpdateInSlices();
    }));
    EXPECT_TRUE(writingShown);
    ASSERT_EQ(driver.SyncState(), 0);
    EXPECT_FALSE(frame.IsHoldingInput());
    const CString inSlices = driver.SourceText();
    const std::string rtfInSlices = Rtf(driver.SourceWindow());
    const auto offsetsInSlices = TreeOffsets(driver);
    frame.OnUpdateAllDesignToSource();
    ASSERT_FALSE(frame.IsFullUpdateInSlices());
    ASSERT_GT(inSlices.GetLength(), 50000);
    EXPECT_EQ(driver.SourceText(), inSlices);
    EXPECT_TRUE(Rtf(driver.SourceWindow()) == rtfInSlices) << "the formats differ";
    EXPECT_TRUE(TreeOffsets(driver) == offsetsInSlices) << "the node offsets differ";
    loop.RunFor(4000);

    // Typing while the page is read and while its source is written: held, then handed on.
    ::SetFocus(driver.SourceWindow());
    AskForFullUpdate(driver);
    ASSERT_TRUE(loop.RunUntil([&] { return frame.IsFullUpdateInSlices(); }, 100));
    PressLetters("ab");
    PressKey(VK_LEFT);
    PressLetters("c");
    ASSERT_TRUE(loop.RunUntil([&] { return StatusText(driver).Find(u"ソースを書いています…（") >= 0; }));
    PressLetters("d");
    ASSERT_TRUE(loop.RunUntil([&] { return !frame.IsFullUpdateInSlices(); }));
    EXPECT_GT(frame.GetHeldInputCount(), 0u);
    EXPECT_EQ(driver.SourceText().Find(u"acd"), -1) << "typed into the half-written source";
    ASSERT_TRUE(loop.RunUntil([&] { return !frame.IsHoldingInput(); }));
    loop.RunFor(4000);
    const CString typedInSlices = driver.SourceText();
    const int typed = typedInSlices.Find(u"acdb");
    EXPECT_NE(typed, -1) << "typed text was lost";
    EXPECT_EQ(typedInSlices.Find(u"acdb", typed + 1), -1);

    // Nothing else changed: without the typed letters it is the source of a quiet update.
    frame.OnUpdateAllDesignToSource();
    loop.RunFor(4000);
    CString withoutTyped = typedInSlices;
    withoutTyped.Replace(u"acdb", u"");
    EXPECT_EQ(driver.SourceText(), withoutTyped);
  }
  driver.Close();
  fs::remove_all(folder);
}

}  // namespace
