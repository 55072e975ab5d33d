// The design view scrolls a long page as a user scrolls it: with the wheel, with PageDown and
// PageUp, with the arrow keys taking the caret past the view's edge, and with the page's
// scroll bar (its arrows, its track and its thumb), in a standards page and in a quirks page.
// Each way must move the page: its scroll position, its picture (painted afresh, with no part
// and no caret left from before), and where a click lands after it, even once the caret has
// blinked.
#include <gtest/gtest.h>
#include <cairo.h>

#include <cstring>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

std::string ParagraphsPage(bool standards) {
  std::string html = standards ? "<!DOCTYPE html>\n" : "";
  html += "<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>段落の頁</title>\n</head>\n<body>\n";
  for (int i = 0; i < 300; ++i)
    html += "<p id=\"p" + std::to_string(i) + "\">段落 " + std::to_string(i) + " の文章です。</p>\n";
  return html + "</body>\n</html>\n";
}

// One way of scrolling, done on the running editor.
enum class Way { Wheel, PageDown, DownArrowKey, BarArrow, BarTrack, BarThumb };

class EndToEndDesignScroll : public EndToEndSharedPageTest {
 protected:
  IHTMLDocument2* Doc() const { return static_cast<IHTMLDocument2*>(driver->DesignDocument()); }
  int ScrollTop() const {
    CDocHelper helper;
    helper.m_document = Doc();
    int left = 0, top = 0;
    helper.GetScrollPos(left, top);
    return top;
  }
  void ScrollToTop() {
    CDocHelper helper;
    helper.m_document = Doc();
    helper.SetScrollPos(0, 0);
    driver->Pump();
  }
  RECT Client() const {
    RECT client{};
    ::GetClientRect(PageWindow(), &client);
    return client;
  }
  POINT Screen(POINT client) const {
    ::ClientToScreen(PageWindow(), &client);
    return client;
  }
  // The number in the id of the paragraph at a point of the page window, and its box there;
  // -1 for none.
  int ParagraphAt(POINT client, RECT* box = nullptr) const {
    CComPtr<IHTMLElement> hit;
    Doc()->elementFromPoint(client.x, client.y, &hit);
    CComBSTR id;
    if (!hit || FAILED(hit->get_id(&id)) || !id || id[0] != u'p') return -1;
    if (box) CElementPtr(hit.p).GetBoundingClientRect(*box);
    return std::stoi(std::string(id.m_str + 1, id.m_str + SysStringLen(id)));
  }
  // The first paragraph shown whole at the top of the view, and the middle of its text, away
  // from its edges (a press there would choose the element); -1 when none shows.
  int FirstShownParagraph(POINT& onText) const {
    for (int y = 0; y < Client().bottom; ++y) {
      RECT box{};
      const int n = ParagraphAt(POINT{20, y}, &box);
      if (n < 0 || box.top < 0) continue;
      onText = POINT{20, (box.top + box.bottom) / 2};
      return n;
    }
    return -1;
  }
  // The number of the paragraph the caret stands in; -1 when it stands in none.
  int CaretParagraph() const {
    CComPtr<IHTMLDOMRange> range;
    View()->GetSelectionRange(&range);
    CComPtr<IHTMLDOMNode> container;
    if (!range || FAILED(range->get_startContainer(&container)) || !container) return -1;
    for (CComPtr<IHTMLDOMNode> n = container; n;) {
      CComQIPtr<IHTMLElement> element(n.p);
      CComBSTR id;
      if (element && SUCCEEDED(element->get_id(&id)) && id && id[0] == u'p')
        return std::stoi(std::string(id.m_str + 1, id.m_str + SysStringLen(id)));
      CComPtr<IHTMLDOMNode> parent;
      n->get_parentNode(&parent);
      n = parent;
    }
    return -1;
  }
  // Where the caret stands in the page window (the top of its line); false without one.
  bool CaretPoint(POINT& at) const {
    CComPtr<IHTMLDOMRange> range;
    View()->GetSelectionRange(&range);
    CComPtr<IHTMLDOMNode> container;
    LONG offset = 0;
    if (!range || FAILED(range->get_startContainer(&container)) || !container) return false;
    range->get_startOffset(&offset);
    CMarkupPtr pointer;
    pointer.Create(Doc());
    pointer.MoveToDomBoundary(container, offset);
    LONG x = 0, y = 0;
    pointer.GetPixelPos(x, y, nullptr);
    at = POINT{x, y};
    return true;
  }
  // Whether the window shows what a full repaint of the page shows: nothing left behind from
  // before a scroll, no caret twice.
  bool PictureIsCurrent() const {
    cairo_surface_t* shown = CaptureWindow(PageWindow());
    ::InvalidateRect(PageWindow(), nullptr, FALSE);
    cairo_surface_t* fresh = CaptureWindow(PageWindow());
    bool same = shown && fresh;
    if (same) {
      cairo_surface_flush(shown);
      cairo_surface_flush(fresh);
      const int height = cairo_image_surface_get_height(shown);
      const int stride = cairo_image_surface_get_stride(shown);
      same = height == cairo_image_surface_get_height(fresh) && stride == cairo_image_surface_get_stride(fresh) &&
             std::memcmp(cairo_image_surface_get_data(shown), cairo_image_surface_get_data(fresh),
                         static_cast<size_t>(height) * stride) == 0;
    }
    if (shown) cairo_surface_destroy(shown);
    if (fresh) cairo_surface_destroy(fresh);
    return same;
  }
  void Click(POINT client) {
    driver->Advance(1000);  // never a double click with the press before
    const POINT screen = Screen(client);
    InjectMouseMove(screen);
    InjectMouseButton(MouseButton::Left, true, screen);
    driver->Pump();
    InjectMouseButton(MouseButton::Left, false, screen);
    driver->Pump();
  }
  void Key(UINT vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
    driver->Pump();
  }
  // Presses the page window's point, moves the held button by `travel` rows, and lets it go.
  void PressOnPage(POINT client, int travel = 0) {
    driver->Advance(1000);
    const POINT screen = Screen(client);
    InjectMouseMove(screen);
    InjectMouseButton(MouseButton::Left, true, screen);
    driver->Pump();
    if (travel) {
      const POINT to = Screen(POINT{client.x, client.y + travel});
      InjectMouseMove(to);
      driver->Pump();
    }
    InjectMouseButton(MouseButton::Left, false, travel ? Screen(POINT{client.x, client.y + travel}) : screen);
    driver->Pump();
  }
  void Scroll(Way way) {
    const RECT client = Client();
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    const POINT barX{client.right - bar / 2, 0};
    switch (way) {
      case Way::Wheel:
        for (int i = 0; i < 3; ++i) InjectMouseWheel(-120, Screen(POINT{200, 100}));
        driver->Pump();
        break;
      case Way::PageDown:
        Key(VK_NEXT);
        break;
      case Way::DownArrowKey:
        // Enough lines to take the caret past the view's bottom.
        for (int i = 0; i < client.bottom / 10; ++i) Key(VK_DOWN);
        break;
      case Way::BarArrow:
        for (int i = 0; i < 3; ++i) PressOnPage(POINT{barX.x, client.bottom - bar / 2});
        break;
      case Way::BarTrack:
        PressOnPage(POINT{barX.x, client.bottom - bar - 20});
        break;
      case Way::BarThumb:
        PressOnPage(POINT{barX.x, bar + 10}, 60);
        break;
    }
    // The caret blinks and the idle work runs: neither may take the page back.
    driver->Advance(1200, 100);
  }
  void ExpectEveryWayScrolls();
};

struct ScrollCase {
  const char* name;
  Way way;
};

constexpr ScrollCase kScrollCases[] = {
    {"three wheel steps down", Way::Wheel},
    {"PageDown", Way::PageDown},
    {"the down-arrow key past the view's bottom", Way::DownArrowKey},
    {"the scroll bar's down arrow, three presses", Way::BarArrow},
    {"a press on the scroll bar's track below the thumb", Way::BarTrack},
    {"the scroll bar's thumb dragged down", Way::BarThumb},
};

void EndToEndDesignScroll::ExpectEveryWayScrolls() {
  for (const ScrollCase& c : kScrollCases) {
    SCOPED_TRACE(c.name);
    ScrollToTop();
    ASSERT_EQ(ScrollTop(), 0);
    POINT line{};
    const int before = FirstShownParagraph(line);
    ASSERT_GE(before, 0);
    Click(line);
    ASSERT_EQ(CaretParagraph(), before);
    Scroll(c.way);
    const int top = ScrollTop();
    EXPECT_GT(top, 0);
    EXPECT_TRUE(PictureIsCurrent());
    if (c.way == Way::PageDown || c.way == Way::DownArrowKey) {
      // The caret went down with the page and shows in the view.
      POINT caret{};
      ASSERT_TRUE(CaretPoint(caret));
      EXPECT_GT(CaretParagraph(), before);
      EXPECT_GT(caret.y, 0);
      EXPECT_LE(caret.y, Client().bottom);
    }
    // The paragraphs shown moved with the page, and a click lands on what shows.
    const int after = FirstShownParagraph(line);
    EXPECT_GT(after, before);
    Click(line);
    EXPECT_EQ(CaretParagraph(), after);
    EXPECT_EQ(ScrollTop(), top) << "a click inside the view leaves the page where it is";
  }
}

class EndToEndDesignScrollStandards : public EndToEndDesignScroll {
 protected:
  void SetUp() override { OpenPage("qv-design-scroll-standards", ParagraphsPage(true)); }
};

class EndToEndDesignScrollQuirks : public EndToEndDesignScroll {
 protected:
  void SetUp() override { OpenPage("qv-design-scroll-quirks", ParagraphsPage(false)); }
};

TEST_F(EndToEndDesignScrollStandards, EveryWayOfScrollingMovesThePage) { ExpectEveryWayScrolls(); }

TEST_F(EndToEndDesignScrollQuirks, EveryWayOfScrollingMovesThePage) { ExpectEveryWayScrolls(); }

// A page scrolled to its end whose last paragraph's bottom margin collapses through the body:
// caret keys on its last line, which stands in the view, leave the page where it is (it
// jumped back 44 px at each key), and a caret key that leaves the view still brings it back.
class EndToEndDesignScrollAtTheEnd : public EndToEndDesignScroll {
 protected:
  void SetUp() override {
    std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>終わり</title>\n"
                       "</head>\n<body>\n";
    for (int i = 0; i < 80; ++i) html += "<p>段落 " + std::to_string(i) + "</p>\n";
    html += "<p id=\"z\" style=\"margin-bottom:60px\">end</p>\n</body>\n</html>\n";
    OpenPage("qv-design-scroll-end", html);
  }
};

TEST_F(EndToEndDesignScrollAtTheEnd, CaretKeysOnTheLastLineLeaveThePageWhereItIs) {
  CDocHelper helper;
  helper.m_document = Doc();
  helper.SetScrollPos(0, 1000000);
  driver->Pump();
  const int bottom = ScrollTop();
  ASSERT_GT(bottom, 0);
  engine::Node* text = static_cast<engine::Node*>(driver->DesignDocument()->elementById(u"z"))->firstChild();
  CComQIPtr<IDocumentRange> ranges(Doc());
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  range->setStart(text, 2);
  range->setEnd(text, 2);
  View()->SetSelectionRange(range);
  ::SetFocus(PageWindow());
  driver->Pump();
  for (UINT key : {VK_LEFT, VK_RIGHT, VK_LEFT}) {
    InjectKey(key, true);
    InjectKey(key, false);
    driver->Pump();
    EXPECT_EQ(ScrollTop(), bottom) << key;
  }
  // Ctrl+Home takes the caret out of the view: the page follows it to the top.
  InjectKey(VK_CONTROL, true);
  InjectKey(VK_HOME, true);
  InjectKey(VK_HOME, false);
  InjectKey(VK_CONTROL, false);
  driver->Pump();
  EXPECT_EQ(ScrollTop(), 0);
}

}  // namespace
