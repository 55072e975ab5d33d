// The design view's input: typed characters, input-method results, Backspace, Delete, Enter and
// the arrows edit the page at the own selection before the engine sees them; the selected
// element takes the keys meant for it; keys the view maps to commands never reach the engine.
#include <cairo.h>

#include <functional>
#include <vector>

#include "platform/display/WindowCapture.h"
#include "platform/imm/ImeInjection.h"
#include "platform/win/Paint.h"
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

class DesignInput : public DesignViewPage {};

TEST_F(DesignInput, TypedCharactersGoInAtTheCaretInEveryKindOfPlace) {
  struct Case {
    const char* what;
    const char* page;         // body content; the caret is placed with `place`
    int where;                // 0: in #p's first text at `offset`; 1: in #p at child `offset`
    LONG offset;
    const char16_t* typed;
    const char* expected;     // #p's inner HTML afterwards
  } cases[] = {
      {"inside a word", "<p id=p>abc</p>", 0, 1, u"xy", "axybc"},
      {"at the end of the text", "<p id=p>abc</p>", 0, 3, u"d", "abcd"},
      {"between two elements", "<p id=p><b>a</b><i>b</i></p>", 1, 1, u"z", "<b>a</b>z<i>b</i>"},
      {"in an empty paragraph", "<p id=p></p>", 1, 0, u"new", "new"},
      {"markup characters stay text", "<p id=p>a</p>", 0, 1, u"<b>&", "a&lt;b&gt;&amp;"},
      {"a blank between words", "<p id=p>ab</p>", 0, 1, u" ", "a b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.page);
    if (c.where == 0)
      CaretAt(TextOf(u"p"), c.offset);
    else
      CaretAt(Node(u"p"), c.offset);
    Type(c.typed);
    EXPECT_EQ(InnerUtf8(u"p"), c.expected);
  }
}

TEST_F(DesignInput, InputMethodResultsAreInsertedOnceAtTheCaret) {
  Show("<p id=p>ab</p>");
  CaretAt(TextOf(u"p"), 1);
  ASSERT_TRUE(InjectImeComposition(u"にほんご"));
  ASSERT_TRUE(InjectImeResult(u"日本語"));
  PumpPending();
  EXPECT_EQ(InnerUtf8(u"p"), "a日本語b");
  // Typing goes on after the result.
  Type(u"x");
  EXPECT_EQ(InnerUtf8(u"p"), "a日本語xb");
  // A surrogate pair is one character for the caret and for Backspace.
  ASSERT_TRUE(InjectImeResult(u"𠀋"));
  PumpPending();
  Key(VK_BACK);
  EXPECT_EQ(InnerUtf8(u"p"), "a日本語xb");
}

TEST_F(DesignInput, InputMethodResultForAnotherWindowIsLeftToIt) {
  Show("<p id=p>ab</p>");
  CaretAt(TextOf(u"p"), 1);
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"QvDesignInputOther";
    return RegisterClassW(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND other = ::CreateWindowExW(0, u"QvDesignInputOther", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame->m_hWnd,
                                 nullptr, nullptr, nullptr);
  ASSERT_TRUE(other);
  ::SetFocus(other);
  ASSERT_TRUE(InjectImeResult(u"日本"));
  PumpPending();
  EXPECT_EQ(InnerUtf8(u"p"), "ab");
  ::DestroyWindow(other);
}

TEST_F(DesignInput, ControlCharactersAreNeverPutIntoThePage) {
  Show("<p id=p>ab</p>");
  CaretAt(TextOf(u"p"), 1);
  Key(VK_TAB, u'\t');
  Key('A', 0x01);  // what Ctrl+A types
  Key(VK_ESCAPE, 0x1B);
  EXPECT_EQ(InnerUtf8(u"p"), "ab");
}

TEST_F(DesignInput, BackspaceDeleteAndEnterEditAtTheCaret) {
  struct Case {
    const char* what;
    const char* page;
    int where;  // 0: #p's first text; 1: #p's children
    LONG offset;
    UINT key;
    const char* expected;
  } cases[] = {
      {"Backspace inside a word", "<p id=p>abc</p>", 0, 2, VK_BACK, "ac"},
      {"Backspace at the start of a text reaches into the element before", "<p id=p><b>ab</b>cd</p>", 1, 1,
       VK_BACK, "<b>a</b>cd"},
      {"Backspace after a line break removes it", "<p id=p>a<br>b</p>", 1, 2, VK_BACK, "ab"},
      {"Delete inside a word", "<p id=p>abc</p>", 0, 1, VK_DELETE, "ac"},
      {"Delete before an image removes it", "<p id=p>a<img src=x.png>b</p>", 1, 1, VK_DELETE, "ab"},
      {"Backspace at the start of the page does nothing", "<p id=p>ab</p>", 0, 0, VK_BACK, "ab"},
      {"Delete at the end of the page does nothing", "<p id=p>ab</p>", 0, 2, VK_DELETE, "ab"},
      {"Enter inside a word", "<p id=p>ab</p>", 0, 1, VK_RETURN, "a<br>b"},
      {"Enter after a line break keeps the empty line", "<p id=p>a<br>b</p>", 1, 2, VK_RETURN, "a<br>&nbsp;<br>b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.page);
    if (c.where == 0)
      CaretAt(TextOf(u"p"), c.offset);
    else
      CaretAt(Node(u"p"), c.offset);
    Key(c.key, c.key == VK_RETURN ? u'\r' : c.key == VK_BACK ? u'\b' : 0);
    EXPECT_EQ(InnerUtf8(u"p"), c.expected);
  }
}

// Typing keeps the selected text: the characters go in before it and the caret follows them,
// so the next character lands between the typed ones and the selected word. An input method's
// result does the same; only Backspace (or Delete) removes a selection.
TEST_F(DesignInput, TypingGoesInBeforeASelectionThatStaysAndBackspaceDeletesIt) {
  Show("<p id=p>abcdef</p>");
  SelectSpan(TextOf(u"p"), 1, TextOf(u"p"), 3);
  Type(u"X");
  EXPECT_EQ(InnerUtf8(u"p"), "aXbcdef");
  Type(u"Y");
  EXPECT_EQ(InnerUtf8(u"p"), "aXYbcdef") << "the caret stood behind the first character";
  SelectSpan(TextOf(u"p"), 3, TextOf(u"p"), 5);
  ASSERT_TRUE(InjectImeResult(u"日本"));
  PumpPending();
  EXPECT_EQ(InnerUtf8(u"p"), "aXY日本bcdef");
  SelectSpan(TextOf(u"p"), 5, TextOf(u"p"), 7);
  Key(VK_RETURN, u'\r');
  EXPECT_EQ(InnerUtf8(u"p"), "aXY日本<br>bcdef") << "Enter, too, goes in before the selection";
  CComPtr<IHTMLDOMNode> afterBreak;
  Node(u"p")->get_lastChild(&afterBreak);
  SelectSpan(afterBreak, 0, afterBreak, 2);
  Key(VK_BACK);
  EXPECT_EQ(InnerUtf8(u"p"), "aXY日本<br>def");
}

TEST_F(DesignInput, ArrowsStepTheCaretOverEveryPlaceAndBack) {
  Show("<p id=p>ab<b>c</b><br>d日</p>");
  CaretAt(TextOf(u"p"), 0);
  // Five steps right reach the end (a, b, c, the break, d, 日 is the sixth); a seventh does
  // nothing; as many left come back to the start.
  for (int i = 0; i < 7; ++i) Key(VK_RIGHT);
  Type(u"!");
  EXPECT_EQ(InnerUtf8(u"p"), "ab<b>c</b><br>d日!");
  Key(VK_BACK);
  for (int i = 0; i < 8; ++i) Key(VK_LEFT);
  Type(u"^");
  EXPECT_EQ(InnerUtf8(u"p"), "^ab<b>c</b><br>d日");
}

TEST_F(DesignInput, TypingWhileAnElementIsSelectedAppendsToItsText) {
  Show("<div id=d>ab</div><font id=f>cd</font>");
  view->SelectElement(El(u"d"));
  Type(u"x");
  EXPECT_EQ(InnerUtf8(u"d"), "abx");
  EXPECT_EQ(view->GetSelectedElement(nullptr), 0);  // the red frame is gone
  Type(u"y");  // the caret stands after the letter
  EXPECT_EQ(InnerUtf8(u"d"), "abxy");
  // An element whose tag is no HTML5 element name takes nothing.
  view->SelectElement(El(u"f"));
  Type(u"z");
  EXPECT_EQ(InnerUtf8(u"f"), "cd");
  EXPECT_EQ(InnerUtf8(u"d"), "abxy");
}

// Backspace and Delete both take the chosen element itself (never the one beside it) and
// choose its neighbour next, then its parent.
TEST_F(DesignInput, BackspaceOrDeleteOnASelectedElementRemovesItAndSelectsItsNeighbourThenItsParent) {
  for (UINT key : {VK_BACK, VK_DELETE}) {
    SCOPED_TRACE(key == VK_BACK ? "Backspace" : "Delete");
    Show("<div id=box><p id=a>a</p><p id=b>b</p></div>");
    view->SelectElement(El(u"a"));
    Key(key);
    EXPECT_EQ(InnerUtf8(u"box"), "<p id=\"b\">b</p>");
    CComPtr<IHTMLElement> selected;
    ASSERT_EQ(view->GetSelectedElement(&selected), 1);
    EXPECT_TRUE(CElementPtr(selected.p).IsSameObject(El(u"b")));
    selected.Release();
    Key(key);  // no siblings left: the parent is selected
    EXPECT_EQ(InnerUtf8(u"box"), "");
    ASSERT_EQ(view->GetSelectedElement(&selected), 1);
    EXPECT_TRUE(CElementPtr(selected.p).IsSameObject(El(u"box")));
  }
}

TEST_F(DesignInput, BackspaceAndDeleteNeverRemoveTheBody) {
  for (UINT key : {VK_BACK, VK_DELETE}) {
    Show("<p id=p>a</p>");
    CComPtr<IHTMLElement> body;
    Page()->get_body(&body);
    view->SelectElement(body);
    Key(key);
    EXPECT_EQ(InnerUtf8(u"p"), "a");
    body.Release();
    Page()->get_body(&body);
    EXPECT_TRUE(body);
  }
}

TEST_F(DesignInput, KeysMappedToCommandsAndF1NeverReachThePage) {
  Show("<p id=p>ab</p>");
  CaretAt(TextOf(u"p"), 1);
  MSG msg{PageWindow(), WM_KEYDOWN, 'C', 0, 0, {}};
  EXPECT_EQ(view->OnKeyDown(&msg), 0);  // C without Ctrl is a letter
  InjectKey(VK_CONTROL, true);
  PumpPending();  // the key state changes as the loop takes the key
  for (UINT vk : {UINT('C'), UINT('V'), UINT('X'), UINT('Z'), UINT('R')}) {
    msg.wParam = vk;
    EXPECT_EQ(view->OnKeyDown(&msg), 1) << vk;
  }
  InjectKey(VK_CONTROL, false);
  PumpPending();
  msg.wParam = VK_F1;
  EXPECT_EQ(view->OnKeyDown(&msg), 1);
  // Ctrl+C through the loop types nothing.
  CtrlKey('C');
  EXPECT_EQ(InnerUtf8(u"p"), "ab");
  msg.message = WM_KEYUP;
  EXPECT_EQ(view->OnKeyDown(&msg), 0);
}

TEST_F(DesignInput, PanelArrowKeysMoveTheSelectedElement) {
  Show("<div id=box><p id=a>a</p>x<p id=b>b<i id=i>i</i></p></div>");
  view->SelectElement(El(u"a"));
  struct Step {
    UINT key;
    const char16_t* expected;
  } steps[] = {{VK_RIGHT, u"b"}, {VK_DOWN, u"i"}, {VK_UP, u"b"}, {VK_LEFT, u"a"}, {VK_LEFT, u"a"}, {VK_HOME, u"a"}};
  for (const Step& s : steps) {
    ::SendMessageW(view->GetSafeHwnd(), WM_APP + 1000, 52, s.key);
    CComPtr<IHTMLElement> selected;
    ASSERT_EQ(view->GetSelectedElement(&selected), 1);
    EXPECT_TRUE(CElementPtr(selected.p).IsSameObject(El(s.expected))) << s.key;
  }
}

TEST_F(DesignInput, TargetElementIsTheSelectedElementElseTheCaretsElement) {
  Show("<p id=p>ab<b id=b>cd</b></p>");
  CaretAt(TextOf(u"b"), 1);
  CComPtr<IHTMLElement> target;
  view->GetTargetElement(&target);
  ASSERT_TRUE(target);
  EXPECT_TRUE(CElementPtr(target.p).IsSameObject(El(u"b")));
  target.Release();
  view->SelectElement(El(u"p"));
  view->GetTargetElement(&target);
  EXPECT_TRUE(CElementPtr(target.p).IsSameObject(El(u"p")));
}

TEST_F(DesignInput, AClickPlacesTheCaretWhereTypingGoes) {
  Show("<p id=p style='margin:0;font:16px monospace'>abcdef</p>");
  CaretAt(TextOf(u"p"), 6);
  RECT box{};
  ::GetWindowRect(PageWindow(), &box);
  // On the left half of the "a" (the paragraph starts at the body's 8-pixel margin), away
  // from the paragraph's edges, where a press would select the paragraph itself.
  InjectMouseButton(MouseButton::Left, true, POINT{box.left + 11, box.top + 16});
  InjectMouseButton(MouseButton::Left, false, POINT{box.left + 11, box.top + 16});
  PumpPending();
  ::SetFocus(PageWindow());
  Type(u"z");
  EXPECT_EQ(InnerUtf8(u"p"), "zabcdef");
}

}  // namespace

namespace {

TEST_F(DesignInput, UpAndDownMoveTheCaretByALineAtItsPlace) {
  Show("<p id=p style='margin:0;font:16px monospace'>abc<br>def<br>ghi</p>");
  CaretAt(TextOf(u"p"), 1);
  Key(VK_DOWN);
  Type(u"1");
  EXPECT_EQ(InnerUtf8(u"p"), "abc<br>d1ef<br>ghi");
  Key(VK_DOWN);
  Key(VK_UP);
  Key(VK_UP);
  Type(u"2");
  EXPECT_EQ(InnerUtf8(u"p"), "ab2c<br>d1ef<br>ghi");
  Key(VK_UP);  // no line above: the caret stays
  Type(u"3");
  EXPECT_EQ(InnerUtf8(u"p"), "ab23c<br>d1ef<br>ghi");
}

}  // namespace

namespace {

// A window made as a child of the view (as the panels are) keeps its keys and characters.
TEST_F(DesignInput, ChildWindowsOfTheViewKeepTheirKeys) {
  Show("<p id=p>ab</p>");
  CaretAt(TextOf(u"p"), 1);
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"QvDesignInputPanel";
    return RegisterClassW(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND panel = ::CreateWindowExW(0, u"QvDesignInputPanel", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                 view->GetSafeHwnd(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(panel);
  ::SetFocus(panel);
  Type(u"xy");
  Key(VK_BACK, u'\b');
  EXPECT_EQ(InnerUtf8(u"p"), "ab");
  ::DestroyWindow(panel);
}

}  // namespace

namespace {

// With an element selected the arrows walk its visual relatives: line breaks, scripts and
// comments are passed over, BODY is never reached, and without a relative nothing changes.
TEST_F(DesignInput, ArrowsWithASelectedElementWalkItsVisualRelatives) {
  Show("<div id=top><p id=a>a</p><br><script>var x;</script><!--c--><p id=b>b<br><i id=i>i</i></p><p id=e></p></div>");
  struct Step {
    const char* what;
    const char16_t* from;
    UINT key;
    const char16_t* expected;
  } steps[] = {
      {"right passes the break, the script and the comment", u"a", VK_RIGHT, u"b"},
      {"left passes them too", u"b", VK_LEFT, u"a"},
      {"down takes the first visual child, not the break", u"b", VK_DOWN, u"i"},
      {"up takes the parent", u"i", VK_UP, u"b"},
      {"up stops below BODY", u"top", VK_UP, u"top"},
      {"down without a visual child stays", u"e", VK_DOWN, u"e"},
      {"right without a following relative stays", u"e", VK_RIGHT, u"e"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    view->SelectElement(El(s.from));
    Key(s.key);
    CComPtr<IHTMLElement> selected;
    ASSERT_EQ(view->GetSelectedElement(&selected), 1);
    EXPECT_TRUE(CElementPtr(selected.p).IsSameObject(El(s.expected)));
  }
}

}  // namespace

namespace {

// The window's pixels as the display holds them (painting still due is done first).
std::vector<uint32_t> DesignViewInputPixels(HWND window) {
  cairo_surface_t* picture = CaptureWindow(window);
  std::vector<uint32_t> pixels;
  if (!picture) return pixels;
  const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                  y * cairo_image_surface_get_stride(picture));
    for (int x = 0; x < width; ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(picture);
  return pixels;
}

// What an edit moves (the rest of the line, the lines below) shows at its new place at once:
// the window after the edit looks as it does when painted whole.
TEST_F(DesignInput, EveryEditShowsTheTextItMovedAtOnce) {
  const struct {
    const char* what;
    std::function<void()> edit;
  } edits[] = {
      {"typed characters", [this] { Type(u"WWWW"); }},
      {"Backspace", [this] { Key(VK_BACK, u'\b'); }},
      {"Delete", [this] { Key(VK_DELETE); }},
      {"Enter", [this] { Key(VK_RETURN, u'\r'); }},
      {"an input method's result", [] {
         ASSERT_TRUE(InjectImeResult(u"日本語"));
         PumpPending();
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.what);
    Show("<p id=p>abcdef <a href=x.html>a link after the edit</a> and more</p><p>next line</p>");
    CaretAt(TextOf(u"p"), 3);
    DesignViewInputPixels(PageWindow());  // everything painted before the edit
    e.edit();
    const std::vector<uint32_t> shown = DesignViewInputPixels(PageWindow());
    ::InvalidateRect(PageWindow(), nullptr, FALSE);
    const std::vector<uint32_t> whole = DesignViewInputPixels(PageWindow());
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown == whole) << "stale pixels where the edit moved the text";
  }
}

}  // namespace
