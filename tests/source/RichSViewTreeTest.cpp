// Edits made through the source edit control keep the element tree's offsets on the same
// text: typing, deleting and pasting shift every node after the edit by what the control
// really inserted or removed.
#include <cstring>
#include <map>

#include "ETreeTestUtil.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/InputInjection.h"
#include "source/RichSView2.h"
#include "source/IRichSViewHost.h"

namespace {

class Host : public IRichSViewHost {
 public:
  void CommitTyping() override { ++modified; }
  int modified = 0;
};

class RichSViewTreeTest : public etreetest::ETreeTest {
 protected:
  void Open() {
    Load(u"<html><head><title>t</title></head><body><p id=a>one</p><div id=b><p id=c>two</p></div>"
         u"<p id=d>three</p></body></html>");
    BuildAndWrite();
    control.SetHost(&host);
    control.SetElementTree(&tree);
    control.SetFocus();
    Pump();
  }
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
  }
  void Key(UINT key, bool control = false, WCHAR ch = 0) {
    if (control) InjectKey(VK_CONTROL, true);
    InjectKey(key, true, ch);
    InjectKey(key, false, ch);
    if (control) InjectKey(VK_CONTROL, false);
    Pump();
  }
  // Each element node's source text by id, read through the tree's offsets.
  std::map<std::u16string, std::string> Sources() {
    std::map<std::u16string, std::string> out;
    for (const char16_t* id : {u"a", u"b", u"c", u"d"}) out[id] = etreetest::U8(control.GetNodeSource(NodeById(id)->m_idx));
    return out;
  }
  // Where a word stands in the source text.
  int At(const char16_t* word) { return control.FindText(word, TRUE, FALSE, 0); }
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  Host host;
};

}  // namespace

TEST_F(RichSViewTreeTest, TypingGrowsTheNodeAtTheCaretAndShiftsTheNodesAfterIt) {
  Open();
  const std::map<std::u16string, std::string> before = Sources();
  const int at = At(u"two") + 1;  // t|wo
  control.SetSel(at, at);
  Key('X', false, u'X');
  std::map<std::u16string, std::string> sources = Sources();
  EXPECT_EQ(sources[u"c"], Replaced(before.at(u"c"), "two", "tXwo"));
  EXPECT_EQ(sources[u"b"], Replaced(before.at(u"b"), "two", "tXwo"));
  EXPECT_EQ(sources[u"a"], before.at(u"a"));
  EXPECT_EQ(sources[u"d"], before.at(u"d"));
  EXPECT_EQ(host.modified, 1);
  // Over a selection of 2 the change is 1 - 2.
  control.SetSel(at, at + 2);
  Key('Y', false, u'Y');
  sources = Sources();
  EXPECT_EQ(sources[u"c"], Replaced(before.at(u"c"), "two", "tYo"));
  EXPECT_EQ(sources[u"d"], before.at(u"d"));
}

TEST_F(RichSViewTreeTest, DeletionsShiftBackAndDeleteAtTheEndShiftsNothing) {
  Open();
  const std::map<std::u16string, std::string> original = Sources();
  const int at = At(u"one") + 1;
  control.SetSel(at, at);
  Key(VK_BACK);
  Key(VK_DELETE);
  std::map<std::u16string, std::string> sources = Sources();
  EXPECT_EQ(sources[u"a"], Replaced(original.at(u"a"), "one", "e"));
  EXPECT_EQ(sources[u"d"], original.at(u"d"));
  const std::map<std::u16string, std::string> before = Sources();
  control.SetSel(-1, -1);
  Key(VK_DELETE);
  EXPECT_EQ(Sources(), before);
}

// A selection that begins at a text's first character, deleted or typed over: the text keeps
// its start and loses what was taken (moved back by the whole change it would take in its
// parent's start tag).
TEST_F(RichSViewTreeTest, ASelectionFromATextsFirstCharacterLeavesTheTextWhereItStarts) {
  Open();
  const std::map<std::u16string, std::string> before = Sources();
  CETreeNode* text = NodeById(u"c")->GetChild(0);
  const int at = At(u"two");
  ASSERT_EQ(text->m_start, at);
  control.SetSel(at, at + 1);
  Key(VK_DELETE);
  EXPECT_EQ(etreetest::U8(control.GetNodeSource(text->m_idx)), "wo");
  EXPECT_EQ(text->m_start, at);
  // Typed over "w": taken out, then put in before the text, which moves after it.
  control.SetSel(at, at + 1);
  Key('X', false, u'X');
  EXPECT_EQ(etreetest::U8(control.GetNodeSource(text->m_idx)), "o");
  const std::map<std::u16string, std::string> sources = Sources();
  EXPECT_EQ(sources.at(u"c"), Replaced(before.at(u"c"), "two", "Xo"));
  EXPECT_EQ(sources.at(u"d"), before.at(u"d"));
}

TEST_F(RichSViewTreeTest, PastedLineBreaksShiftByWhatTheControlStored) {
  Open();
  const std::u16string text = u"1\r\n2\n3";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  const std::map<std::u16string, std::string> before = Sources();
  const int at = At(u"one");
  control.SetSel(at, at);
  Key('V', true);
  std::map<std::u16string, std::string> sources = Sources();
  EXPECT_EQ(sources[u"a"], Replaced(before.at(u"a"), "one", "1\r2\r3one"));
  EXPECT_EQ(sources[u"c"], before.at(u"c"));
  EXPECT_EQ(sources[u"d"], before.at(u"d"));
}

TEST_F(RichSViewTreeTest, InputMethodResultsShiftFromWhereTheCompositionStarted) {
  Open();
  const std::map<std::u16string, std::string> before = Sources();
  const int at = At(u"two");
  control.SetSel(at, at + 3);  // "two" is being replaced by a composition
  control.OnImeStartComposition();
  control.OnImeResult(u"日本語です");
  // The control inserts the result itself, then reports EN_CHANGE.
  control.CRichEditCtrl::ReplaceSel(u"日本語です", FALSE);
  control.OnTextChanged();
  std::map<std::u16string, std::string> sources = Sources();
  EXPECT_EQ(sources[u"c"], Replaced(before.at(u"c"), "two", "日本語です"));
  EXPECT_EQ(sources[u"d"], before.at(u"d"));
}

TEST_F(RichSViewTreeTest, TheAnalysisPaneShowsOneNodesSourceAndKeepsItForAMissingNode) {
  Open();
  CRichSView2 pane;
  ASSERT_TRUE(pane.CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", 0x50A00804, CRect(0, 0, 200, 100), &parent, 0));
  control.SetSel(2, 4);
  const int index = NodeById(u"c")->m_idx;
  ASSERT_TRUE(pane.ShowNodeSource(control, index));
  auto paneText = [&] {
    std::vector<char16_t> buffer(256, 0);
    TEXTRANGEW range{{0, 255}, buffer.data()};
    const LRESULT n = pane.SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    return etreetest::U8(CString(buffer.data(), static_cast<int>(n)));
  };
  EXPECT_EQ(paneText(), etreetest::U8(control.GetNodeSource(index)));
  CHARRANGE sel{};
  control.GetSel(sel);
  EXPECT_EQ(sel.cpMin, 2);
  EXPECT_EQ(sel.cpMax, 4);
  EXPECT_FALSE(pane.ShowNodeSource(control, 100000));
  EXPECT_EQ(paneText(), etreetest::U8(control.GetNodeSource(index)));
  pane.DestroyWindow();
}
