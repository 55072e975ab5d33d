// Colours after typing in the source view: the colours the editor sets one second after a key
// (only for the place the key edited) are the colours that colouring every tag and run of the
// page afresh gives, whatever the key did to the colour state around it: inside a tag, a quote
// opened in a tag, a comment opened and closed in a text run, inside a style or script
// element, at a boundary between a tag and text, a new line, and at the page's end.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/richedit/RichEdit.h"
#include "source/ColJob.h"
#include "source/ColThread.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "tests/app/EndToEndPage.h"

namespace {

const char kColourEditPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>色の見本</title>\n"
    "<style>\np { color: navy; }\n.head { font-weight: bold }\n</style>\n"
    "<script>\nvar mark = \"<b>\";\n</script>\n</head>\n<body>\n"
    "<h2 class=\"head\">見出し：ひらがな</h2>\n"
    "<p id=\"first\" title=\"説明\">これは<b>太字</b>と<i>斜体</i>の段落です。</p>\n"
    "<p id=\"second\">二つ目の段落です。<a href=\"#top\">リンク</a>の後ろ。</p>\n"
    "<ul><li>りんご</li><li>ミカン</li></ul>\n"
    "<p id=\"third\">三つ目の段落の終わり。</p>\n</body>\n</html>\n";

class EndToEndSourceColourEdit : public EndToEndPageTest {
 protected:
  void SetUp() override { OpenPage("source-colour-edit", kColourEditPage); }

  CRichSView* Edit() const { return driver->SourceEdit(); }
  std::u16string SourceNow() const { return driver->SourceText().GetString(); }

  // Every start tag, end tag and content run of the page's elements coloured and set, as the
  // colouring thread and the source view colour them one place at a time.
  void ColourWholePage() {
    CETreeImpl* tree = Frame()->GetElementTree();
    ASSERT_NE(tree, nullptr);
    CColAnal anal;
    auto colour = [&](int node, int child, int kind) {
      auto job = std::make_unique<CColJob>();
      if (Edit()->FillColourJob(*job, node, child, kind) != 1) return;
      anal.Colour(*job);
      Edit()->ApplyColourResult(job.release());
    };
    std::function<void(CETreeNode*)> walk = [&](CETreeNode* node) {
      if (node->m_idx >= 0 && node->type == CETreeNode::kElement) {
        colour(node->m_idx, -1, -2);
        colour(node->m_idx, -1, -3);
        colour(node->m_idx, -1, 0);
        // A run begins after an element child, as the places the editor asks for do.
        for (int i = 0; i < node->GetChildCount(); ++i)
          if (const CETreeNode* child = node->GetChild(i); child->m_idx >= 0 && child->type == CETreeNode::kElement)
            colour(node->m_idx, child->m_idx, 0);
      }
      for (int i = 0; i < node->GetChildCount(); ++i) walk(node->GetChild(i));
    };
    walk(&tree->Root());
  }

  // The control's text with every format, as it streams out.
  std::string Formats() const {
    std::string rtf;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0,
                      [](DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) -> DWORD {
                        reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes),
                                                                       static_cast<size_t>(n));
                        *done = n;
                        return 0;
                      }};
    Edit()->SendMessage(EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return rtf;
  }
};

// Where the first difference of two RTF texts is, with what surrounds it in each.
std::string ColourEditDifference(const std::string& got, const std::string& want) {
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = at > 80 ? at - 80 : 0;
  return "at byte " + std::to_string(at) + "\n got: " + got.substr(from, 160) + "\nwant: " + want.substr(from, 160);
}

TEST_F(EndToEndSourceColourEdit, ColoursAfterAKeyAreThoseOfTheWholePageColouredAfresh) {
  struct Case {
    const char* name;
    // The caret goes before (or with `after`, behind) its first occurrence; the control's
    // breaks are '\r'.
    std::u16string anchor;
    bool after;
    std::u16string typed;
  } cases[] = {
      {"inside an attribute value", u"説明\"", false, u"x"},
      {"a quote opened inside a start tag", u"id=\"second\"", false, u"\" "},
      {"a comment opened in a text run", u"の段落です。", true, u"<!-- "},
      {"the comment closed in a later run", u"</b>", true, u" -->"},
      {"a tag begun in a text run", u"二つ目", true, u"<em x=\"1"},
      {"right after an end tag", u"</i>", true, u"x"},
      {"right before a start tag", u"<a href", false, u"y"},
      {"inside a style element", u"navy;", true, u" background: red;"},
      {"inside a script element", u"\"<b>\";", true, u" // <i>"},
      {"a new line in a text run", u"りんご", true, u"\r"},
      {"at the page's end", u"</html>", true, u"<p>z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The colours of every place as the page's own before the key.
    ColourWholePage();
    const std::u16string before = SourceNow();
    const size_t found = before.find(c.anchor);
    ASSERT_NE(found, std::u16string::npos);
    const int at = static_cast<int>(found + (c.after ? c.anchor.size() : 0));
    Edit()->SetSel(at, at);
    ::SetFocus(driver->SourceWindow());
    const int snapshots = driver->UndoStore().CountSnapshots();
    driver->TypeText(driver->SourceWindow(), c.typed);
    // The editor's delay, then its colouring thread: a result set is one more undo step. A
    // key no element holds (at the page's end) gets none, so the wait has a limit.
    driver->Advance(1500, 10);
    const auto waitStart = std::chrono::steady_clock::now();
    while (driver->UndoStore().CountSnapshots() == snapshots &&
           std::chrono::steady_clock::now() - waitStart < std::chrono::seconds(3)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      driver->Pump();
    }
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      driver->Pump();
    }
    const std::string afterKey = Formats();
    ColourWholePage();
    const std::string afresh = Formats();
    EXPECT_TRUE(afterKey == afresh) << ColourEditDifference(afterKey, afresh);
  }
}

}  // namespace
