// The two views kept in step in the running editor: the full update from the design page,
// a design edit carried into the source, a source edit carried into the design page, and
// the full update back from the source.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/imm/ImeInjection.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndTree.h"

namespace {

// A small Japanese page: headings, a paragraph with an attribute, a list and a table.
const char kSyncPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>日本語の見本</title>\n</head>\n"
    "<body>\n<h1>見出し：ひらがな・カタカナ・漢字</h1>\n"
    "<p title=\"段落の説明です\">これは日本語の段落です。「東京」と『大阪』へ行きました。</p>\n"
    "<ul>\n<li>りんご</li>\n<li>ミカン</li>\n</ul>\n"
    "<table border=\"1\"><tr><td>お茶</td><td>百二十円</td></tr></table>\n</body>\n</html>\n";

// Fixture for tests that change one view and then check that the other has followed. Every test
// starts from kSyncPage opened in SetUp, and finds its edit places by searching the current text,
// so no offsets are fixed.
class EndToEndSync : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-sync-e2e", kSyncPage);
  }

  // Compares the bodies in canonical form, so nothing outside the body is covered; the prolog
  // needs its own check.
  void ExpectSamePage() const {
    EXPECT_EQ(CanonicalBody(driver->DesignDocument()), CanonicalBodyOfText(Source()));
  }
  // Returns the first match in tree order, starting with the body itself, or null when there is
  // none. The document is fetched on each call, so a lookup after a full update does not use an
  // earlier pointer.
  engine::Element* DesignElement(const char16_t* tag) const {
    engine::Document* document = driver->DesignDocument();
    for (engine::Node* node = document->body(); node; node = node->nextInTree(document->body()))
      if (engine::Element* element = node->asElement(); element && element->is(tag)) return element;
    return nullptr;
  }
};

TEST_F(EndToEndSync, TheFullUpdateWritesThePageAsTheSourceText) {
  EXPECT_NE(Source().find(u"これは日本語の段落です。"), std::u16string::npos);
  EXPECT_NE(Source().find(u"<!DOCTYPE html>"), std::u16string::npos) << "the page's own prolog";
  ExpectSamePage();
}

TEST_F(EndToEndSync, AnEditOfTheDesignPageReachesTheSourceThroughItsElement) {
  engine::Element* paragraph = DesignElement(u"p");
  ASSERT_NE(paragraph, nullptr);
  engine::Node* text = paragraph->firstChild();
  // Inserts at offset 0 and removes nothing. The text node is changed directly, so the test
  // reports the edit itself through CommitEdit, naming the paragraph as the element to follow.
  engine::Document::ReplaceData(text, 0, 0, u"追加");
  driver->Frame()->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, paragraph, u""});
  // The clock is not advanced here: the source must already be in step when CommitEdit returns.
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_NE(Source().find(u"追加これは日本語"), std::u16string::npos);
  ExpectSamePage();
}

TEST_F(EndToEndSync, TypingInASourceTextRunReachesTheDesignPageASecondLater) {
  const int at = static_cast<int>(Source().find(u"りんご"));
  ASSERT_GT(at, 0);
  // An empty selection just before the word, so the typed letters join the list item's existing
  // text.
  driver->SourceEdit()->SetSel(at, at);
  driver->TypeText(driver->SourceWindow(), u"abc");
  EXPECT_NE(Source().find(u"abcりんご"), std::u16string::npos);
  // Goes past the one-second delay before the typed text is carried over.
  driver->Advance(1500);
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_NE(VisibleChars(driver->DesignDocument()->body()).find(u"abcりんご"), std::u16string::npos);
  ExpectSamePage();
}

TEST_F(EndToEndSync, ATagTypedInTheSourceAsksForTheFullUpdateWhichCarriesIt) {
  const int at = static_cast<int>(Source().find(u"ミカン"));
  ASSERT_GT(at, 0);
  driver->SourceEdit()->SetSel(at, at);
  driver->TypeText(driver->SourceWindow(), u"<b>x</b>");
  driver->Advance(1500);
  EXPECT_EQ(driver->SyncState(), 2) << "a tag cannot be carried by the text run";
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  // The opened page has no b element, so finding one shows that the tag arrived as markup and not
  // as plain characters.
  EXPECT_NE(DesignElement(u"b"), nullptr);
  ExpectSamePage();
}

TEST_F(EndToEndSync, TextComposedWithTheInputMethodInTheSourceReachesTheDesignPageAndLaterEditsStayInPlace) {
  ::SetFocus(driver->SourceWindow());
  // Cleared first, so that the IsModified check below can only be met by the composition.
  driver->Frame()->ClearModified();
  // A composition over a selected character replaces it.
  const int at = static_cast<int>(Source().find(u"りんご")) + 1;
  // A failed search gives -1, which the added 1 turns into 0, so this still catches it.
  ASSERT_GT(at, 0);
  // Selects only the middle character of the word; the three composed characters take its place
  // between the other two.
  driver->SourceEdit()->SetSel(at, at + 1);
  ASSERT_TRUE(InjectImeComposition(u"にほんご"));
  ASSERT_TRUE(InjectImeResult(u"日本語"));
  driver->Pump();
  EXPECT_NE(Source().find(u"り日本語ご"), std::u16string::npos);
  EXPECT_TRUE(driver->Frame()->IsModified()) << "closing would not ask to save the composed text";
  driver->Advance(1500);
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_NE(VisibleChars(driver->DesignDocument()->body()).find(u"り日本語ご"), std::u16string::npos);
  ExpectSamePage();

  // The element tree made room for the composed text: an edit further on lands where it was typed.
  const int later = static_cast<int>(Source().find(u"ミカン"));
  // The place was searched for again because one character became three, moving everything behind
  // it by two.
  driver->SourceEdit()->SetSel(later, later);
  driver->TypeText(driver->SourceWindow(), u"xy");
  driver->Advance(1500);
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_NE(VisibleChars(driver->DesignDocument()->body()).find(u"xyミカン"), std::u16string::npos);
  // Matching the tags as well proves the letters landed at the very start of the item, not merely
  // somewhere near it.
  EXPECT_NE(Source().find(u"<li>xyミカン</li>"), std::u16string::npos);
  ExpectSamePage();
}

}  // namespace
