// The mouse in the running editor's design view, as a user works with it: an element chosen by
// its edge, text selected by dragging across elements and extended with Shift, the selection
// shown in green and carried to the source, the selection dragged to another place (the drop
// caret following the pointer, the text moving in the page and, after the update, in the
// source), the page scrolled while a selection drag leaves the view, and the wheel.
#include <gtest/gtest.h>
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "foundation/AppNotify.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/design/DropCaretTarget.h"

namespace {

namespace fs = std::filesystem;

std::string DesignSelectionPageHtml() {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>選択の見本</title>\n"
      "<style>body{font:16px monospace} p{margin:6px 24px}</style>\n</head>\n<body>\n"
      "<h1 id=\"h\">見出しの行</h1>\n<p id=\"a\">alpha beta gamma</p>\n<p id=\"b\">delta epsilon</p>\n"
      "<p id=\"c\">zeta eta theta</p>\n";
  for (int i = 0; i < 60; ++i) html += "<p>filler line " + std::to_string(i) + "</p>\n";
  return html + "</body>\n</html>\n";
}

uint32_t Pixel(cairo_surface_t* surface, int x, int y) {
  auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                y * cairo_image_surface_get_stride(surface));
  return row[x] & 0xFFFFFF;
}

// Pixels of the colour in the rows [top, bottom) of a picture.
int Count(cairo_surface_t* surface, uint32_t colour, int top, int bottom) {
  cairo_surface_flush(surface);
  int n = 0;
  const int width = cairo_image_surface_get_width(surface);
  bottom = std::min(bottom, cairo_image_surface_get_height(surface));
  for (int y = std::max(top, 0); y < bottom; ++y)
    for (int x = 0; x < width; ++x)
      if (Pixel(surface, x, y) == colour) ++n;
  return n;
}

constexpr uint32_t kGreen = 0x008000, kYellow = 0xFFFF00, kRed = 0xFF0000;

class EndToEndDesignSelection : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-design-selection-e2e", DesignSelectionPageHtml()); }

  CProcessSelectDrag& Controller() const { return *View()->GetSelectDrag(); }
  engine::Document* Doc() const { return driver->DesignDocument(); }
  IHTMLElement* El(const char16_t* id) const { return Doc()->elementById(id); }
  IHTMLDOMNode* TextOf(const char16_t* id) const {
    return static_cast<engine::Node*>(Doc()->elementById(id))->firstChild();
  }
  std::string Inner(const char16_t* id) const {
    CComBSTR html;
    El(id)->get_innerHTML(&html);
    return Utf16ToUtf8(std::u16string(html ? html : u"", SysStringLen(html)));
  }
  // The source view's selected text.
  std::u16string SourceSelection() const {
    LONG start = 0, end = 0;
    driver->SourceEdit()->GetSel(start, end);
    return std::u16string(driver->SourceText().str()).substr(start, end - start);
  }
  int ScrollTop() const {
    CDocHelper helper;
    helper.m_document = static_cast<IHTMLDocument2*>(Doc());
    int left = 0, top = 0;
    helper.GetScrollPos(left, top);
    return top;
  }

  // A point just right of a text boundary, halfway up its line, on the screen.
  POINT At(IHTMLDOMNode* text, LONG offset) const {
    CMarkupPtr pointer;
    pointer.Create(static_cast<IHTMLDocument2*>(Doc()));
    pointer.MoveToDomBoundary(text, offset);
    LONG x = 0, y = 0;
    pointer.GetPixelPos(x, y, nullptr);
    return Screen(POINT{x + 2, y - 5});
  }
  POINT Screen(POINT client) const {
    ::ClientToScreen(PageWindow(), &client);
    return client;
  }
  RECT Box(const char16_t* id) const {
    RECT box{};
    CElementPtr(El(id)).GetBoundingClientRect(box);
    return box;
  }
  // Rows of an element's box in the page window.
  std::pair<int, int> Rows(const char16_t* id) const {
    const RECT box = Box(id);
    return {box.top, box.bottom};
  }

  void Press(POINT at, bool shift = false) {
    driver->Advance(1000);  // never a double click with the press before
    if (shift) InjectKey(VK_SHIFT, true);
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    driver->Pump();
  }
  void MoveTo(POINT at) {
    InjectMouseMove(at);
    driver->Pump();
  }
  void Release(POINT at) {
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
    InjectKey(VK_SHIFT, false);
    driver->Pump();
  }
  // Inside a drag the messages are the drag loop's: nothing is pumped then.
  cairo_surface_t* Picture(const char* file, bool pump = true) {
    if (pump) driver->Pump();
    cairo_surface_t* surface = CaptureWindow(PageWindow());
    if (surface && file) cairo_surface_write_to_png(surface, file);
    return surface;
  }
};

TEST_F(EndToEndDesignSelection, AnElementChosenByItsEdgeIsFramedAndSelectedInTheSource) {
  const RECT h = Box(u"h");
  Press(Screen(POINT{h.right - 1, (h.top + h.bottom) / 2}));
  Release(Screen(POINT{h.right - 1, (h.top + h.bottom) / 2}));
  CElementPtr chosen;
  driver->Frame()->GetElementOrCaretElement(chosen);
  ASSERT_FALSE(chosen.IsEmpty());
  EXPECT_EQ(chosen.GetId(), u"h");
  EXPECT_EQ(SourceSelection().rfind(u"<h1", 0), 0u) << Utf16ToUtf8(SourceSelection());
  cairo_surface_t* picture = Picture("e2e-element-selected.png");
  ASSERT_TRUE(picture);
  EXPECT_GT(Count(picture, kRed, h.top - 2, h.bottom + 2), 40) << "the red frame";
  cairo_surface_destroy(picture);
}

TEST_F(EndToEndDesignSelection, TextDraggedAcrossElementsShowsGreenReachesTheSourceAndShiftExtendsIt) {
  Press(At(TextOf(u"a"), 6));  // before "beta"
  MoveTo(At(TextOf(u"b"), 5));  // after "delta"
  Release(At(TextOf(u"b"), 5));
  CString selected;
  Controller().sel.range.ToString(selected);
  EXPECT_NE(selected.Find(u"beta gamma"), -1) << Utf16ToUtf8(selected.str());
  EXPECT_NE(selected.Find(u"delta"), -1);
  EXPECT_EQ(selected.Find(u"epsilon"), -1);

  cairo_surface_t* picture = Picture("e2e-text-selected.png");
  ASSERT_TRUE(picture);
  const auto [aTop, aBottom] = Rows(u"a");
  const auto [bTop, bBottom] = Rows(u"b");
  const auto [cTop, cBottom] = Rows(u"c");
  EXPECT_GT(Count(picture, kGreen, aTop, aBottom), 100) << "beta gamma highlighted";
  EXPECT_GT(Count(picture, kGreen, bTop, bBottom), 50) << "delta highlighted";
  EXPECT_EQ(Count(picture, kGreen, cTop, cBottom), 0);
  cairo_surface_destroy(picture);

  // The source selection follows: it runs from "beta" to "delta" in the source text.
  const std::u16string source = SourceSelection();
  EXPECT_EQ(source.rfind(u"beta gamma", 0), 0u) << Utf16ToUtf8(source);
  EXPECT_NE(source.find(u"delta"), std::u16string::npos);

  // Shift+click further on: the anchor stays, the end moves past "epsilon".
  Press(At(TextOf(u"b"), 13), true);
  Release(At(TextOf(u"b"), 13));
  Controller().sel.range.ToString(selected);
  EXPECT_NE(selected.Find(u"beta gamma"), -1);
  EXPECT_NE(selected.Find(u"delta epsilon"), -1) << Utf16ToUtf8(selected.str());
  EXPECT_EQ(Controller().sel.IsStartActive(), 0);
}

TEST_F(EndToEndDesignSelection, ASelectionDraggedElsewhereMovesInThePageAndThenInTheSource) {
  CComPtr<designtest::DropCaretTarget> target(new designtest::DropCaretTarget(View(), PageWindow()));
  ASSERT_EQ(::RegisterDragDrop(PageWindow(), target), S_OK);
  int yellow = -1;
  target->onOver = [&] {
    if (cairo_surface_t* picture = Picture("e2e-drop-caret.png", false)) {
      const auto [cTop, cBottom] = Rows(u"c");
      yellow = Count(picture, kYellow, cTop, cBottom);
      cairo_surface_destroy(picture);
    }
  };
  // "beta " selected by dragging, then dragged behind "zeta ".
  Press(At(TextOf(u"a"), 6));
  MoveTo(At(TextOf(u"a"), 11));
  Release(At(TextOf(u"a"), 11));
  const POINT grip = At(TextOf(u"a"), 8);
  Press(grip);
  ASSERT_EQ(Controller().dragPending, 1);
  InjectMouseMove(POINT{grip.x + 5, grip.y});
  const POINT to = At(TextOf(u"c"), 5);
  InjectMouseMove(to);
  InjectMouseButton(MouseButton::Left, false, to);
  driver->Pump();
  ::RevokeDragDrop(PageWindow());
  EXPECT_GT(yellow, 10) << "the drop caret showed in the target paragraph";
  ASSERT_FALSE(target->caretOffsets.empty());
  EXPECT_EQ(target->caretOffsets.back(), 5);
  EXPECT_EQ(Inner(u"a"), "alpha gamma");
  EXPECT_EQ(Inner(u"c"), "zeta beta eta theta");

  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  const std::u16string source = driver->SourceText().str();
  // The source view breaks lines around its tags as it likes: the texts are looked for alone.
  const size_t a = source.find(u"alpha gamma");
  ASSERT_NE(a, std::u16string::npos) << Utf16ToUtf8(source);
  EXPECT_LT(source.rfind(u"<p id=\"a\">", a), a);
  const size_t c = source.find(u"zeta beta eta theta");
  ASSERT_NE(c, std::u16string::npos);
  EXPECT_LT(source.rfind(u"<p id=\"c\">", c), c);
  EXPECT_EQ(source.find(u"beta"), c + 5) << "the moved word is nowhere else";
}

TEST_F(EndToEndDesignSelection, ASelectionDragBelowTheViewScrollsOnTheClockAndTheWheelScrollsBack) {
  ASSERT_EQ(ScrollTop(), 0);
  Press(At(TextOf(u"a"), 2));
  RECT client{};
  ::GetClientRect(View()->GetSafeHwnd(), &client);
  POINT below{100, client.bottom + 50};
  ::ClientToScreen(View()->GetSafeHwnd(), &below);
  MoveTo(below);
  driver->Advance(50, 50);
  const int first = ScrollTop();
  EXPECT_GT(first, 0);
  driver->Advance(150, 50);
  EXPECT_EQ(ScrollTop(), first + 3 * 32) << "32 pixels every 50 ms, 50 pixels below the view";
  Release(below);
  const int stopped = ScrollTop();
  driver->Advance(500);
  EXPECT_EQ(ScrollTop(), stopped);
  CString selected;
  Controller().sel.range.ToString(selected);
  EXPECT_NE(selected.Find(u"pha beta gamma"), -1) << "the selection reached down the page";

  const POINT over = Screen(POINT{200, 100});
  InjectMouseWheel(120, over);
  driver->Pump();
  EXPECT_EQ(ScrollTop(), stopped - 20);
  InjectMouseWheel(-360, over);
  driver->Pump();
  EXPECT_EQ(ScrollTop(), stopped);
}

TEST_F(EndToEndDesignSelection, TheFramesServicesReadTheSelectionOfTheActiveView) {
  CMainFrame& frame = *driver->Frame();
  frame.ActivateDesignPane();
  driver->Pump();
  // A selection over "beta": the element at its start is the paragraph.
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Doc()));
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  range->setStart(TextOf(u"a"), 6);
  range->setEnd(TextOf(u"a"), 10);
  View()->SetSelectionRange(range, 0);
  CElementPtr element;
  frame.GetSelectedElement(element);
  EXPECT_EQ(element.GetId(), u"a");
  frame.GetElementOrCaretElement(element);
  EXPECT_EQ(element.GetId(), u"a");
  CMarkupPtr start, end;
  frame.SelectDesignRange(start, end);
  ASSERT_FALSE(start.IsEmpty());
  ASSERT_FALSE(end.IsEmpty());
  DRange between;
  between.CreateForPointer(start);
  between.FromMarkupPointers(start, end);
  CString text;
  between.ToString(text);
  EXPECT_EQ(text, CString(u"beta"));

  // A caret has no element at its start; the element chosen whole comes first.
  range->collapse(VARIANT_TRUE);
  View()->SetSelectionRange(range, 0);
  frame.GetSelectedElement(element);
  EXPECT_TRUE(element.IsEmpty());
  View()->SelectElement(El(u"c"));
  frame.GetElementOrCaretElement(element);
  EXPECT_EQ(element.GetId(), u"c");

  // With the source view active, the element at the source caret.
  frame.ActivateSourcePane();
  driver->Pump();
  const std::u16string source = driver->SourceText().str();
  const LONG delta = static_cast<LONG>(source.find(u"delta"));
  driver->SourceEdit()->SetSel(delta + 1, delta + 1);
  frame.GetSelectedElement(element);
  EXPECT_EQ(element.GetId(), u"b");
  driver->SourceEdit()->SetSel(0, 0);  // in front of the html element: no node
  frame.GetSelectedElement(element);
  EXPECT_TRUE(element.IsEmpty());
}

TEST_F(EndToEndDesignSelection, ASelectionMadeInTheSourceBecomesTheDesignSelection) {
  CMainFrame& frame = *driver->Frame();
  frame.ActivateSourcePane();
  const std::u16string source = driver->SourceText().str();
  const LONG epsilon = static_cast<LONG>(source.find(u"epsilon"));
  ASSERT_GT(epsilon, 0);
  driver->SourceEdit()->SetSel(epsilon + 1, epsilon + 4);  // "psi"
  // What the source control posts to its pane once it has moved its caret.
  ::PostMessageW(::GetParent(driver->SourceEdit()->GetSafeHwnd()), WM_APP_NOTIFY, 66, 0);
  driver->Pump();
  CString selected;
  Controller().sel.range.ToString(selected);
  EXPECT_EQ(selected, CString(u"psi"));
  // Inside a start tag: the element itself is chosen.
  const LONG tag = static_cast<LONG>(source.find(u"<p id=\"c\">"));
  driver->SourceEdit()->SetSel(tag + 2, tag + 2);
  ::PostMessageW(::GetParent(driver->SourceEdit()->GetSafeHwnd()), WM_APP_NOTIFY, 66, 0);
  driver->Pump();
  CComPtr<IHTMLElement> chosen;
  ASSERT_EQ(View()->GetSelectedElement(&chosen), 1);
  EXPECT_EQ(CElementPtr(chosen.p).GetId(), u"c");
  LONG a = 0, b = 0;
  driver->SourceEdit()->GetSel(a, b);
  EXPECT_EQ(a, tag + 2) << "the source caret stays where the user put it";
}

}  // namespace

// A caret or a stretch of text set as the selection (by a search, a command, a restored
// selection) ends the choice of an element, as a click or a drag in text does: the next command
// acts at the range, not on the element chosen before.
TEST_F(EndToEndDesignSelection, ARangeSetAsTheSelectionEndsTheChoiceOfAnElement) {
  CMainFrame& frame = *driver->Frame();
  frame.ActivateDesignPane();
  driver->Pump();
  CDesignView* view = View();
  const struct {
    const char* how;
    int end;  // the range's end in "alpha beta gamma", from 6
    void (*set)(CDesignView&, IHTMLDOMRange*);
  } cases[] = {
      {"a caret", 6, [](CDesignView& v, IHTMLDOMRange* r) { v.SetSelectionRange(r); }},
      {"a word", 10, [](CDesignView& v, IHTMLDOMRange* r) { v.SetSelectionRange(r); }},
      {"a word, told to the source", 10, [](CDesignView& v, IHTMLDOMRange* r) { v.SetSelectionRangeNotify(r); }},
      {"a caret, through the views' interface", 6,
       [](CDesignView& v, IHTMLDOMRange* r) { static_cast<IMainDesignView&>(v).SetSelectionRange(r, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    view->SelectElement(El(u"c"));
    ASSERT_TRUE(view->GetSelectedElement(nullptr));
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Doc()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(TextOf(u"a"), 6);
    range->setEnd(TextOf(u"a"), c.end);
    c.set(*view, range);
    driver->Pump();
    EXPECT_FALSE(view->GetSelectedElement(nullptr));
    CElementPtr element;
    frame.GetElementOrCaretElement(element);
    EXPECT_EQ(element.GetId(), u"a");
  }
}
