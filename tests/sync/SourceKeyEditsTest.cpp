// Editing keys in the source view at the edges of a text run: once the editor's clock ran past
// the other view's follow-up, the signal says "in step" and the design page is the source's;
// undo gives back the source before the key byte for byte, and redo the source after it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndTree.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "tests/sync/SourceCaretAfter.h"

namespace {

const char kKeysPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>キーの見本</title>\n</head>\n"
    "<body>\n<div id=\"t\">abc<b>x</b>yz</div>\n<p id=\"a\">りんご</p>\n</body>\n</html>\n";

class SourceKeyEdits : public SharedEditorTest {
 protected:

  void CtrlKeyInSource(UINT vk) {
    ::SetFocus(driver->SourceWindow());
    InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
  }
};

TEST_F(SourceKeyEdits, KeysAtTheEdgesOfATextRunLeaveTheViewsInStepAndUndoByteForByte) {
  const struct {
    const char* what;
    const char16_t* at;  // the caret stands just after this text of the source
    UINT key;
  } cases[] = {
      {"Enter in a text run", u"<div id=\"t\">ab", VK_RETURN},
      {"Enter at the end of a text run", u"<p id=\"a\">りんご", VK_RETURN},
      {"Backspace right after an end tag takes its '>'", u"<b>x</b>", VK_BACK},
      {"Backspace right after a start tag takes its '>'", u"<p id=\"a\">", VK_BACK},
      {"Delete right before a start tag takes its '<'", u"<div id=\"t\">abc", VK_DELETE},
      {"Delete right before an end tag takes its '<'", u"<p id=\"a\">りんご", VK_DELETE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPage(kKeysPage);
    ASSERT_FALSE(HasFatalFailure());
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    const std::u16string before = Source();
    const LONG caret = SourceCaretAfter(before, c.at);
    ASSERT_GE(caret, 0) << SourceOnOneLine(before);
    driver->SourceEdit()->SetSel(caret, caret);
    driver->PressKey(driver->SourceWindow(), c.key);
    // The queue's second, the refresh delay and the page's loading, on the editor's clock.
    driver->Advance(4000, 50);
    const std::u16string after = Source();
    ASSERT_NE(after, before) << "the key changed nothing";
    EXPECT_EQ(driver->SyncState(), 0) << "the views are not in step: " << SourceOnOneLine(after);
    EXPECT_EQ(CanonicalBody(driver->DesignDocument()), CanonicalBodyOfText(after))
        << "the design page is not the source's (signal " << driver->SyncState() << "): " << SourceOnOneLine(after);

    CtrlKeyInSource('Z');
    EXPECT_TRUE(Source() == before) << "undo: " << SourceOnOneLine(Source());
    CtrlKeyInSource('R');
    EXPECT_TRUE(Source() == after) << "redo: " << SourceOnOneLine(Source());
  }
}

// Undo before the queue carried a key to the page: the queued place points into the text
// before the undo, and the page must not take what stands there now (redo likewise). The
// signal says the views are out of step until the user's full update.
TEST_F(SourceKeyEdits, AKeyStillQueuedAtUndoNeverReachesThePage) {
  for (const UINT key : {UINT{VK_RETURN}, UINT{'Q'}}) {
    SCOPED_TRACE(key == VK_RETURN ? "Enter" : "a letter");
    OpenPage(kKeysPage);
    ASSERT_FALSE(HasFatalFailure());
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    const std::u16string before = Source();
    const std::u16string page = CanonicalBodyOfText(before);
    const LONG caret = SourceCaretAfter(before, u"<div id=\"t\">ab");
    ASSERT_GE(caret, 0);
    driver->SourceEdit()->SetSel(caret, caret);
    driver->PressKey(driver->SourceWindow(), key);
    driver->Advance(300, 50);
    const std::u16string after = Source();
    ASSERT_NE(after, before);

    CtrlKeyInSource('Z');
    driver->Advance(3000, 50);
    EXPECT_TRUE(Source() == before) << "undo: " << SourceOnOneLine(Source());
    EXPECT_EQ(CanonicalBody(driver->DesignDocument()), page) << "after undo";
    CtrlKeyInSource('R');
    driver->Advance(3000, 50);
    EXPECT_TRUE(Source() == after) << "redo: " << SourceOnOneLine(Source());
    EXPECT_EQ(CanonicalBody(driver->DesignDocument()), page) << "after redo";
    EXPECT_NE(driver->SyncState(), 0);
  }
}

}  // namespace
