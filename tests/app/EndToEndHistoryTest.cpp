// Where the caret has been, in the running editor: the design view's places come back with
// Back and Forward in both views, source edits move the recorded source places with the text,
// and the editing keys of the design view leave the element tree's analysis of the edited
// element as a fresh one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "text/HtmlEscInfo.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

constexpr UINT kBack = 57643, kForward = 57644;

const char kHistoryPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>履歴の見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n<p id=\"b\">ばなながすき</p>\n<p id=\"c\">ぶどうとなし</p>\n</body>\n</html>\n";

class EndToEndHistory : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-history-e2e", kHistoryPage); }

  IHTMLElement* Element(const char16_t* id) const { return Page()->elementById(id); }
  // The caret put into the element's text (as a click there does), the keyboard on the page.
  void CaretAt(const char16_t* id, LONG offset) {
    Frame()->ActivateDesignPane();
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(static_cast<IHTMLDOMNode*>(Page()->elementById(id)->firstChild()), offset);
    range->collapse(VARIANT_TRUE);
    View()->SetSelectionRangeNotify(range);
    ::SetFocus(View()->GetDocumentView()->window());
  }
  // The design caret as (element id, characters from the element's start).
  std::pair<std::u16string, int> DesignPlace() {
    CElemLoc start, end;
    if (View()->GetSelection(start, end) != 0 || !start.element) return {u"", -1};
    CComQIPtr<IHTMLElement> element(start.element.p);
    CComBSTR id;
    if (element) element->get_id(&id);
    return {std::u16string(id ? id : u"", SysStringLen(id)), start.visible};
  }
  LONG SourceCaret() const {
    LONG a = 0, b = 0;
    driver->SourceEdit()->GetSel(a, b);
    return a;
  }
  // The recorded places, for a failure's message.
  std::string History() {
    std::string text;
    for (const CElemLoc& loc : Frame()->GetLocationHistory()) {
      CComQIPtr<IHTMLElement> element(loc.element.p);
      CComBSTR id;
      if (element) element->get_id(&id);
      text += Utf16ToUtf8(std::u16string(id ? id : u"", SysStringLen(id))) + ":" + std::to_string(loc.visible) + "/" +
              std::to_string(loc.blanks) + (loc.element2 ? "+" : "") + " ";
    }
    return text + "index " + std::to_string(Frame()->GetLocationHistory().GetIndex());
  }
  BOOL Enabled(UINT id) {
    CTestCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return ui.m_bEnabled;
  }
};

TEST_F(EndToEndHistory, BackAndForwardAfterDesignEditsReturnTheCaretInBothViews) {
  EXPECT_FALSE(Enabled(kBack)) << "a new page has no history";
  CaretAt(u"a", 2);
  EXPECT_EQ(Frame()->GetLocationHistory().GetSize(), 1) << "where the caret was put";
  EXPECT_TRUE(Frame()->IsDesignViewActive());
  driver->TypeText(View()->GetSafeHwnd(), u"x");  // りんx|ごとみかん
  CaretAt(u"b", 3);
  driver->TypeText(View()->GetSafeHwnd(), u"y");  // ばななy|がすき
  CaretAt(u"c", 1);
  // The edits reach the source a second after the last key.
  driver->Advance(1500);
  EXPECT_TRUE(Frame()->IsDesignViewActive());
  EXPECT_GE(Frame()->GetLocationHistory().GetSize(), 5);
  const std::u16string source = Source();
  ASSERT_NE(source.find(u"りんxごとみかん"), std::u16string::npos);
  ASSERT_NE(source.find(u"ばななyがすき"), std::u16string::npos);
  auto sourceAt = [&](const std::u16string& text, int count) {
    return static_cast<LONG>(source.find(text)) + count;
  };

  struct Place {
    std::u16string id;
    int count;
    LONG source;
  };
  // Every place the caret stood, newest first: where it was put and where each key left it.
  const std::vector<Place> earlier = {
      {u"b", 4, sourceAt(u"ばななyがすき", 4)},
      {u"b", 3, sourceAt(u"ばななyがすき", 3)},
      {u"a", 3, sourceAt(u"りんxごとみかん", 3)},
      {u"a", 2, sourceAt(u"りんxごとみかん", 2)},
  };
  for (const Place& place : earlier) {
    SCOPED_TRACE(Utf16ToUtf8(place.id) + ":" + std::to_string(place.count));
    ASSERT_TRUE(Enabled(kBack));
    driver->Command(kBack);
    EXPECT_EQ(DesignPlace(), std::make_pair(place.id, place.count));
    driver->Advance(1000);
    EXPECT_EQ(SourceCaret(), place.source);
  }
  // Nothing is older than the first place: further steps leave the caret there.
  for (int i = 0; i < 5 && Enabled(kBack); ++i) driver->Command(kBack);
  EXPECT_EQ(DesignPlace(), std::make_pair(std::u16string(u"a"), 2)) << History();
  EXPECT_FALSE(Enabled(kBack)) << History();
  for (size_t i = earlier.size() - 1; i-- > 0;) {
    const Place& place = earlier[i];
    SCOPED_TRACE("forward " + Utf16ToUtf8(place.id) + ":" + std::to_string(place.count));
    ASSERT_TRUE(Enabled(kForward));
    driver->Command(kForward);
    EXPECT_EQ(DesignPlace(), std::make_pair(place.id, place.count));
    driver->Advance(1000);
    EXPECT_EQ(SourceCaret(), place.source);
  }
  driver->Command(kForward);
  EXPECT_EQ(DesignPlace(), std::make_pair(std::u16string(u"c"), 1));
  EXPECT_FALSE(Enabled(kForward));
}

TEST_F(EndToEndHistory, SourceEditsBeforeARecordedPlaceMoveItWithTheText) {
  Frame()->ActivateSourcePane();
  CRichSView* edit = driver->SourceEdit();
  CSLog* history = Frame()->GetCaretHistory();
  ASSERT_NE(history, nullptr);
  const LONG grapes = static_cast<LONG>(Source().find(u"ぶどう"));
  const LONG apples = static_cast<LONG>(Source().find(u"りんご"));
  for (LONG at : {apples, grapes}) {
    edit->SetSel(at, at);
    history->RecordNow();
  }
  // Typed between the two places: the later one moves, the earlier one stays.
  const LONG bananas = static_cast<LONG>(Source().find(u"ばなな"));
  edit->SetSel(bananas, bananas);
  ::SetFocus(edit->GetSafeHwnd());
  driver->TypeText(edit->GetSafeHwnd(), u"abc");
  ASSERT_EQ(static_cast<LONG>(Source().find(u"ぶどう")), grapes + 3);
  ASSERT_GE(history->GetSize(), 2);
  EXPECT_EQ(history->GetAt(0), apples);
  EXPECT_EQ(history->GetAt(1), grapes + 3);
  // Back from the typing place lands on the grapes as they now stand, then on the apples.
  driver->Command(kBack);
  EXPECT_EQ(SourceCaret(), grapes + 3);
  driver->Command(kBack);
  EXPECT_EQ(SourceCaret(), apples);
  // A deletion before them moves them back.
  edit->SetSel(bananas, bananas + 3);
  driver->PressKey(edit->GetSafeHwnd(), VK_DELETE);
  ASSERT_EQ(static_cast<LONG>(Source().find(u"ぶどう")), grapes);
  EXPECT_NE(std::find(history->GetData(), history->GetData() + history->GetSize(), grapes),
            history->GetData() + history->GetSize());
}

TEST_F(EndToEndHistory, TheEditingKeysOfTheDesignViewLeaveAFreshAnalysisOfTheEditedElement) {
  CETreeImpl* tree = Frame()->GetElementTree();
  CETreeNodeView view(driver->SourceEdit());
  // Something on the clipboard for the paste.
  CaretAt(u"c", 0);
  {
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    auto* text = static_cast<IHTMLDOMNode*>(Page()->elementById(u"c")->firstChild());
    range->setStart(text, 0);
    range->setEnd(text, 2);
    View()->SetSelectionRangeNotify(range);
    driver->Command(57634);  // copy
  }
  struct Key {
    const char* name;
    UINT vk;
    bool control;
    LONG from, to;  // the selection in p#a's text before the key
  } keys[] = {
      {"Enter", VK_RETURN, false, 2, 2},
      {"Backspace", VK_BACK, false, 2, 2},
      {"Delete", VK_DELETE, false, 1, 1},
      {"paste", 'V', true, 1, 1},
      {"cut", 'X', true, 0, 2},
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    CETreeNode* node = tree->FindNode(Element(u"a"));
    ASSERT_NE(node, nullptr);
    // What an earlier reader left is gone: only the key's own re-analysis can build it.
    CETreeImpl::DropEscInfo(node->m_contInfo);
    CaretAt(u"a", key.from);
    if (key.to != key.from) {
      CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
      CComPtr<IHTMLDOMRange> range;
      ranges->createRange(&range);
      auto* text = static_cast<IHTMLDOMNode*>(Page()->elementById(u"a")->firstChild());
      range->setStart(text, key.from);
      range->setEnd(text, key.to);
      View()->SetSelectionRangeNotify(range);
    }
    if (key.control) {
      InjectKey(VK_CONTROL, true);
      InjectKey(key.vk, true);
      InjectKey(key.vk, false);
      InjectKey(VK_CONTROL, false);
      driver->Pump();
    } else {
      driver->PressKey(View()->GetSafeHwnd(), key.vk);
    }
    const CETreeNode* keyed = node;
    node = tree->FindNode(Element(u"a"));
    ASSERT_NE(node, nullptr);
    // Enter makes a paragraph, which the source takes at once: the element is written anew
    // from the page, and its new node is analysed when first asked, as after the pause.
    if (node != keyed && !node->m_contInfo) continue;
    ASSERT_NE(node->m_contInfo, nullptr);
    CHtmlEscInfo* fresh = nullptr;
    const CString content = node->GetContentText(view);
    CETreeImpl::MakeEscInfo(content, fresh);
    ASSERT_NE(fresh, nullptr);
    for (int i = 0; i <= content.GetLength(); ++i) {
      EXPECT_EQ(node->m_contInfo->GetCharOffset(i), fresh->GetCharOffset(i)) << "at " << i;
      EXPECT_EQ(node->m_contInfo->GetFlatOffset(i), fresh->GetFlatOffset(i)) << "at " << i;
    }
    CETreeImpl::DropEscInfo(fresh);
    EXPECT_EQ(Frame()->IsModified(), 1);
    // The next key starts from a source in step with the page.
    driver->Command(32798);
    ASSERT_TRUE(driver->WaitReady());
  }
}

}  // namespace
