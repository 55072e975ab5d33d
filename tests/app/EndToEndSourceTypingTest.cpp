// Typing at the end of a large page in the source view: every key stands in the text at once
// and in order, the colours of what was typed come afterwards from the colouring thread while
// the editor goes on, and undo steps back through the typed states to the page as it was.
// Plain text is typed: a typed tag would become an element of the design view, whose update
// writes the source of its own.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/mfc/CmdUI.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "tests/app/EndToEndPage.h"

namespace {

constexpr UINT kSourceTypingUndo = 32926, kRedo = 32927;

// Some thousand elements: big enough that the page's own text dwarfs what is typed, small
// enough for a quick test under the sanitizer.
std::string LargePage() {
  std::string body;
  for (int i = 0; i < 300; ++i) {
    body += "<h2 class=\"head\">見出し " + std::to_string(i) + "</h2>\n";
    body += "<p title=\"説明\">これは<b>日本語</b>の段落です。<a href=\"#top\">リンク</a></p>\n";
    body += "<ul><li>りんご</li><li>ミカン</li></ul>\n";
  }
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きな見本</title>\n"
         "</head>\n<body>\n" +
         body + "<p id=\"last\">最後の段落</p>\n</body>\n</html>\n";
}

class EndToEndSourceTyping : public EndToEndPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-source-typing-e2e", LargePage());
    // The confirmation after the full update takes its own undo step (with the compatibility
    // META): it comes before the typing, as it does for a user, so the steps counted below are
    // the colours' only.
    driver->Advance(1000);
    Frame()->ActivateSourcePane();
  }

  CRichSView* Edit() const { return driver->SourceEdit(); }
  // The text colour of the character at `at`; the selection is put back.
  COLORREF ColourAt(LONG at) const {
    CHARRANGE saved{0, 0};
    Edit()->GetSel(saved);
    Edit()->SetSel(at, at + 1);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    Edit()->GetSelectionCharFormat(cf);
    Edit()->SetSel(saved);
    return cf.crTextColor;
  }
  LONG EndOfBody() const { return static_cast<LONG>(Source().rfind(u"</body>")); }
  BOOL Enabled(UINT id) {
    CTestCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return ui.m_bEnabled;
  }
};

TEST_F(EndToEndSourceTyping, KeysAtTheEndOfALargePageStayInOrderGetTheirColoursAndUndoBack) {
  const std::u16string original = Source();
  // The full update coloured the whole page, its last element too: its text and the braces
  // of its tags differ in colour.
  const LONG lastText = static_cast<LONG>(original.find(u"最後の段落"));
  ASSERT_GT(lastText, 0);
  const COLORREF text = ColourAt(lastText);
  const COLORREF brace = ColourAt(EndOfBody());
  ASSERT_NE(text, brace);

  // The first edit may add the compatibility META to the head, so places are counted back
  // from "</body>": before it stand the page's text and then what was typed so far.
  const size_t at = static_cast<size_t>(EndOfBody());
  const std::u16string before = original.substr(at - 100, 100), after = original.substr(at);
  auto typedPart = [&](const std::u16string& now, size_t& from) {
    const size_t end = now.rfind(u"</body>");
    if (end == std::u16string::npos || now.compare(end, std::u16string::npos, after) != 0) return std::u16string(u"?");
    const size_t found = now.rfind(before, end);
    if (found == std::u16string::npos) return std::u16string(u"?");
    from = found + before.size();
    return now.substr(from, end - from);
  };
  Edit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at));
  // Typed in two bursts; the colours of each come while the editor runs after it.
  const std::u16string typed = u"速く打つ文字";
  const size_t burst = 3;
  int snapshots = driver->UndoStore().CountSnapshots();
  for (size_t i = 0; i < typed.size(); ++i) {
    driver->TypeText(driver->SourceWindow(), typed.substr(i, 1));
    driver->Advance(20, 10);
    // Each key stands in the text at once, after the keys before it and before "</body>".
    size_t from = 0;
    ASSERT_EQ(typedPart(Source(), from), typed.substr(0, i + 1)) << "after key " << i;
    if (i + 1 == burst || i + 1 == typed.size()) {
      // No colours yet: they come from the colouring thread while the editor runs, each
      // result one more step of undo. Results for other places (the first edit also adds a
      // META to the head) may come first; colours are read only when a result came, since
      // reading one moves the selection, which puts the next request off.
      if (i + 1 == burst) {
        EXPECT_EQ(driver->UndoStore().CountSnapshots(), snapshots);
      }
      LONG first = 0;
      auto coloured = [&] {
        const int n = driver->UndoStore().CountSnapshots();
        if (n == snapshots) return false;
        snapshots = n;
        if (typedPart(Source(), from) != typed.substr(0, i + 1)) return false;
        first = static_cast<LONG>(from);
        return ColourAt(first) == text && ColourAt(first + static_cast<LONG>(i)) == text;
      };
      // What was typed took the brace's colour from "</body>" and gets the text's.
      ASSERT_TRUE(RunUntil(coloured)) << "the colours never came after key " << i;
      EXPECT_EQ(ColourAt(first + static_cast<LONG>(i) + 1), brace) << "the tag after keeps its colour";
    }
  }
  const std::u16string edited = Source();

  // Undo steps back through states that each hold a leading part of what was typed, to the
  // page as it was before typing; redo comes forward to the typed text with its colours.
  std::u16string step = edited;
  for (int i = 0; i < 20 && step != original; ++i) {
    ASSERT_TRUE(Enabled(kSourceTypingUndo)) << "undo ran out before the page as it was";
    driver->Command(kSourceTypingUndo);
    step = Source();
    size_t from = 0;
    const std::u16string part = typedPart(step, from);
    ASSERT_EQ(typed.compare(0, part.size(), part), 0) << Utf16ToUtf8(part);
  }
  EXPECT_EQ(Source(), original);
  ASSERT_TRUE(Enabled(kRedo));
  for (int i = 0; i < 20 && Enabled(kRedo); ++i) driver->Command(kRedo);
  EXPECT_EQ(Source(), edited);
  size_t from = 0;
  ASSERT_EQ(typedPart(Source(), from), typed);
  EXPECT_EQ(ColourAt(static_cast<LONG>(from + typed.size()) - 1), text);
}

}  // namespace
