// The synchronisation unit in the running editor: a key reaches a view's re-sync queue by one
// route only, a design edit's regeneration reaches the source view's workers as edits of known
// place, and the hooks the frame fills hear of the design selection carried into the source
// and of each regenerated element with where its text now stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "source/SourceEdits.h"
#include "sync/UpdateLocA.h"
#include "sync/UpdateLocA2.h"
#include "sync/ViewSync.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

const char kSyncUnitPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>同期の見本</title>\n</head>\n"
    "<body>\n<h1>見出し</h1>\n<p id=\"p\">これは日本語の段落です。</p>\n"
    "<ul>\n<li id=\"li\">りんご</li>\n</ul>\n</body>\n</html>\n";

class EndToEndSyncUnit : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-sync-unit-e2e", kSyncUnitPage); }
  void TearDown() override {
    // The hooks a test filled hold its locals.
    if (CMainFrame* frame = driver ? driver->Frame() : nullptr) frame->GetViewSync().GetHooks() = {};
    EndToEndPageTest::TearDown();
  }

  CViewSync& Sync() const { return driver->Frame()->GetViewSync(); }

  // The caret put into the first text of the element (as a click there does), and the
  // keyboard given to the page.
  void DesignCaretIn(const char16_t* id, LONG offset) {
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(static_cast<IHTMLDOMNode*>(Page()->elementById(id)->firstChild()), offset);
    range->collapse(VARIANT_TRUE);
    View()->SetSelectionRange(range);
    ::SetFocus(View()->GetDocumentView()->window());
  }
  void SourceCaretAt(const char16_t* text) {
    const int at = static_cast<int>(Source().find(text));
    ASSERT_GT(at, 0);
    driver->SourceEdit()->SetSel(at, at);
    ::SetFocus(driver->SourceWindow());
  }
};

TEST_F(EndToEndSyncUnit, OneKeyInEitherViewMakesOneQueueEntry) {
  const struct {
    bool design;
    UINT key;
    INT_PTR entries;
  } cases[] = {
      {true, 'X', 1},      // a letter in the paragraph
      {true, VK_BACK, 1},  // Backspace edits too
      {true, VK_LEFT, 0},  // an arrow moves the caret only
      {false, 'X', 1},     // a letter in the source text of the list item
      {false, VK_RIGHT, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.design ? "design " : "source ") << c.key);
    // Whatever an earlier case queued is carried first.
    driver->Advance(1500);
    ASSERT_EQ(Sync().GetDesignUpdateQueue().GetSize(), 0);
    ASSERT_EQ(Sync().GetSourceUpdateQueue().GetSize(), 0);
    if (c.design) {
      DesignCaretIn(u"p", 2);
      driver->PressKey(View()->GetSafeHwnd(), c.key);
      EXPECT_EQ(Sync().GetDesignUpdateQueue().GetSize(), c.entries);
      EXPECT_EQ(Sync().GetSourceUpdateQueue().GetSize(), 0);
    } else {
      SourceCaretAt(u"りんご");
      driver->PressKey(driver->SourceWindow(), c.key);
      EXPECT_EQ(Sync().GetSourceUpdateQueue().GetSize(), c.entries);
      EXPECT_EQ(Sync().GetDesignUpdateQueue().GetSize(), 0);
    }
  }
  // Every queued edit was carried: the views are in step.
  driver->Advance(1500);
  EXPECT_EQ(driver->SyncState(), 0);
}

TEST_F(EndToEndSyncUnit, ADesignEditsRegenerationIsRecordedAsKnownEditsThatReplayToTheNewText) {
  CRichSView* edit = driver->SourceEdit();
  CSourceEdits& edits = edit->GetSourceEdits();
  // What the tip worker was owed so far is taken: its next run holds only what follows.
  edits.Delivered(CSourceEdits::kTips);
  std::u16string text = edit->GetRangeText(0, edit->GetTextLength()).GetString();

  DesignCaretIn(u"li", 3);
  driver->TypeText(View()->GetSafeHwnd(), u"z");
  driver->Advance(1500);
  const std::u16string after = edit->GetRangeText(0, edit->GetTextLength()).GetString();
  ASSERT_NE(after.find(u"りんごz"), std::u16string::npos);

  const CTextEditRun run = edits.Pending(CSourceEdits::kTips, edit->GetTextLength());
  ASSERT_TRUE(run.IsFollowed());
  ASSERT_FALSE(run.edits.empty()) << "the regeneration counted as a change of unknown place";
  // Each edit is told with its place and characters: replayed over the text before, the run
  // gives the text after.
  for (const text_edit& e : run.edits) {
    ASSERT_LE(static_cast<size_t>(e.first + e.removed), text.size());
    text.replace(static_cast<size_t>(e.first), static_cast<size_t>(e.removed), e.inserted.GetString());
  }
  EXPECT_EQ(text, after);
}

TEST_F(EndToEndSyncUnit, TheHooksHearOfTheRegeneratedElementAndOfTheSelectedOne) {
  std::vector<std::pair<int, int>> updated;
  std::vector<CElementPtr> selected;
  CViewSync::Hooks& hooks = Sync().GetHooks();
  hooks.elementUpdated = [&](int start, int end) { updated.emplace_back(start, end); };
  hooks.designElementSelected = [&](const CElementPtr& element) { selected.push_back(element); };

  DesignCaretIn(u"li", 3);
  driver->TypeText(View()->GetSafeHwnd(), u"z");
  EXPECT_TRUE(updated.empty()) << "nothing is regenerated before the second has passed";
  driver->Advance(1500);
  ASSERT_EQ(updated.size(), 1u);
  // The range is the regenerated element's text in the source as it now stands.
  const std::u16string text = driver->SourceEdit()->GetRangeText(updated[0].first, updated[0].second).GetString();
  EXPECT_EQ(text, u"<li id=\"li\">りんごz</li>");

  engine::Element* paragraph = Page()->elementById(u"p");
  Sync().OnDesignElementSelected(CElementPtr(static_cast<IHTMLElement*>(paragraph)));
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_TRUE(selected[0].IsSameObject(static_cast<IHTMLElement*>(paragraph)));
  // The hook runs after the selection was carried: the source already shows the element.
  LONG start = 0;
  LONG end = 0;
  driver->SourceEdit()->GetSel(start, end);
  // The source view breaks lines around the paragraph's tags as it likes.
  std::u16string shown = driver->SourceEdit()->GetRangeText(start, end).GetString();
  std::erase(shown, u'\r');
  EXPECT_EQ(shown, u"<p id=\"p\">これは日本語の段落です。</p>");

  // An empty selection is no selection: the hook does not run.
  Sync().OnDesignElementSelected(CElementPtr());
  EXPECT_EQ(selected.size(), 1u);
}

}  // namespace
