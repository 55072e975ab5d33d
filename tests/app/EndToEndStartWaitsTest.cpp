// Start-up on a page that loads with the work already queued: every wait that tests for a
// complete page answers at its first poll, so the page is shown in both views and in step
// without the waits' intervals adding up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "tests/app/AppTestUtil.h"
#include "tests/app/EndToEndTree.h"

namespace {

namespace fs = std::filesystem;

// The blank page's wait (300 ms), the load's wait (500 ms) and the confirmation's first stage
// (300 ms) each used to wait a whole interval, 1.4 s with the second stage; only the second
// stage's 300 ms wait is left.
TEST(EndToEndStartWaits, AQuickPageIsShownAndInStepBeforeTheOldPollIntervals) {
  HomeFolder scratch;
  CHeadlessDriver driver(scratch.Home());
  const fs::path page = fs::path(QV_FIXTURES) / "app" / "page-utf8.html";
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(page.string())}, true));
  driver.Advance(400, 10);

  CMainFrame* frame = driver.Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsFirstPageReady());
  engine::Document* document = driver.DesignDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->readyState(), u"complete");
  EXPECT_NE(VisibleChars(document->body()).find(u"見出し：ひらがな・カタカナ・漢字"), std::u16string::npos);
  EXPECT_NE(driver.SourceText().Find(u"これは日本語の段落です。"), -1);
  EXPECT_EQ(CanonicalBody(document), CanonicalBodyOfText(driver.SourceText().GetString()));
  EXPECT_EQ(driver.SyncState(), 0);
  EXPECT_FALSE(frame->IsOpenInProgress()) << "the confirmation's second stage ends the open";
  driver.Close();
}

}  // namespace
