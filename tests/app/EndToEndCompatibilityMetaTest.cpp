// The compatibility META in the running editor: written once after the TITLE when the whole
// source has been rendered from the design page, with the document mode of the setting, while
// the user's caret, selection and typing stay where they were in the text; the design page takes
// it in with the next update from the source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/imm/ImeInjection.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndTree.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

const char kHead[] = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
const char kBody[] = "<body>\n<p id=\"p\">段落の文です。</p>\n<div id=\"d\">箱の中</div>\n</body>\n</html>\n";
const char16_t kMeta[] = u"<META content='IE=edge' http-equiv='x-ua-compatible'>";

class EndToEndCompatibilityMeta : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { StartEmpty("qv-meta-e2e"); }

  // Shows a page of that head; the full update has run, its confirmation stages not yet.
  void Show(const std::string& head, const char* name = "page.html") {
    const fs::path page = m_home / name;
    std::ofstream(page, std::ios::binary) << kHead << head << "</head>\n" << kBody;
    ASSERT_TRUE(ShowPage(*driver, page.string()));
  }
  // The confirmation stages run on the editor's clock, 300 ms apart.
  void Confirm() { driver->Advance(1000); }

  int Count(const std::u16string& what) const {
    const std::u16string source = Source();
    int n = 0;
    for (size_t at = source.find(what); at != std::u16string::npos; at = source.find(what, at + 1)) ++n;
    return n;
  }
  CRichSView* Edit() const { return driver->SourceEdit(); }
  int At(const std::u16string& marker) const {
    const size_t at = Source().find(marker);
    EXPECT_NE(at, std::u16string::npos) << Utf16ToUtf8(marker);
    return static_cast<int>(at);
  }
  CHARRANGE Sel() const {
    CHARRANGE sel{};
    Edit()->GetSel(sel);
    return sel;
  }
};

TEST_F(EndToEndCompatibilityMeta, TheMetaFollowsTheTitleOnceAndTheDesignPageTakesItIn) {
  Show("<title>見本</title>\n");
  Confirm();
  EXPECT_NE(Source().find(u"</title>\r" + std::u16string(kMeta) + u"\r"), std::u16string::npos) << Utf16ToUtf8(Source());
  EXPECT_EQ(driver->SyncState(), 0);
  // The source holds it first; the update from the source carries it into the design page,
  // after which neither side gets another.
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(Count(u"x-ua-compatible"), 1) << Utf16ToUtf8(Source());
  int inDesign = 0;
  engine::Document* document = driver->DesignDocument();
  for (engine::Node* node = document->documentElement(); node; node = node->nextInTree(document->documentElement()))
    if (engine::Element* e = node->asElement(); e && e->is(u"meta") && e->attribute(u"http-equiv") == u"x-ua-compatible")
      ++inDesign;
  EXPECT_EQ(inDesign, 1);
  driver->Command(32798);
  Confirm();
  EXPECT_EQ(Count(u"x-ua-compatible"), 1);
}

TEST_F(EndToEndCompatibilityMeta, OnlyAPageWithATitleAndWithoutTheMetaGetsItWithTheSettingsMode) {
  struct Case {
    const char* head;
    const char16_t* mode;
    const char16_t* expected;  // null: no META is written
  };
  const Case cases[] = {
      {"<title>T</title>\n", u"9", u"<title>T</title>\r<META content='IE=9' http-equiv='x-ua-compatible'>\r"},
      // A line of its own also when the file had more on the TITLE's line.
      {"<title>T</title><link rel=\"icon\" href=\"i.png\">\n", u"9",
       u"<title>T</title>\r<META content='IE=9' http-equiv='x-ua-compatible'>\r<link"},
      // The setting is text the user typed: its quotes cannot end the attribute.
      {"<title>T</title>\n", u"9' onload='x\"<", u"<title>T</title>\r<META content='IE=9&#39; onload=&#39;x&quot;&lt;' http-equiv='x-ua-compatible'>"},
      {"", u"edge", nullptr},
      {"<meta http-equiv=\"X-UA-Compatible\" content=\"IE=8\">\n<title>T</title>\n", u"edge", nullptr},
  };
  int page = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    GetSettings().SetString(u"DefaultBrowserMode", c.mode);
    Show(c.head, ("page" + std::to_string(++page) + ".html").c_str());
    const int before = Count(u"IE=");
    Confirm();
    if (c.expected) {
      EXPECT_NE(Source().find(c.expected), std::u16string::npos) << Utf16ToUtf8(Source());
    } else {
      EXPECT_EQ(Count(u"IE="), before) << Utf16ToUtf8(Source());
    }
  }
  GetSettings().SetString(u"DefaultBrowserMode", u"edge");
}

// The stages come a moment after the update: whatever the user did meanwhile stays put.
TEST_F(EndToEndCompatibilityMeta, TheCaretSelectionAndTypingStayWithTheirTextAcrossTheInsertion) {
  Show("<title>見本</title>\n");
  // A selection in the BODY moves on with its text.
  const int p = At(u"段落の文");
  Edit()->SetSel(p, p + 2);
  Confirm();
  ASSERT_EQ(Count(u"x-ua-compatible"), 1);
  const CHARRANGE sel = Sel();
  EXPECT_EQ(sel.cpMin, At(u"段落の文"));
  EXPECT_EQ(sel.cpMax, At(u"段落の文") + 2);

  // A caret before the TITLE stays where it is; typing there and after the stages goes on
  // in one run.
  Show("<title>見本</title>\n", "second.html");
  const int head = At(u"<meta charset");
  Edit()->SetSel(head, head);
  EXPECT_EQ(Count(u"x-ua-compatible"), 0) << "the stages have not run yet";
  driver->TypeText(driver->SourceWindow(), u"ab");
  Confirm();
  ASSERT_EQ(Count(u"x-ua-compatible"), 1);
  driver->TypeText(driver->SourceWindow(), u"cd");
  EXPECT_NE(Source().find(u"abcd<meta charset"), std::u16string::npos) << Utf16ToUtf8(Source());

  // Typing in the BODY across the stages lands in one run too.
  Show("<title>見本</title>\n", "third.html");
  const int d = At(u"箱の中");
  Edit()->SetSel(d, d);
  driver->TypeText(driver->SourceWindow(), u"xy");
  Confirm();
  ASSERT_EQ(Count(u"x-ua-compatible"), 1);
  driver->TypeText(driver->SourceWindow(), u"z");
  EXPECT_NE(Source().find(u"xyz箱の中"), std::u16string::npos) << Utf16ToUtf8(Source());
}

// An input-method composition open while the META is written ends where it began, and the
// element tree stays in step with the text for the edits after it.
TEST_F(EndToEndCompatibilityMeta, ACompositionOpenAcrossTheInsertionEndsWhereItBegan) {
  Show("<title>見本</title>\n");
  ::SetFocus(driver->SourceWindow());
  const int p = At(u"段落の文");
  Edit()->SetSel(p, p);
  ASSERT_TRUE(InjectImeComposition(u"にほんご"));
  driver->Pump();
  Confirm();
  ASSERT_EQ(Count(u"x-ua-compatible"), 1);
  ASSERT_TRUE(InjectImeResult(u"日本語"));
  driver->Pump();
  EXPECT_NE(Source().find(u"日本語段落の文"), std::u16string::npos) << Utf16ToUtf8(Source());
  driver->Advance(1500);
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_NE(VisibleChars(driver->DesignDocument()->body()).find(u"日本語段落の文"), std::u16string::npos);
  const int d = At(u"箱の中");
  Edit()->SetSel(d, d);
  driver->TypeText(driver->SourceWindow(), u"xy");
  driver->Advance(1500);
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_NE(Source().find(u"xy箱の中"), std::u16string::npos) << Utf16ToUtf8(Source());
  EXPECT_NE(VisibleChars(driver->DesignDocument()->body()).find(u"xy箱の中"), std::u16string::npos);
  EXPECT_EQ(CanonicalBody(driver->DesignDocument()), CanonicalBodyOfText(Source()));
}

}  // namespace
