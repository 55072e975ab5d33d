// Keys, the input method and drops in the running editor's design view: the caret and the
// selection move as the keys say, deletions cross element boundaries, a composition goes in
// once at the caret, and text, HTML and files dropped from other programs land at the drop
// caret; after the design-to-source update the source shows the same page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <map>
#include <string>

#include "foundation/DataObj.h"
#include "foundation/DataObjReader.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/InterDropTarget.h"
#include "design/WebControlSite.h"
#include "design/ProcessSelectDrag.h"
#include "document/DesignDrag.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/DragDrop.h"
#include "platform/display/DesktopDragData.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/imm/CompositionWindow.h"
#include "platform/imm/ImeInjection.h"
#include "platform/win/ForeignDrop.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndTree.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kDesignToSource = 32798;

const char kDesignInputPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>入力の見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">abc<b id=\"b\">def</b>ghi</p>\n<p id=\"c\">xyz</p>\n</body>\n</html>\n";

class EndToEndDesignInput : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-design-input-e2e", kDesignInputPage); }

  IHTMLDOMNode* TextOf(const char16_t* id) const {
    return static_cast<engine::Node*>(Page()->elementById(id))->firstChild();
  }
  std::string Inner(const char16_t* id) const {
    CComBSTR html;
    static_cast<IHTMLElement*>(Page()->elementById(id))->get_innerHTML(&html);
    return Utf16ToUtf8(std::u16string(html ? html : u"", SysStringLen(html)));
  }
  void Select(IHTMLDOMNode* a, LONG aOffset, IHTMLDOMNode* b, LONG bOffset) {
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(a, aOffset);
    range->setEnd(b, bOffset);
    View()->SetSelectionRange(range);
    ::SetFocus(PageWindow());
  }
  void CaretAt(IHTMLDOMNode* text, LONG offset) { Select(text, offset, text, offset); }
  void Key(UINT vk, WCHAR character = 0) {
    InjectKey(vk, true, character);
    InjectKey(vk, false);
    driver->Pump();
  }
  void ShiftKey(UINT vk) {
    InjectKey(VK_SHIFT, true);
    Key(vk);
    InjectKey(VK_SHIFT, false);
    driver->Pump();
  }
  // The own selection as "container text[start..end]" of its two ends, and which end is
  // active.
  struct Ends {
    std::u16string startText, endText;
    LONG start = -1, end = -1;
    int startActive = 0;
  };
  Ends Selection() const {
    Ends ends;
    CProcessSelectDrag* controller = View()->GetSelectDrag();
    CComPtr<IHTMLDOMRange> range;
    controller->GetSelectionRange(&range);
    if (!range) return ends;
    CComPtr<IHTMLDOMNode> a, b;
    range->get_startContainer(&a);
    range->get_endContainer(&b);
    range->get_startOffset(&ends.start);
    range->get_endOffset(&ends.end);
    auto text = [](IHTMLDOMNode* node) {
      CComQIPtr<IHTMLDOMTextNode> t(node);
      CComBSTR data;
      if (t) t->get_data(&data);
      return std::u16string(data ? data : u"", SysStringLen(data));
    };
    ends.startText = text(a);
    ends.endText = text(b);
    ends.startActive = controller->sel.IsStartActive();
    return ends;
  }
  // The screen point just inside the character after a place of a text node.
  POINT ScreenPointAt(IHTMLDOMNode* text, LONG offset) const {
    CMarkupPtr at;
    at.Create(static_cast<IHTMLDocument2*>(Page()));
    at.MoveToDomBoundary(text, offset);
    LONG x = 0, y = 0;
    at.GetPixelPos(x, y, nullptr);
    POINT p{x + 1, y - 5};
    ::ClientToScreen(PageWindow(), &p);
    return p;
  }
  // A drag from another program with the desktop's types, dropped at a screen point; the
  // effect the drop performed.
  DWORD DropFromDesktop(const std::map<std::string, std::string>& types, POINT at, DWORD* overEffect = nullptr) {
    IForeignDropSink* sink = g_foreignDropSink.Get();
    EXPECT_NE(sink, nullptr);
    if (!sink) return DROPEFFECT_NONE;
    const ForeignDragData data = DragDataFromDesktopTypes(types);
    const DWORD ok = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    sink->Enter(data, POINT{at.x + 3, at.y}, 0, ok);
    const DWORD over = sink->Over(at, 0, ok);
    if (overEffect) *overEffect = over;
    const DWORD effect = sink->Drop(at, 0, ok);
    driver->Pump();
    return effect;
  }
  void FullUpdate() {
    driver->Command(kDesignToSource);
    ASSERT_TRUE(driver->WaitReady());
  }
  void ExpectSamePage() const { EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source())); }
};

TEST_F(EndToEndDesignInput, ArrowsAndShiftArrowsMoveTheCaretAndTheActiveEnd) {
  struct Step {
    const char* what;
    UINT key;
    bool shift;
    const char16_t* startText;
    LONG start;
    const char16_t* endText;
    LONG end;
    int startActive;
  } steps[] = {
      // From "ab|c": Shift+Left selects "b" with the active end at the start.
      {"shift left", VK_LEFT, true, u"abc", 1, u"abc", 2, 1},
      {"shift left again", VK_LEFT, true, u"abc", 0, u"abc", 2, 1},
      {"shift right back", VK_RIGHT, true, u"abc", 1, u"abc", 2, 1},
      {"shift right to a caret", VK_RIGHT, true, u"abc", 2, u"abc", 2, 0},
      // Across the end of "abc" into the bold text: the active end moves, the anchor stays.
      {"shift right", VK_RIGHT, true, u"abc", 2, u"abc", 3, 0},
      {"shift right into bold", VK_RIGHT, true, u"abc", 2, u"def", 1, 0},
      // Without Shift the selection collapses one step beside its active end.
      {"left collapses before the active end", VK_LEFT, false, u"def", 0, u"def", 0, 1},
      {"right", VK_RIGHT, false, u"def", 1, u"def", 1, 1},
  };
  CaretAt(TextOf(u"a"), 2);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.shift)
      ShiftKey(s.key);
    else
      Key(s.key);
    const Ends ends = Selection();
    EXPECT_EQ(ends.startText, s.startText);
    EXPECT_EQ(ends.start, s.start);
    EXPECT_EQ(ends.endText, s.endText);
    EXPECT_EQ(ends.end, s.end);
    if (ends.start != ends.end || ends.startText != ends.endText) {
      EXPECT_EQ(ends.startActive, s.startActive);
    }
  }
  EXPECT_EQ(driver->Frame()->IsModified(), 0) << "moving changes nothing";
}

TEST_F(EndToEndDesignInput, CtrlASelectsTheWholeBodyInBothViewsAndTheCopyTakesIt) {
  // What opening the page still adds (the compatibility META) is in before the page is taken.
  driver->Advance(3000);
  const std::u16string original = Source();
  // From a chosen element and from a caret alike: the whole body becomes the own selection.
  for (const bool fromElement : {true, false}) {
    SCOPED_TRACE(fromElement ? "from a chosen element" : "from a caret");
    CaretAt(TextOf(u"c"), 1);
    if (fromElement) {
      View()->SelectElement(static_cast<IHTMLElement*>(Page()->elementById(u"c")));
      ASSERT_EQ(View()->GetSelectedElement(nullptr), 1);
    }
    InjectKey(VK_CONTROL, true);
    Key('A');
    InjectKey(VK_CONTROL, false);
    driver->Pump();
    EXPECT_EQ(View()->GetSelectedElement(nullptr), 0) << "the chosen element gives way";
    CString selected;
    View()->GetSelectDrag()->sel.range.ToString(selected);
    EXPECT_NE(selected.Find(u"abcdefghi"), -1) << Utf16ToUtf8(selected.str());
    EXPECT_NE(selected.Find(u"xyz"), -1) << Utf16ToUtf8(selected.str());
    // The source view selects the same: from the first paragraph to the end of the last.
    driver->Advance(1500);
    LONG a = -1, b = -1;
    driver->SourceEdit()->GetSel(a, b);
    ASSERT_LT(a, b) << "the source view's selection did not follow";
    std::u16string inSource = Source().substr(a, b - a);
    std::erase_if(inSource, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    EXPECT_EQ(Utf16ToUtf8(inSource), "<p id=\"a\">abc<b id=\"b\">def</b>ghi</p><p id=\"c\">xyz</p>");
  }
  // Copy takes both paragraphs, and selecting changed nothing.
  InjectKey(VK_CONTROL, true);
  Key('C');
  InjectKey(VK_CONTROL, false);
  driver->Pump();
  CDataObjReader reader;
  ASSERT_TRUE(reader.AttachClipboard());
  CString fragment;
  ASSERT_TRUE(reader.GetHtmlFormatFragment(fragment));
  EXPECT_NE(fragment.Find(u"abc"), -1) << Utf16ToUtf8(fragment.str());
  EXPECT_NE(fragment.Find(u"<b id=\"b\">def</b>"), -1) << Utf16ToUtf8(fragment.str());
  EXPECT_NE(fragment.Find(u"xyz"), -1) << Utf16ToUtf8(fragment.str());
  EXPECT_EQ(Source(), original);
  EXPECT_EQ(driver->Frame()->IsModified(), 0);
}

TEST_F(EndToEndDesignInput, AfterTheWholeBodyIsDeletedAndTypedAgainTheSourceShowsTheCaretAfterTheText) {
  driver->Advance(3000);
  CaretAt(TextOf(u"c"), 1);
  InjectKey(VK_CONTROL, true);
  Key('A');
  InjectKey(VK_CONTROL, false);
  Key(VK_DELETE);
  driver->Advance(1500);
  // What the source shows between its caret or selection and the text around it, line breaks
  // left out: "|" marks the caret, "[...]" a selection.
  auto caretInSource = [&] {
    LONG a = -1, b = -1;
    driver->SourceEdit()->GetSel(a, b);
    const std::u16string s = Source();
    std::u16string shown = s.substr(0, a) + (a == b ? u"|" : u"[" + s.substr(a, b - a) + u"]") + s.substr(b);
    std::erase_if(shown, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    const size_t body = shown.find(u"<body>");
    return Utf16ToUtf8(body == std::u16string::npos ? shown : shown.substr(body));
  };
  EXPECT_EQ(caretInSource(), "<body>|</body></html>") << "the emptied body";
  Key('Q', u'q');
  Key('W', u'w');
  driver->Advance(1500);
  EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source()));
  EXPECT_EQ(caretInSource(), "<body>qw|</body></html>") << "typing went on after the last letter";
}

TEST_F(EndToEndDesignInput, LeftWithASelectionStepsFromItsActiveEnd) {
  // Active end at the start: one character before the start; at the end: one before the end.
  Select(TextOf(u"c"), 1, TextOf(u"c"), 3);
  View()->GetSelectDrag()->sel.SetStartActive(1);
  Key(VK_LEFT);
  EXPECT_EQ(Selection().start, 0);
  EXPECT_EQ(Selection().end, 0);
  Select(TextOf(u"c"), 1, TextOf(u"c"), 3);
  View()->GetSelectDrag()->sel.SetStartActive(0);
  Key(VK_LEFT);
  EXPECT_EQ(Selection().start, 2);
  EXPECT_EQ(Selection().end, 2);
}

TEST_F(EndToEndDesignInput, HomeAndEndMoveTheCaretToTheLinesAndThePagesEdgesAndLeaveThePage) {
  CaretAt(TextOf(u"a"), 2);
  Key(VK_HOME);
  EXPECT_EQ(Selection().startText, u"abc");
  EXPECT_EQ(Selection().start, 0);
  Key(VK_END);
  EXPECT_EQ(Selection().startText, u"ghi") << "the line runs on behind the bold text";
  EXPECT_EQ(Selection().start, 3);
  InjectKey(VK_CONTROL, true);
  Key(VK_END);
  const Ends last = Selection();
  Key(VK_HOME);
  const Ends first = Selection();
  InjectKey(VK_CONTROL, false);
  driver->Pump();
  EXPECT_EQ(last.startText, u"xyz");
  EXPECT_EQ(last.start, 3);
  EXPECT_EQ(first.startText, u"abc");
  EXPECT_EQ(first.start, 0);
  EXPECT_EQ(first.end, 0);
  EXPECT_EQ(Inner(u"a"), "abc<b id=\"b\">def</b>ghi");
  EXPECT_EQ(driver->Frame()->IsModified(), 0);
}

TEST_F(EndToEndDesignInput, DeleteAndBackspaceCrossElementsAndEnterBreaksTheLineInTheSource) {
  // Delete at the end of "abc" takes the bold "d"; Backspace at the start of "ghi" the bold "f".
  CaretAt(TextOf(u"a"), 3);
  Key(VK_DELETE);
  EXPECT_EQ(Inner(u"a"), "abc<b id=\"b\">ef</b>ghi");
  CComPtr<IHTMLDOMNode> ghi;
  static_cast<IHTMLDOMNode*>(static_cast<engine::Node*>(Page()->elementById(u"b")))->get_nextSibling(&ghi);
  CaretAt(ghi, 0);
  Key(VK_BACK, u'\b');
  EXPECT_EQ(Inner(u"a"), "abc<b id=\"b\">e</b>ghi");
  Key(VK_RETURN, u'\r');
  // The caret stood behind the bold "e": the break goes there.
  EXPECT_EQ(Inner(u"a"), "abc<b id=\"b\">e<br></b>ghi");
  EXPECT_EQ(driver->Frame()->IsModified(), 1);
  FullUpdate();
  EXPECT_NE(Source().find(u"<b id=\"b\">e<br></b>ghi"), std::u16string::npos);
  ExpectSamePage();
}

TEST_F(EndToEndDesignInput, ACompositionIsCommittedOnceAtTheCaretAndReachesTheSource) {
  CaretAt(TextOf(u"c"), 1);
  ASSERT_TRUE(InjectImeComposition(u"かんじ"));
  driver->Pump();
  EXPECT_EQ(Inner(u"c"), "xyz") << "nothing goes in while composing";
  // The composition shows over the caret, its top a font's height above the caret's baseline.
  HWND composition = GetShownCompositionWindow();
  ASSERT_NE(composition, nullptr);
  {
    LONG x = 0, y = 0;
    View()->GetSelectDrag()->sel.GetCaretPixelPos(x, y);
    POINT caret{x, y};
    ::ClientToScreen(PageWindow(), &caret);
    RECT place{};
    ::GetWindowRect(composition, &place);
    EXPECT_EQ(place.left, caret.x);
    EXPECT_LT(place.top, caret.y);
    EXPECT_GT(place.top, caret.y - 40);
  }
  ASSERT_TRUE(InjectImeComposition(u"漢字", 2));
  ASSERT_TRUE(InjectImeResult(u"漢字"));
  driver->Pump();
  EXPECT_EQ(Inner(u"c"), "x漢字yz");
  EXPECT_EQ(GetShownCompositionWindow(), nullptr) << "the composition window goes with the result";
  Key('Q', u'q');
  EXPECT_EQ(Inner(u"c"), "x漢字qyz") << "the caret stands behind the result";
  FullUpdate();
  EXPECT_NE(Source().find(u"x漢字qyz"), std::u16string::npos);
  ExpectSamePage();

  // In the source view the composition shows at the source caret.
  driver->Frame()->ActivateSourcePane();
  CRichSView* edit = driver->SourceEdit();
  const LONG at = static_cast<LONG>(Source().find(u"qyz"));
  edit->SetSel(at, at);
  ::SetFocus(edit->GetSafeHwnd());
  driver->Pump();
  ASSERT_TRUE(InjectImeComposition(u"そーす"));
  driver->Pump();
  composition = GetShownCompositionWindow();
  ASSERT_NE(composition, nullptr);
  const CPoint caret = edit->PosFromChar(static_cast<UINT>(at));
  POINT screen{caret.x, caret.y};
  ::ClientToScreen(edit->GetSafeHwnd(), &screen);
  RECT place{};
  ::GetWindowRect(composition, &place);
  EXPECT_NEAR(place.left, screen.x, 2);
  EXPECT_NEAR(place.top, screen.y, 20);
  ASSERT_TRUE(InjectImeCancel());
  driver->Pump();
  EXPECT_EQ(GetShownCompositionWindow(), nullptr);
}

TEST_F(EndToEndDesignInput, TextHtmlAndFilesDroppedFromOtherProgramsLandAtTheDropCaret) {
  // Text: at the drop caret, as text (markup characters stay characters).
  DWORD over = 0;
  EXPECT_EQ(DropFromDesktop({{"text/plain;charset=utf-8", "<i>1</i>"}}, ScreenPointAt(TextOf(u"c"), 1), &over),
            static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(over, static_cast<DWORD>(DROPEFFECT_COPY)) << "a drag from another program copies";
  EXPECT_EQ(Inner(u"c"), "x&lt;i&gt;1&lt;/i&gt;yz");
  EXPECT_EQ(driver->Frame()->IsModified(), 1);

  // HTML: its markup goes in.
  DropFromDesktop({{"text/html", "<em>h</em>"}}, ScreenPointAt(TextOf(u"a"), 1));
  EXPECT_EQ(Inner(u"a").rfind("a<em>h</em>bc", 0), 0u) << Inner(u"a");

  // A picture file: its image snippet with the path relative to the page; a style sheet goes
  // into HEAD; a text file has no snippet and nothing is dropped.
  const std::string folder = m_page.parent_path().string();
  DropFromDesktop({{"text/uri-list", "file://" + folder + "/pics/Photo.JPG\r\n"}}, ScreenPointAt(TextOf(u"c"), 1));
  EXPECT_EQ(Inner(u"c").rfind("x<img src=\"pics/Photo.JPG\">", 0), 0u) << Inner(u"c");
  DropFromDesktop({{"text/uri-list", "file://" + folder + "/site.css\r\n"}}, ScreenPointAt(TextOf(u"c"), 1));
  CComPtr<IHTMLElement> head;
  {
    CComBSTR html;
    static_cast<IHTMLElement*>(Page()->elementById(u"c"))->get_innerHTML(&html);
    EXPECT_EQ(std::u16string(html).find(u"site.css"), std::u16string::npos) << "not at the drop caret";
  }
  // A quote in a file name stays inside the attribute value.
  DropFromDesktop({{"text/uri-list", "file://" + folder + "/a%22onload=%22x.png\r\n"}}, ScreenPointAt(TextOf(u"c"), 1));
  EXPECT_NE(Inner(u"c").find("<img src=\"a&quot;onload=&quot;x.png\">"), std::string::npos) << Inner(u"c");
  const std::string before = Inner(u"c");
  EXPECT_EQ(DropFromDesktop({{"text/uri-list", "file://" + folder + "/notes.txt\r\n"}}, ScreenPointAt(TextOf(u"c"), 1)),
            static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(Inner(u"c"), before);

  FullUpdate();
  const std::u16string source = Source();
  EXPECT_NE(source.find(u"&lt;i&gt;1&lt;/i&gt;yz"), std::u16string::npos);
  EXPECT_NE(source.find(u"<em>h</em>"), std::u16string::npos);
  EXPECT_NE(source.find(u"pics/Photo.JPG"), std::u16string::npos);
  const size_t link = source.find(u"<link href=\"site.css\"");
  ASSERT_NE(link, std::u16string::npos);
  EXPECT_LT(link, source.find(u"</head>")) << "the style sheet is in HEAD";
  ExpectSamePage();
}

TEST_F(EndToEndDesignInput, TableCellsDroppedWhereNoTableTakesThemAreRefusedSoTheSourceKeepsThem) {
  // Cells dragged from a table: the page has no table editing for drops, so nothing drops and
  // a moving drag source must not delete its cells.
  CInterDropTarget* target = View()->GetControlSite()->GetDropTargetObject();
  ASSERT_NE(target, nullptr);
  CComPtr<CDataObj> data(new CDataObj);
  data->SetTableInformation(static_cast<IUnknown*>(static_cast<IDataObject*>(data.p)));
  data->SetUnicodeText(u"cell");
  const POINT at = ScreenPointAt(TextOf(u"c"), 1);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(target->DragEnter(data, 0, POINTL{at.x, at.y}, &effect), S_OK);
  EXPECT_EQ(effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE), 0u);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_EQ(target->Drop(data, 0, POINTL{at.x, at.y}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(Inner(u"c"), "xyz");
  EXPECT_EQ(driver->Frame()->IsModified(), 0);
}

TEST_F(EndToEndDesignInput, ADragOfTheSelectionMovesItWithinThePageAndNeverOntoItself) {
  // "def" dragged to "xy|z": a plain drag moves it; the drop onto the dragged text itself
  // changes nothing.
  CComPtr<IHTMLDOMNode> def = TextOf(u"b");
  Select(def, 0, def, 3);
  const POINT from = ScreenPointAt(def, 1);
  const POINT onItself = ScreenPointAt(def, 2);
  InjectMouseMove(from);
  InjectMouseButton(MouseButton::Left, true, from);
  driver->Pump();
  InjectMouseMove(POINT{from.x + 8, from.y});
  InjectMouseMove(onItself);
  InjectMouseButton(MouseButton::Left, false, onItself);
  driver->Pump();
  EXPECT_EQ(Inner(u"a"), "abc<b id=\"b\">def</b>ghi") << "dropped on itself: nothing moves";

  // A while later (not a double click), the same text dragged elsewhere.
  driver->Advance(1000);
  Select(def, 0, def, 3);
  const POINT to = ScreenPointAt(TextOf(u"c"), 2);
  InjectMouseMove(from);
  InjectMouseButton(MouseButton::Left, true, from);
  driver->Pump();
  InjectMouseMove(POINT{from.x + 8, from.y});
  InjectMouseMove(POINT{to.x + 1, to.y});
  InjectMouseMove(to);
  InjectMouseButton(MouseButton::Left, false, to);
  driver->Pump();
  EXPECT_EQ(Inner(u"c"), "xydefz");
  EXPECT_EQ(Inner(u"a").find("def"), std::string::npos) << Inner(u"a");
  FullUpdate();
  EXPECT_NE(Source().find(u"xydefz"), std::u16string::npos);
  ExpectSamePage();
}

TEST_F(EndToEndDesignInput, SourceTextDraggedOntoTheDesignViewIsCopiedAndStaysInTheSource) {
  // A drag between the views copies: the source keeps its text whatever the drop did.
  CRichSView* edit = driver->SourceEdit();
  const std::u16string source = Source();
  const LONG at = static_cast<LONG>(source.find(u"xyz"));
  ASSERT_GE(at, 0);
  edit->SetSel(at, at + 3);
  const CPoint a = edit->PosFromChar(static_cast<UINT>(at + 1));
  POINT from{a.x + 2, a.y + 4};
  ::ClientToScreen(edit->GetSafeHwnd(), &from);
  const POINT to = ScreenPointAt(TextOf(u"a"), 1);
  InjectMouseMove(from);
  InjectMouseButton(MouseButton::Left, true, from);
  driver->Pump();
  InjectMouseMove(POINT{from.x + 12, from.y + 6});
  InjectMouseMove(POINT{to.x + 1, to.y});
  InjectMouseMove(to);
  InjectMouseButton(MouseButton::Left, false, to);
  driver->Pump();
  EXPECT_EQ(Inner(u"a").rfind("axyzbc", 0), 0u) << Inner(u"a");
  const std::u16string after = Source();
  const size_t c = after.find(u"<p id=\"c\">");
  ASSERT_NE(c, std::u16string::npos);
  EXPECT_NE(after.find(u"xyz", c), std::u16string::npos) << "the source keeps the dragged text";
}

}  // namespace

namespace {

// The commands of a pop-up menu, sub-menus not entered.
std::vector<UINT> Commands(HMENU menu) {
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  return ids;
}

bool Has(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// A right-click anywhere in the page shows the program's own menu, never the engine's, with
// the anchor item inside a link that has an address and the style item on an element with
// an inline style; the menu's owner is the main frame.
TEST_F(EndToEndDesignInput, ARightClickShowsTheProgramsMenuWithTheItemsThePlaceCallsFor) {
  const fs::path page = m_page.parent_path() / "menu.html";
  std::ofstream(page, std::ios::binary)
      << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>m</title></head><body style='margin:60px'>"
         "<p id=\"plain\">plain text</p><p><a id=\"link\" href=\"x.html\">link text</a></p>"
         "<p><a id=\"named\" name=\"n\">named text</a></p><p id=\"styled\" style=\"color:red\">styled text</p>"
         "<p id=\"blank\" style=\"   \">blank text</p><p><img id=\"img\" src=\"none.png\" width=\"40\" "
         "height=\"40\"></p></body></html>\n";
  ASSERT_TRUE(ShowPage(*driver, page.string()));
  struct Case {
    const char16_t* id;
    bool anchorItem, styleItem;
  } cases[] = {
      {u"plain", false, false}, {u"link", true, false},  {u"named", false, false},
      {u"styled", false, true}, {u"blank", false, false}, {u"img", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.id));
    IHTMLDOMNode* node = static_cast<engine::Node*>(Page()->elementById(c.id));
    CComPtr<IHTMLDOMNode> inside;
    node->get_firstChild(&inside);
    if (inside) {
      CaretAt(inside, 2);
    } else {
      CComPtr<IHTMLDOMNode> parent;
      node->get_parentNode(&parent);
      Select(parent, 0, parent, 0);
    }
    std::vector<UINT> shown;
    HWND owner = nullptr;
    int menus = 0;
    SetMenuChoiceHook([&](HMENU menu, UINT, POINT, HWND hwnd) -> UINT {
      ++menus;
      shown = Commands(menu);
      owner = hwnd;
      return 0;
    });
    // Inside the element's text, or on the picture (its bottom stands on the line's baseline).
    POINT at{};
    if (inside) {
      at = ScreenPointAt(inside, 2);
    } else {
      CComPtr<IHTMLDOMNode> parent;
      node->get_parentNode(&parent);
      at = ScreenPointAt(parent, 0);
      at.x += 8;
      at.y -= 10;
    }
    InjectMouseButton(MouseButton::Right, true, at);
    InjectMouseButton(MouseButton::Right, false, at);
    driver->Pump();
    SetMenuChoiceHook(nullptr);
    ASSERT_EQ(menus, 1) << "one menu, the program's";
    EXPECT_EQ(owner, driver->Frame()->GetSafeHwnd());
    EXPECT_TRUE(Has(shown, 57635) && Has(shown, 57634) && Has(shown, 57637) && Has(shown, 32913));
    EXPECT_EQ(Has(shown, 138), c.anchorItem);
    EXPECT_EQ(Has(shown, 139), c.styleItem);
  }
}

TEST_F(EndToEndDesignInput, TheHostHandlerSetsItsFlagsAndDeclinesEveryOtherCustomisation) {
  CWebControlSite* site = View()->GetControlSite();
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(View()->GetDocumentView()->hostFlags() & 0x40022u, 0x40022u) << "asked as the page loaded";
  DOCHOSTUIINFO info{sizeof(DOCHOSTUIINFO), 0x4, 0, nullptr, nullptr};
  EXPECT_EQ(site->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, 0x40026u) << "added to what was there";
  IDispatch* external = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(site->GetExternal(&external), S_FALSE);
  EXPECT_EQ(external, nullptr);
  LPWSTR translated = reinterpret_cast<LPWSTR>(1);
  EXPECT_EQ(site->TranslateUrl(0, nullptr, &translated), S_FALSE);
  EXPECT_EQ(translated, nullptr);
  IDataObject* filtered = reinterpret_cast<IDataObject*>(1);
  EXPECT_EQ(site->FilterDataObject(nullptr, &filtered), S_FALSE);
  EXPECT_EQ(filtered, nullptr);
  EXPECT_EQ(site->GetOptionKeyPath(nullptr, 0), E_INVALIDARG);
  MSG msg{};
  EXPECT_EQ(site->TranslateAccelerator(&msg, nullptr, 0), S_FALSE) << "the engine handles its keys";
  void* service = reinterpret_cast<void*>(1);
  EXPECT_EQ(site->QueryService(IID_IUnknown, IID_IUnknown, &service), E_NOINTERFACE);
  EXPECT_EQ(service, reinterpret_cast<void*>(1)) << "left untouched";
  // The drop target it hands the engine is the program's, registered on the design view.
  CComPtr<IDropTarget> target;
  EXPECT_EQ(site->GetDropTarget(nullptr, &target), S_OK);
  EXPECT_EQ(static_cast<IDropTarget*>(site->GetDropTargetObject()), target.p);
  EXPECT_EQ(site->GetDropTargetObject()->GetWindow(), View()->GetSafeHwnd());
  EXPECT_TRUE(site->GetDropTargetObject()->IsDesignViewTarget());
}

}  // namespace

namespace {

// A drag the engine reports in the page runs as the program's own drag: the application's
// runner carries the selection, and a move that the page took removes it from its old place.
TEST_F(EndToEndDesignInput, TheEnginesDragOfTheSelectionRunsAsTheProgramsMove) {
  ASSERT_NE(g_designDragRunner.Get(), nullptr);
  CComPtr<IHTMLDOMNode> def = TextOf(u"b");
  Select(def, 0, def, 3);
  const POINT from = ScreenPointAt(def, 1);
  const POINT to = ScreenPointAt(TextOf(u"c"), 2);
  // The button is down where the drag starts; the moves and the release are waiting.
  InjectMouseMove(from);
  InjectMouseButton(MouseButton::Left, true, from);
  InjectMouseMove(POINT{to.x + 1, to.y});
  InjectMouseMove(to);
  InjectMouseButton(MouseButton::Left, false, to);
  CComPtr<IHTMLDocument2> document;
  View()->GetDocument2(&document);
  CDocHelper helper;
  helper.Attach(document.Detach());
  helper.DragSelection(View()->GetSafeHwnd());
  driver->Pump();
  EXPECT_EQ(Inner(u"c"), "xydefz");
  EXPECT_EQ(Inner(u"a").find("def"), std::string::npos) << Inner(u"a");
  // The drop caret stays where the drag left it, and no case can take it away: the next case
  // gets an editor of its own.
  Stop();
}

}  // namespace

namespace {

// A drop that finds no place in the page (the drop caret never placed) inserts nothing and
// neither marks the document modified nor the design view as changed.
TEST_F(EndToEndDesignInput, ADropWithoutADropCaretChangesNothingAndReportsNothing) {
  CInterDropTarget* target = View()->GetControlSite()->GetDropTargetObject();
  ASSERT_FALSE(View()->DragCaretInText());
  const int syncBefore = driver->SyncState();
  struct Case {
    const char* what;
    std::function<void(CDataObj&)> fill;
  } cases[] = {
      {"text", [](CDataObj& d) { d.SetUnicodeText(u"dropped"); }},
      {"html", [](CDataObj& d) {
         d.SetFromDesignSelection(u"dropped", u"<b>dropped</b>", u"", u"");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CComPtr<CDataObj> data(new CDataObj);
    c.fill(*data);
    EXPECT_FALSE(target->OnDrop(data, DROPEFFECT_COPY, CPoint(5, 5)));
    EXPECT_EQ(Inner(u"c"), "xyz");
    EXPECT_EQ(Inner(u"a"), "abc<b id=\"b\">def</b>ghi");
    EXPECT_EQ(driver->Frame()->IsModified(), 0);
    EXPECT_EQ(driver->SyncState(), syncBefore);
  }
}

}  // namespace
