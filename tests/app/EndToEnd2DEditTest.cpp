// The 2-D Edit window in the running editor, on a real page: the drag command shows it for the
// selected element and hides it again; each group of the window (size, borders, padding,
// margin, font, keywords, colour, position) writes the element, the source shows every change
// at once with the document marked, each finished action is one undo step, and the saved file
// keeps them. Changing the positioning scheme leaves the element where it was. A mouse drag of
// an absolutely positioned element moves it through the window's drag hook, and the move
// reaches the source as one undo step, with the window open or not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/IViewSync.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/2DEdit.h"
#include "panels/TB_Color.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

const char k2DEditPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>二次元</title>\n"
    "<style>body{font:16px monospace;margin:8px}</style>\n</head>\n<body>\n"
    "<div id=\"outer\" style=\"position:relative;width:600px;height:400px\">\n"
    "<p id=\"lead\" style=\"height:40px;margin:0\">はじめ</p>\n"
    "<div id=\"box\" class=\"note\" style=\"width:200px;height:60px;margin:0\">箱</div>\n"
    "<p id=\"rel\" style=\"position:relative;left:10px;top:5px;margin:0\">相対</p>\n"
    "<div id=\"abs\" style=\"position:absolute;left:300px;top:200px;width:100px;height:50px;margin:10px\">"
    "<span id=\"inner\">絶対</span></div>\n"
    "</div>\n</body>\n</html>\n";

class EndToEnd2DEdit : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-2dedit", k2DEditPage);
    Start();
  }
  void Start() {
    StartOnPage();
    ASSERT_NE(El(u"box"), nullptr);
  }

  RECT PageRect(const char16_t* id) const {
    RECT r{};
    CElementPtr(El(id)).GetPageRect(r);
    return r;
  }
  bool TwoDPositionOn() const {
    CComPtr<IHTMLDocument2> document;
    VARIANT_BOOL state = VARIANT_FALSE;
    if (Frame()->GetDesignDocument(&document) == 0) document->queryCommandState(CComBSTR(u"2D-Position"), &state);
    return state == VARIANT_TRUE;
  }
  int Snapshots() const { return driver->UndoStore().CountSnapshots(); }
  // Selects the element as the design view's keys do, and lets the frame follow.
  void Select(const char16_t* id) {
    View()->SelectElement(El(id));
    Frame()->GetViewSync().OnDesignElementSelected(CElementPtr(El(id)));
    driver->Pump();
  }
  // Opens the window for the element as the user does: select it, then the drag command.
  C2DEdit* OpenFor(const char16_t* id) {
    Select(id);
    driver->Command(command::kDrag2DPositioning);
    driver->Pump();
    C2DEdit* window = Frame()->Get2DEdit();
    return window && window->IsWindowVisible() ? window : nullptr;
  }
  HWND Item(C2DEdit& window, int id) const { return ::GetDlgItem(window.GetSafeHwnd(), id); }
  void Click(C2DEdit& window, int id) {
    ::SendMessageW(Item(window, id), BM_CLICK, 0, 0);
    driver->Pump();
  }
  // Types into an edit of the window as the user does, then leaves it: the action ends.
  void Type(C2DEdit& window, int id, const char16_t* text) {
    HWND edit = Item(window, id);
    ASSERT_NE(edit, nullptr);
    ::SetFocus(edit);
    ::SetWindowTextW(edit, text);
    ::SetFocus(window.GetSafeHwnd());
    driver->Pump();
  }
  void Choose(C2DEdit& window, int id, const char16_t* entry) {
    HWND list = Item(window, id);
    const LRESULT index =
        ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
    ASSERT_NE(index, CB_ERR) << Utf16ToUtf8(entry);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    driver->Pump();
  }
  std::string Text(C2DEdit& window, int id) const {
    CString text;
    window.GetDlgItemText(id, text);
    return text.ToUtf8();
  }
  // Where an element's border box stands in the page window, and the screen point of a point of it.
  RECT ClientRect(const char16_t* id) const {
    RECT r{};
    CElementPtr(El(id)).GetRect(r);
    return r;
  }
  POINT Screen(POINT client) const {
    ::ClientToScreen(PageWindow(), &client);
    return client;
  }
  // The mouse as the user moves it: through the message loop, the views' pre-translation first.
  void Press(POINT client) {
    driver->Advance(1000);  // no double click with an earlier press
    InjectMouseMove(Screen(client));
    InjectMouseButton(MouseButton::Left, true, Screen(client));
    driver->Pump();
  }
  void MoveTo(POINT client) {
    InjectMouseMove(Screen(client));
    driver->Pump();
  }
  void Release(POINT client) {
    InjectMouseButton(MouseButton::Left, false, Screen(client));
    driver->Pump();
  }
};

TEST_F(EndToEnd2DEdit, TheDragCommandShowsTheWindowForTheSelectionAndClosingItEndsDragging) {
  C2DEdit* window = OpenFor(u"box");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(TwoDPositionOn());
  EXPECT_EQ(window->GetTracking(), 1);
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption.ToUtf8(), "div #box .note");
  EXPECT_EQ(Text(*window, C2DEdit::IDC_PARENT_LABEL), "div #outer");
  EXPECT_NE(Text(*window, C2DEdit::IDC_PARENT_GEOMETRY).find(",w:600,h:400"), std::string::npos)
      << Text(*window, C2DEdit::IDC_PARENT_GEOMETRY);
  EXPECT_EQ(Text(*window, C2DEdit::IDC_WIDTH), "200.000");
  EXPECT_EQ(Text(*window, C2DEdit::IDC_HEIGHT), "60.000");
  EXPECT_EQ(Text(*window, C2DEdit::IDC_WIDTH_UNIT), "px");
  // Every control of a property waits for its check box.
  EXPECT_FALSE(::IsWindowEnabled(Item(*window, C2DEdit::IDC_WIDTH)));
  EXPECT_TRUE(::IsWindowEnabled(Item(*window, C2DEdit::IDC_WIDTH_BOX)));
  Picture(window->GetSafeHwnd(), "2d-edit-window.png");

  // The window follows the selection while dragging is on.
  Select(u"rel");
  window->GetWindowText(caption);
  EXPECT_EQ(caption.ToUtf8(), "p #rel");
  EXPECT_EQ(Text(*window, C2DEdit::IDC_X), "10.000");
  EXPECT_EQ(Text(*window, C2DEdit::IDC_Y), "5.000");

  // A second press turns dragging off and hides the window; closing it does the same.
  driver->Command(command::kDrag2DPositioning);
  driver->Pump();
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_FALSE(TwoDPositionOn());
  ASSERT_NE(OpenFor(u"box"), nullptr);
  window->SendMessage(WM_COMMAND, IDCANCEL, 0);
  driver->Pump();
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_FALSE(TwoDPositionOn());
  EXPECT_EQ(window->GetTracking(), 0);
}

TEST_F(EndToEnd2DEdit, EachGroupWritesThePageAndTheSourceOneUndoStepEachAndTheSavedFileKeepsThem) {
  C2DEdit* window = OpenFor(u"box");
  ASSERT_NE(window, nullptr);
  Frame()->ClearModified();
  struct Step {
    const char* what;
    std::function<void(C2DEdit&)> act;
    const char16_t* property;
    const char* written;
    int steps;  // undo steps: a check box that writes nothing records none
  };
  const Step steps[] = {
      {"width", [this](C2DEdit& w) { Click(w, 1065), Type(w, 1019, u"250"); }, u"width", "250px", 1},
      {"border", [this](C2DEdit& w) { Click(w, 1113), Type(w, 1043, u"3"); }, u"border-top-width", "3px", 2},
      {"padding", [this](C2DEdit& w) { Click(w, 1108), Type(w, 1033, u"12"); }, u"padding-left", "12px", 1},
      {"margin", [this](C2DEdit& w) { Click(w, 1105), Type(w, 1022, u"8"); }, u"margin-top", "8px", 1},
      {"font size", [this](C2DEdit& w) { Click(w, 1122), Type(w, 1068, u"20"); }, u"font-size", "20px", 1},
      {"font weight", [this](C2DEdit& w) { Click(w, 1123), Choose(w, 1075, u"bold"); }, u"font-weight", "bold", 1},
      {"text align", [this](C2DEdit& w) { Click(w, 1128), Choose(w, 1100, u"center"); }, u"text-align", "center", 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = Snapshots();
    step.act(*window);
    EXPECT_EQ(Inline(u"box", step.property), step.written);
    EXPECT_TRUE(Declares(SourceStartTag("box"), Utf16ToUtf8(step.property), step.written)) << SourceStartTag("box");
    EXPECT_EQ(Snapshots(), before + step.steps);
  }
  // Switching the top border on gave it a style, so that its width shows.
  EXPECT_EQ(Inline(u"box", u"border-top-style"), "solid");
  EXPECT_EQ(Frame()->IsModified(), 1);
  EXPECT_EQ(driver->SyncState(), 0);

  // The font colour from the colour panel its check box opens.
  Click(*window, 1119);
  CTB_Color& colours = window->GetColorPanel();
  ASSERT_TRUE(colours.IsWindowVisible());
  colours.SetColor(RGB(0, 0, 255), u"blue");
  colours.ReportColor();
  driver->Pump();
  EXPECT_EQ(Inline(u"box", u"color"), "blue");
  EXPECT_EQ(Text(*window, 1090), "blue");
  EXPECT_FALSE(colours.IsWindowVisible());
  EXPECT_NE(SourceStartTag("box").find("color: blue"), std::string::npos) << SourceStartTag("box");

  // One undo takes back the last action alone.
  Frame()->OnEditUndo();
  driver->Pump();
  EXPECT_EQ(SourceStartTag("box").find("color: blue"), std::string::npos) << SourceStartTag("box");
  EXPECT_NE(SourceStartTag("box").find("text-align: center"), std::string::npos) << SourceStartTag("box");
  Frame()->OnEditRedo();
  driver->Pump();

  ASSERT_TRUE(driver->Save());
  Stop();
  Start();
  for (const Step& step : steps) EXPECT_EQ(Inline(u"box", step.property), step.written) << step.what;
  EXPECT_EQ(Inline(u"box", u"color"), "blue");
}

TEST_F(EndToEnd2DEdit, ChangingTheSchemeKeepsTheElementInPlaceAndTheUpdateButtonWritesThePosition) {
  // "rel" stands 10px right of and 5px below its place in the flow, (0, 100) in its parent.
  C2DEdit* window = OpenFor(u"rel");
  ASSERT_NE(window, nullptr);
  Click(*window, C2DEdit::IDC_POSITION);
  struct Move {
    const char16_t* scheme;
    const char* left;  // the inline left and top afterwards; empty: none
    const char* top;
  };
  const Move moves[] = {
      {u"absolute", "10px", "105px"}, {u"relative", "10px", "5px"}, {u"static", "", ""}, {u"absolute", "0px", "100px"}};
  for (const Move& move : moves) {
    SCOPED_TRACE(Utf16ToUtf8(move.scheme));
    const int before = Snapshots();
    const RECT still = PageRect(u"rel");
    Choose(*window, C2DEdit::IDC_SCHEME, move.scheme);
    const std::string scheme = Utf16ToUtf8(move.scheme);
    EXPECT_EQ(Inline(u"rel", u"position"), scheme);
    EXPECT_EQ(Inline(u"rel", u"left"), move.left);
    EXPECT_EQ(Inline(u"rel", u"top"), move.top);
    // Only "static" gives up the place: it is the one without left and top.
    if (scheme != "static") {
      const RECT now = PageRect(u"rel");
      EXPECT_EQ(now.left, still.left);
      EXPECT_EQ(now.top, still.top);
    }
    EXPECT_TRUE(Declares(SourceStartTag("rel"), "position", scheme)) << SourceStartTag("rel");
    EXPECT_EQ(Snapshots(), before + 1);
  }
  EXPECT_EQ(Text(*window, C2DEdit::IDC_X), "0.000");
  EXPECT_EQ(Text(*window, C2DEdit::IDC_Y), "100.000");

  // New X and Y in the edits and the update button: the element moves.
  Type(*window, C2DEdit::IDC_X, u"30");
  Type(*window, C2DEdit::IDC_Y, u"70.500");
  Click(*window, C2DEdit::IDC_UPDATE);
  EXPECT_EQ(Inline(u"rel", u"left"), "30px");
  EXPECT_EQ(Inline(u"rel", u"top"), "70.5px");
  EXPECT_EQ(PageRect(u"rel").left, PageRect(u"outer").left + 30);
  EXPECT_NE(SourceStartTag("rel").find("top: 70.5px"), std::string::npos) << SourceStartTag("rel");
  EXPECT_EQ(Frame()->IsModified(), 1);
}

TEST_F(EndToEnd2DEdit, ADragOfAPositionedElementMovesItThroughTheWindowAndReachesTheSourceAsOneUndoStep) {
  C2DEdit* window = OpenFor(u"box");
  ASSERT_NE(window, nullptr);
  EXPECT_NE(View()->m_2DEditCookie, 0) << "the first element after the window opened carries the behaviour";
  // Out of the way of the page, so that the mouse reaches the element.
  window->SetWindowPos(nullptr, ::GetSystemMetrics(SM_CXSCREEN) - 40, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Frame()->ClearModified();
  const int snapshots = Snapshots();
  const RECT start = ClientRect(u"abs");
  const std::string sourceBefore = SourceStartTag("abs");
  ASSERT_NE(sourceBefore.find("left:300px"), std::string::npos) << sourceBefore;

  // A press on the text inside the element: its positioned container is what moves.
  const RECT inner = ClientRect(u"inner");
  const POINT from{inner.left + 2, inner.top + 2};
  ASSERT_EQ(::WindowFromPoint(Screen(from)), PageWindow());
  Press(from);
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption.ToUtf8(), "div #abs") << "the press selected the element and the window followed";
  EXPECT_NE(View()->m_2DEditCookie, 0) << "the element carries the behaviour its drags reach the window through";

  // Each step of the drag goes through the window: the fields show where it puts the element,
  // and the element ends where the hook's rectangle says, its margin outside the border box.
  struct Step {
    POINT by;
    const char* x;
    const char* y;
  };
  const Step steps[] = {{{6, 6}, "306.000", "206.000"}, {{37, 23}, "337.000", "223.000"}, {{-20, 41}, "280.000", "241.000"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.x);
    MoveTo(POINT{from.x + step.by.x, from.y + step.by.y});
    EXPECT_EQ(Text(*window, C2DEdit::IDC_X), step.x);
    EXPECT_EQ(Text(*window, C2DEdit::IDC_Y), step.y);
    const RECT now = ClientRect(u"abs");
    EXPECT_EQ(now.left, start.left + step.by.x);
    EXPECT_EQ(now.top, start.top + step.by.y);
    EXPECT_EQ(now.right - now.left, start.right - start.left);
  }
  EXPECT_EQ(Frame()->IsModified(), 0) << "nothing is recorded before the drag ends";
  Release(POINT{from.x - 20, from.y + 41});
  Picture(Frame()->GetSafeHwnd(), "2d-edit-drag.png");

  EXPECT_EQ(Inline(u"abs", u"left"), "280px");
  EXPECT_EQ(Inline(u"abs", u"top"), "241px");
  EXPECT_EQ(Text(*window, C2DEdit::IDC_X), "280.000");
  EXPECT_EQ(Text(*window, C2DEdit::IDC_Y), "241.000");
  const std::string moved = SourceStartTag("abs");
  EXPECT_TRUE(Declares(moved, "left", "280px")) << moved;
  EXPECT_TRUE(Declares(moved, "top", "241px")) << moved;
  EXPECT_EQ(Frame()->IsModified(), 1);
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_EQ(Snapshots(), snapshots + 1) << "the whole drag is one undo step";

  // A press and release without a move records nothing.
  Press(POINT{from.x - 20, from.y + 41});
  Release(POINT{from.x - 20, from.y + 41});
  EXPECT_EQ(Snapshots(), snapshots + 1);

  Frame()->OnEditUndo();
  driver->Pump();
  EXPECT_EQ(SourceStartTag("abs"), sourceBefore);
  // The page takes the restored source with the full update the undo leaves to the user.
  EXPECT_EQ(driver->SyncState(), 3);
  Frame()->OnUpdateAllSourceToDesign();
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(Inline(u"abs", u"left"), "300px");
  const RECT back = ClientRect(u"abs");
  EXPECT_EQ(back.left, start.left);
  EXPECT_EQ(back.top, start.top);
}

TEST_F(EndToEnd2DEdit, WithTheWindowClosedTheEnginesDragOfAPositionedElementStillReachesTheSource) {
  C2DEdit* window = OpenFor(u"box");
  ASSERT_NE(window, nullptr);
  window->SendMessage(WM_COMMAND, IDCANCEL, 0);
  driver->Pump();
  ASSERT_FALSE(window->IsWindowVisible());
  EXPECT_EQ(View()->m_2DEditCookie, 0) << "closing the window took the behaviour off";
  // Dragging turned on for the page without the window.
  CComPtr<IHTMLDocument2> document;
  ASSERT_EQ(Frame()->GetDesignDocument(&document), 0);
  VARIANT_BOOL done = VARIANT_FALSE;
  document->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, CComVariant(true), &done);
  Frame()->ClearModified();
  const int snapshots = Snapshots();

  const RECT start = ClientRect(u"abs");
  const POINT from{start.left + 5, start.top + 5};
  ASSERT_EQ(::WindowFromPoint(Screen(from)), PageWindow());
  Press(from);
  MoveTo(POINT{from.x + 10, from.y + 10});
  MoveTo(POINT{from.x + 50, from.y - 30});
  Release(POINT{from.x + 50, from.y - 30});

  EXPECT_EQ(ClientRect(u"abs").left, start.left + 50);
  EXPECT_EQ(Inline(u"abs", u"left"), "350px");
  EXPECT_EQ(Inline(u"abs", u"top"), "170px");
  const std::string moved = SourceStartTag("abs");
  EXPECT_TRUE(Declares(moved, "left", "350px")) << moved;
  EXPECT_TRUE(Declares(moved, "top", "170px")) << moved;
  EXPECT_EQ(Frame()->IsModified(), 1);
  EXPECT_EQ(Snapshots(), snapshots + 1);
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_EQ(window->GetTracking(), 0);

  // Opened again for the element it showed before, the window puts the behaviour back on it.
  document->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, CComVariant(false), &done);
  ASSERT_NE(OpenFor(u"box"), nullptr);
  EXPECT_NE(View()->m_2DEditCookie, 0);
}

}  // namespace
