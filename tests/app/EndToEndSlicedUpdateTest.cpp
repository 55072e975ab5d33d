// The [↓] update of a large page asked for by the user runs in slices: the source it writes is
// the source the update writes at once (text, formats, node offsets), the status bar says how
// far it got, and what is typed meanwhile is held and handed on, in order, once it ends, at the
// caret's place before the update. Undo after it goes back to what an update at once gives, and
// a [↓] from the menu while it runs joins it, or, after other held input, follows it in slices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "tests/app/EndToEndPage.h"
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
#include "tests/source/ETreeTestUtil.h"

namespace {

namespace fs = std::filesystem;

CString SlicedUpdateStatusText(CHeadlessDriver& driver) {
  char16_t text[256] = {};
  driver.Frame()->GetStatusBar()->SendMessage(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  return CString(text);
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
    const std::string rtfInSlices = etreetest::StreamedRtf(driver.SourceWindow());
    const auto offsetsInSlices = TreeOffsets(driver);
    frame.OnUpdateAllDesignToSource();
    ASSERT_FALSE(frame.IsFullUpdateInSlices());
    ASSERT_GT(inSlices.GetLength(), 50000);
    EXPECT_EQ(driver.SourceText(), inSlices);
    EXPECT_TRUE(etreetest::StreamedRtf(driver.SourceWindow()) == rtfInSlices) << "the formats differ";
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

    // The letters went into the text, not into a tag beside it (the caret is never left
    // inside one), so they reached the page too: an update from the page writes them where
    // they were typed, and nothing else changed.
    frame.OnUpdateAllDesignToSource();
    loop.RunFor(4000);
    EXPECT_EQ(driver.SourceText(), typedInSlices);
  }
  driver.Close();
  fs::remove_all(folder);
}

// The large page in a folder of its own, with the editor's home beside it; removed at the end.
class SlicedUpdatePage : public EndToEndScratch {
 public:
  explicit SlicedUpdatePage(const char* name) : EndToEndScratch(name) {
    std::ofstream(Page(), std::ios::binary) << LargeJapanesePage();
  }
  fs::path Page() const { return m_path / "large.html"; }
};

// The page opened and in step, the confirming stages over, the source pane active and focused,
// the source as an update writes it from the page: the opening shows the file's own text, which
// an update writes anew (TBODY added, block content on lines of its own), and a caret kept by
// its offset would then stand elsewhere in the text.
bool SlicedSettleInSource(CHeadlessDriver& driver, ManualClockLoop& loop) {
  CMainFrame& frame = *driver.Frame();
  if (!loop.RunUntil([&] {
        return driver.SyncState() == 0 && !frame.IsOpenInProgress() && !frame.IsFullUpdateInSlices();
      }))
    return false;
  loop.RunFor(4000);
  frame.OnUpdateAllDesignToSource();
  loop.RunFor(4000);
  frame.ActivateSourcePane();
  ::SetFocus(driver.SourceWindow());
  return true;
}

void SlicedPutCaretBefore(CHeadlessDriver& driver, const char16_t* text) {
  const int at = driver.SourceText().Find(text);
  ASSERT_GE(at, 0);
  ::SendMessageW(driver.SourceWindow(), EM_SETSEL, at, at);
}

TEST(EndToEndSlicedUpdate, HeldKeysLandWhereTheCaretStood) {
  SlicedUpdatePage files("qv-e2e-sliced-caret");
  CHeadlessDriver driver(files.Home());
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(files.Page().string())}, true));
  CMainFrame& frame = *driver.Frame();
  {
    ManualClockLoop loop;
    ASSERT_TRUE(SlicedSettleInSource(driver, loop));

    // Keys held while the update runs go where the caret stood, wherever that was.
    struct {
      const char* letters;
      const char16_t* typed;
      const char16_t* before;
    } const places[] = {
        {"xq", u"xq最後の段落", u"最後の段落"},
        {"zk", u"zk見出し 201", u"見出し 201"},
        {"jw", u"jw大きな見本", u"大きな見本"},
    };
    for (const auto& place : places) {
      SCOPED_TRACE(place.letters);
      SlicedPutCaretBefore(driver, place.before);
      AskForFullUpdate(driver);
      ASSERT_TRUE(loop.RunUntil([&] { return frame.IsFullUpdateInSlices(); }, 100));
      PressLetters(place.letters);
      ASSERT_TRUE(loop.RunUntil([&] { return !frame.IsFullUpdateInSlices() && !frame.IsHoldingInput(); }));
      loop.RunFor(3000);
      const CString text = driver.SourceText();
      const int at = text.Find(place.typed);
      EXPECT_NE(at, -1) << "typed elsewhere: " << Utf16ToUtf8(text.Left(300).str());
      EXPECT_EQ(text.Find(CString(place.typed).Left(2), at + 1), -1) << "typed twice";
    }

  }
  driver.Close();
}

TEST(EndToEndSlicedUpdate, AMenuUpdateWhileOneRunsJoinsItOrFollowsItInSlices) {
  SlicedUpdatePage files("qv-e2e-sliced-menu");
  CHeadlessDriver driver(files.Home());
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(files.Page().string())}, true));
  CMainFrame& frame = *driver.Frame();
  {
    ManualClockLoop loop;
    ASSERT_TRUE(SlicedSettleInSource(driver, loop));
    const CString quiet = driver.SourceText();

    // Asked for again with nothing held before it: the running update writes the page as it is.
    AskForFullUpdate(driver);
    ASSERT_TRUE(loop.RunUntil([&] { return frame.IsFullUpdateInSlices(); }, 100));
    AskForFullUpdate(driver);
    ASSERT_TRUE(loop.RunUntil([&] { return !frame.IsFullUpdateInSlices(); }));
    EXPECT_EQ(frame.GetHeldInputCount(), 0u) << "the second update waits to run";
    bool again = false;
    const DWORD until = ManualClockNow() + 3000;
    loop.RunUntil([&] {
      again = again || frame.IsFullUpdateInSlices();
      return static_cast<LONG>(ManualClockNow() - until) >= 0;
    });
    EXPECT_FALSE(again) << "it ran again";
    EXPECT_EQ(driver.SyncState(), 0);
    EXPECT_TRUE(driver.SourceText() == quiet);

    // After typed keys it runs once they are handed on, in slices again, never at once.
    SlicedPutCaretBefore(driver, u"最後の段落");
    AskForFullUpdate(driver);
    ASSERT_TRUE(loop.RunUntil([&] { return frame.IsFullUpdateInSlices(); }, 100));
    PressLetters("mn");
    ASSERT_TRUE(loop.RunUntil([&] { return frame.GetHeldInputCount() >= 4; }, 100));
    AskForFullUpdate(driver);
    ASSERT_TRUE(loop.RunUntil([&] { return frame.GetHeldInputCount() >= 5; }, 100)) << "the menu's update was not held";
    PressLetters("kq");
    ASSERT_TRUE(loop.RunUntil([&] { return !frame.IsFullUpdateInSlices(); }));
    ASSERT_TRUE(loop.RunUntil([&] { return frame.IsFullUpdateInSlices(); }, 20000)) << "not run in slices";
    EXPECT_TRUE(frame.IsHoldingInput());
    ASSERT_TRUE(loop.RunUntil([&] { return !frame.IsFullUpdateInSlices() && !frame.IsHoldingInput(); }));
    loop.RunFor(3000);
    const CString text = driver.SourceText();
    const int typed = text.Find(u"kq");
    EXPECT_NE(typed, -1) << "typed text was lost";
    EXPECT_EQ(text.Find(u"kq", typed + 1), -1) << "typed twice";
  }
  driver.Close();
}

}  // namespace
