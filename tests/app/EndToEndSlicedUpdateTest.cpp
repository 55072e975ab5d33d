// The [↓] update of a large page asked for by the user runs in slices: the source it writes is
// the source the update writes at once (text, formats, node offsets), the status bar says how
// far it got, and what is typed meanwhile is held and handed on, in order, once it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "platform/base/Utf.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "resources/CommandIds.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"
#include "tests/app/ManualClockLoop.h"

namespace {

namespace fs = std::filesystem;

CString SlicedUpdateStatusText(CHeadlessDriver& driver) {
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
  std::ofstream(page, std::ios::binary) << LargeJapanesePage();
  CHeadlessDriver driver((folder / "home").string());
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(page.string())}, true));
  CMainFrame& frame = *driver.Frame();
  {
    ManualClockLoop loop;
    ASSERT_TRUE(loop.RunUntil([&] {
      return driver.SyncState() == 0 && !frame.IsOpenInProgress() && !frame.IsFullUpdateInSlices();
    }));
    loop.RunFor(4000);

    // Without input: the slices write what the update writes at once.
    AskForFullUpdate(driver);
    ASSERT_TRUE(loop.RunUntil([&] { return frame.IsFullUpdateInSlices(); }, 100)) << "the update ran at once";
    bool writingShown = false;
    ASSERT_TRUE(loop.RunUntil([&] {
      writingShown = writingShown || SlicedUpdateStatusText(driver).Find(u"ソースを書いています…（") >= 0;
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
    ASSERT_TRUE(loop.RunUntil([&] { return SlicedUpdateStatusText(driver).Find(u"ソースを書いています…（") >= 0; }));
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
