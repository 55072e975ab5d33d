// The quick-style panel over the billboards of a design view: where it opens and which side its
// band takes, its buttons and tips, the styles it sets on the billboard's element (and only on
// it), copying, cutting, overwriting and inserting, selecting, the ways it hides, dragging it
// by the band with the label following, resizing it by a border, and its painted face.
#include <cairo.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AppNotify.h"
#include "foundation/DataObj.h"
#include "foundation/DataObjReader.h"
#include "panels/BT_InsHtml.h"
#include "panels/BillWnd.h"
#include "panels/TB_Color.h"
#include "design/EditBehave.h"
#include "design/ProcessSelectDrag.h"
#include "panels/TB_Slider.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Resource.h"
#include "resources/Resources.h"
#include "tests/app/ClipboardHeldElsewhere.h"
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

// Nested elements: a box of three paragraphs near the top left and a box with an only child
// near the bottom right.
const char* kPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title>"
    "<style>body{margin:0;font:16px monospace} p{margin:0;height:24px}</style></head><body>"
    "<div id=outer style=\"position:absolute;left:60px;top:90px;width:200px\">"
    "<p id=first>first</p><p id=target>target</p><p id=last>last</p></div>"
    "<div id=lone style=\"position:absolute;left:380px;top:330px;width:150px\"><p id=only>only</p></div>"
    "</body></html>";

// A style panel stand-in that offers a fixed value, as the real panels offer the user's choice.
class CValuePanel : public CTB_Base {
 public:
  explicit CValuePanel(const char16_t* value) : CTB_Base(0, nullptr), m_value(value) {}
  CString& GetParameter(CString& out) override {
    out = m_value;
    return out;
  }

 private:
  CString m_value;
};

class BillWndTest : public DesignViewPage {
 protected:
  void SetUp() override {
    RegisterResources();
    DesignViewPage::SetUp();
    Show(kPage);
  }
  void TearDown() override {
    DesignViewPage::TearDown();
    // The other tests of this program see their views without the panel, as they were written.
    AfxClearResources();
  }

  CBillWnd& Panel() const { return *dynamic_cast<CBillWnd*>(view->GetBillWnd()); }
  CEditBehave& Behave() const { return *view->GetSelectDrag()->GetEditBehave(); }
  CBillboards& Boards() const { return Behave().GetBillboards(); }

  void Select(const char16_t* id) {
    view->SelectElement(El(id));
    PumpPending();  // the painter builds and places the billboards
  }
  int BoardOf(const char16_t* id) const {
    for (int i = 0; i < Boards().GetSize(); ++i)
      if (CElementPtr(El(id)).IsSameObject(Boards().GetAt(i).m_element)) return i;
    return -1;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // The mouse resting on the billboard of the element.
  void Open(const char16_t* id) {
    const int i = BoardOf(id);
    ASSERT_GE(i, 0) << Utf16ToUtf8(id);
    ASSERT_EQ(Behave().ShowBillboardPanel(Centre(Boards().GetAt(i).m_hitRect)), i);
    PumpPending();
    ASSERT_TRUE(Panel().IsWindowVisible());
  }
  void Press(int id) {
    Panel().SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    PumpPending();
  }
  RECT ScreenRectOfBoard(int i) const {
    RECT r = Boards().GetAt(i).m_hitRect;
    ::ClientToScreen(PageWindow(), reinterpret_cast<POINT*>(&r.left));
    ::ClientToScreen(PageWindow(), reinterpret_cast<POINT*>(&r.right));
    return r;
  }
  RECT PanelRect() const {
    RECT r{};
    Panel().GetWindowRect(&r);
    return r;
  }
  std::string Style(const char16_t* id, const char16_t* property) const {
    CString value;
    CElementPtr(El(id)).GetInlineStyleValue(property, value);
    return Utf16ToUtf8(value.str());
  }
  std::string SelectedId() const {
    CComPtr<IHTMLElement> selected;
    view->GetSelectedElement(&selected);
    return selected ? Utf16ToUtf8(CElementPtr(selected.p).GetId().str()) : "";
  }
  static std::string ClipboardFragment() {
    CDataObjReader reader;
    CString fragment;
    if (!reader.AttachClipboard() || !reader.HasHtmlFormat() || !reader.GetHtmlFormatFragment(fragment)) return "";
    return Utf16ToUtf8(fragment.str());
  }
  static void OfferHtml(const char16_t* html) {
    CComPtr<CDataObj> data(new CDataObj);
    data->SetFromDesignSelection(u"", html, u"", u"");
    data->CopyToClipboard();
  }
  // A value panel registered in the panel's own registry for the command.
  void GiveValuePanel(int commandId, const char16_t* value) {
    CAssists& assists = *Panel().GetAssists();
    assists.SetSize(assists.GetSize() + 1);
    assists.ElementAt(assists.GetSize() - 1) = CToolBarAssist(static_cast<UINT>(commandId), new CValuePanel(value));
  }
  // A forwarded mouse message as the application delivers it: its point on the screen.
  static MSG Forwarded(UINT message, POINT screen) {
    MSG msg{};
    msg.message = message;
    msg.pt = screen;
    return msg;
  }
  // A mouse message to the panel at a screen point.
  void Mouse(UINT message, POINT screen) {
    Panel().ScreenToClient(&screen);
    Panel().SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
  }
};

TEST_F(BillWndTest, OpensOverTheBillboardWithItsLabelColourAndButtons) {
  // Made hidden with the view, with 34 buttons: 101 to 136 without 104 and 105.
  EXPECT_FALSE(Panel().IsWindowVisible());
  EXPECT_EQ(Panel().GetButtons().GetSize(), 34);
  EXPECT_FALSE(Panel().GetDlgItem(104));
  EXPECT_FALSE(Panel().GetDlgItem(105));
  ASSERT_TRUE(Panel().GetDlgItem(136));
  // Every button but the slider's has its tip.
  EXPECT_EQ(Panel().GetTips().GetSize(), 33);
  bool boldTip = false;
  for (const CTip& tip : Panel().GetTips()) boldTip |= tip.id == 107 && tip.text == u"太字にする";
  EXPECT_TRUE(boldTip);
  // Every button can be pressed: each acts directly or has its panel.
  for (int id : {101, 102, 103, 106, 107, 113, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133,
                 134, 135, 136})
    EXPECT_TRUE(Panel().GetDlgItem(id)->IsWindowEnabled()) << id;

  Select(u"target");
  ASSERT_EQ(Boards().GetSize(), 4);  // 0 P, 1 DIV, 1 P, 2 P
  for (int i = 0; i < Boards().GetSize(); ++i) {
    SCOPED_TRACE(i);
    Panel().HideBar();
    ASSERT_EQ(Behave().ShowBillboardPanel(Centre(Boards().GetAt(i).m_hitRect)), i);
    EXPECT_TRUE(Panel().IsWindowVisible());
    EXPECT_EQ(Panel().GetCurrentBillboard(), &Boards().GetAt(i));
    EXPECT_EQ(Panel().GetLabel(), Boards().GetAt(i).m_label);
    EXPECT_EQ(Panel().GetColour(), Boards().GetAt(i).m_colour);
    // The panel covers the billboard, its band lying where the billboard lies.
    const RECT board = ScreenRectOfBoard(i), panel = PanelRect();
    EXPECT_TRUE(board.left >= panel.left && board.right <= panel.right && board.top >= panel.top &&
                board.bottom <= panel.bottom);
    RECT band = Panel().GetBandRect();
    EXPECT_EQ(band.bottom - band.top, CBillWnd::kBandHeight);
    Panel().ClientToScreen(&band);
    EXPECT_TRUE(board.top >= band.top - 2 && board.bottom <= band.bottom + 2);
    // Every button lies outside the band.
    for (CButton* button : Panel().GetButtons()) {
      RECT b{};
      button->GetWindowRect(&b);
      EXPECT_TRUE(b.bottom <= band.top || b.top >= band.bottom);
    }
  }
  // Beside every billboard nothing opens.
  Panel().HideBar();
  EXPECT_EQ(Behave().ShowBillboardPanel(POINT{620, 10}), -1);
  EXPECT_FALSE(Panel().IsWindowVisible());
}

TEST_F(BillWndTest, ThePanelGrowsFromTheBillboardTowardsTheMiddleOfTheView) {
  Select(u"target");
  RECT view{};
  ::GetClientRect(PageWindow(), &view);
  struct Case {
    const char* quarter;
    RECT board;  // page client coordinates
    bool right, lower;
  } cases[] = {
      {"upper left", {20, 20, 60, 36}, false, false},
      {"upper right", {view.right - 80, 20, view.right - 40, 36}, true, false},
      {"lower left", {20, view.bottom - 40, 60, view.bottom - 24}, false, true},
      {"lower right", {view.right - 80, view.bottom - 40, view.right - 40, view.bottom - 24}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quarter);
    Panel().ShowForBillboard(PageWindow(), c.board, kBillboardGreen, u"1 P", &Boards(), 0);
    RECT board = c.board;
    ::ClientToScreen(PageWindow(), reinterpret_cast<POINT*>(&board.left));
    ::ClientToScreen(PageWindow(), reinterpret_cast<POINT*>(&board.right));
    const RECT panel = PanelRect();
    if (c.right)
      EXPECT_EQ(panel.right, board.right);
    else
      EXPECT_EQ(panel.left, board.left);
    if (c.lower)
      EXPECT_EQ(panel.bottom, board.bottom);
    else
      EXPECT_EQ(panel.top, board.top);
    // The band is on the billboard's side: at the bottom for a billboard in the lower half.
    const RECT margins = Panel().GetMargins();
    EXPECT_EQ(margins.bottom, c.lower ? CBillWnd::kBandHeight : 0);
    EXPECT_EQ(margins.top, c.lower ? 0 : CBillWnd::kBandHeight);
    // Sized to its buttons: wider and taller than one button, smaller than the view.
    EXPECT_GT(panel.right - panel.left, 24);
    EXPECT_GT(panel.bottom - panel.top, CBillWnd::kBandHeight + 24);
    EXPECT_LT(panel.right - panel.left, view.right / 2);
  }
}

TEST_F(BillWndTest, StyleButtonsSetTheirPropertyOnTheBillboardsElementOnly) {
  struct Case {
    int id;
    const char16_t* property;
    const char* value;
  } cases[] = {
      {107, u"font-weight", "bold"},      {108, u"font-style", "italic"},      {109, u"text-align", "left"},
      {110, u"text-align", "right"},      {111, u"text-align", "center"},      {112, u"text-align", "justify"},
      {113, u"display", "block"},         {114, u"display", "inline"},         {115, u"float", "left"},
      {116, u"float", "right"},           {117, u"vertical-align", "top"},     {118, u"vertical-align", "middle"},
      {119, u"vertical-align", "bottom"},
  };
  Select(u"target");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Open(u"first");  // a green sibling
    Press(c.id);
    EXPECT_EQ(Style(u"first", c.property), c.value);
    EXPECT_EQ(Style(u"target", c.property), "") << "the selected element is left alone";
  }
  // An ancestor's billboard styles the ancestor.
  Open(u"outer");
  Press(107);
  EXPECT_EQ(Style(u"outer", u"font-weight"), "bold");
}

TEST_F(BillWndTest, PanelValuesAreAppliedOnlyWhenThereIsAPanelAndAValue) {
  Select(u"target");
  Open(u"last");
  // Without its panel the font-name button has no value, and must not clear what is there.
  CElementPtr(El(u"last")).SetStyleValue(u"font-family", u"serif");
  Press(106);
  EXPECT_EQ(Style(u"last", u"font-family"), "serif");
  // With a panel its value is applied; an empty font name is not.
  GiveValuePanel(106, u"");
  Press(106);
  EXPECT_EQ(Style(u"last", u"font-family"), "serif");
  // The colour, clear and border-kind buttons take their own panels' values.
  auto* colour = dynamic_cast<CTB_Color*>(Panel().GetAssistPanel(103));
  ASSERT_NE(colour, nullptr);
  colour->SetColor(RGB(0, 0, 255), u"blue");
  Press(103);
  EXPECT_EQ(Style(u"last", u"color"), "blue");
  Press(121);
  EXPECT_EQ(Style(u"last", u"clear"), "left");
  Press(123);
  EXPECT_EQ(Style(u"last", u"border-style"), "solid");
}

TEST_F(BillWndTest, CopyPutsTheElementOnTheClipboardAndLeavesThePage) {
  Select(u"target");
  const std::string before = Utf16ToUtf8(BodyHtml().str());
  Open(u"outer");
  Press(126);
  const std::string copied = ClipboardFragment();
  EXPECT_EQ(copied.rfind("<div id=\"outer\"", 0), 0u) << copied;
  EXPECT_NE(copied.find("<p id=\"last\">last</p>"), std::string::npos) << copied;
  EXPECT_EQ(Utf16ToUtf8(BodyHtml().str()), before);
}

TEST_F(BillWndTest, CutRemovesTheElementAndSelectsItsNeighbourOrParent) {
  struct Case {
    const char16_t* selected;
    const char16_t* cut;
    const char* selectedAfter;
  } cases[] = {
      {u"target", u"target", "last"},  // the next sibling
      {u"target", u"last", "target"},  // no next: the previous one
      {u"only", u"only", "lone"},      // an only child: its parent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.cut));
    Show(kPage);
    Select(c.selected);
    Open(c.cut);
    Press(125);
    EXPECT_FALSE(El(c.cut)) << "gone from the page";
    EXPECT_NE(ClipboardFragment().find("id=\"" + Utf16ToUtf8(c.cut) + "\""), std::string::npos);
    EXPECT_EQ(SelectedId(), c.selectedAfter);
    EXPECT_FALSE(Panel().IsWindowVisible());
  }
  // Another program holds the clipboard: the element that could not be copied stays.
  Show(kPage);
  Select(u"target");
  Open(u"target");
  const std::string before = Utf16ToUtf8(BodyHtml().str());
  ClipboardHeldElsewhere other;
  Press(125);
  other.Release();
  EXPECT_TRUE(El(u"target"));
  EXPECT_EQ(Utf16ToUtf8(BodyHtml().str()), before);
}

TEST_F(BillWndTest, OverwriteReplacesTheElementByTheClipboardsHtmlAndKeepsItWithoutHtml) {
  Select(u"only");
  // No HTML on the clipboard: the element stays (nothing would take its place).
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
  Open(u"only");
  Press(127);
  EXPECT_TRUE(El(u"only"));
  {
    CComPtr<CDataObj> text(new CDataObj);
    text->SetUnicodeText(u"plain words");
    text->CopyToClipboard();
  }
  Press(127);
  EXPECT_TRUE(El(u"only"));
  EXPECT_EQ(InnerUtf8(u"lone"), "<p id=\"only\">only</p>");

  OfferHtml(u"<h2 id=new>new</h2>");
  Press(127);
  EXPECT_FALSE(El(u"only"));
  EXPECT_EQ(InnerUtf8(u"lone"), "<h2 id=\"new\">new</h2>");
  // The billboard has no element any more: a second overwrite does nothing.
  Press(127);
  EXPECT_EQ(InnerUtf8(u"lone"), "<h2 id=\"new\">new</h2>");
}

TEST_F(BillWndTest, InsertPutsTheClipboardsHtmlBeforeTheElementOrAsItsFirstChild) {
  Select(u"only");
  Open(u"only");
  OfferHtml(u"<b>x</b>");
  Press(128);
  EXPECT_EQ(InnerUtf8(u"lone"), "<b>x</b><p id=\"only\">only</p>");
  // The place panel's other choice: as the first child.
  auto* place = dynamic_cast<CBT_InsHtml*>(Panel().GetAssists()->FindPanel(128));
  ASSERT_NE(place, nullptr);
  CString where;
  EXPECT_EQ(place->GetParameter(where).str(), u"before") << "the choice it starts with";
  place->CheckDlgButton(CBT_InsHtml::IDC_BEFORE, BST_UNCHECKED);
  place->CheckDlgButton(CBT_InsHtml::IDC_AS_CHILD, BST_CHECKED);
  EXPECT_EQ(place->GetParameter(where).str(), u"as_child");
  Press(128);
  EXPECT_EQ(InnerUtf8(u"only"), "<b>x</b>only");
  // Without HTML nothing is inserted.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
  Press(128);
  EXPECT_EQ(InnerUtf8(u"lone"), "<b>x</b><p id=\"only\"><b>x</b>only</p>");
}

TEST_F(BillWndTest, SelectMakesTheBillboardsElementTheSelectedElementAndHides) {
  Select(u"target");
  Open(u"outer");
  Press(131);
  EXPECT_EQ(SelectedId(), "outer");
  EXPECT_FALSE(Panel().IsWindowVisible());
}

TEST_F(BillWndTest, CommandsWithoutABillboardDoNothing) {
  Select(u"target");
  Open(u"first");
  Boards().Clear();  // the list went while the panel was open
  EXPECT_EQ(Panel().GetCurrentBillboard(), nullptr);
  for (int id : {107, 113, 125, 126, 127, 128, 131}) Press(id);
  EXPECT_EQ(Style(u"first", u"font-weight"), "");
  EXPECT_TRUE(El(u"first"));
}

TEST_F(BillWndTest, ThePanelHidesOnSelectionRefreshClickOrMoveElsewhere) {
  Select(u"target");
  enum How { kSelected, kRefreshed, kClickElsewhere, kMoveElsewhere };
  const std::pair<How, const char*> cases[] = {{kSelected, "an element selected in the view"},
                                               {kRefreshed, "the billboards rebuilt"},
                                               {kClickElsewhere, "a click elsewhere"},
                                               {kMoveElsewhere, "a move elsewhere"}};
  for (const auto& [how, what] : cases) {
    SCOPED_TRACE(what);
    Select(u"target");
    Open(u"first");
    // Moves and clicks over the panel keep it open.
    const RECT band = [this] {
      RECT r = Panel().GetBandRect();
      Panel().ClientToScreen(&r);
      return r;
    }();
    Panel().OnForwardedMove(Forwarded(WM_MOUSEMOVE, Centre(band)));
    Panel().OnForwardedClick(Forwarded(WM_LBUTTONDOWN, Centre(band)));
    EXPECT_TRUE(Panel().IsWindowVisible());
    if (how == kSelected) view->SelectElement(El(u"last"));
    if (how == kRefreshed) view->RefreshBillboards();
    if (how == kClickElsewhere) Panel().OnForwardedClick(Forwarded(WM_LBUTTONDOWN, POINT{620, 460}));
    if (how == kMoveElsewhere) Panel().OnForwardedMove(Forwarded(WM_MOUSEMOVE, POINT{620, 460}));
    PumpPending();
    EXPECT_FALSE(Panel().IsWindowVisible());
  }
}

TEST_F(BillWndTest, TheFontSizeSliderIsBoundToTheBillboardsElement) {
  Select(u"target");
  Open(u"first");
  auto* slider = dynamic_cast<CTB_Slider*>(Panel().GetAssistPanel(CBillWnd::kFontSize));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->GetOwnerWnd(), &Panel());
  Panel().SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_PANEL_SHOWN), reinterpret_cast<LPARAM>(slider));
  EXPECT_TRUE(CElementPtr(El(u"first")).IsSameObject(slider->GetTarget()));
  EXPECT_EQ(slider->GetProperty(), u"font-size");
  // After the thumb's release the slider still writes to the element.
  Panel().SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_PANEL_VALUE_CHANGING, 1), reinterpret_cast<LPARAM>(slider));
  EXPECT_TRUE(CElementPtr(El(u"first")).IsSameObject(slider->GetTarget()));
  // A code naming a window that is no panel of this one is ignored.
  CValuePanel stranger(u"x");
  Panel().SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_PANEL_SHOWN), reinterpret_cast<LPARAM>(&stranger));
  // The slider does not stay behind when the panel hides.
  RECT button{};
  Panel().GetDlgItem(CBillWnd::kFontSize)->GetWindowRect(&button);
  slider->ShowAt(&button);
  ASSERT_TRUE(slider->IsWindowVisible());
  Panel().HideBar();
  EXPECT_FALSE(slider->IsWindowVisible());
}

TEST_F(BillWndTest, DraggingTheBandMovesThePanelAndTheLabelAndResizingKeepsASize) {
  Select(u"target");
  Open(u"first");
  const int index = BoardOf(u"first");
  RECT band = Panel().GetBandRect();
  Panel().ClientToScreen(&band);
  const POINT grip{band.left + 60, (band.top + band.bottom) / 2};
  Mouse(WM_LBUTTONDOWN, grip);
  EXPECT_TRUE(Panel().IsMoving());
  EXPECT_EQ(::GetCapture(), Panel().GetSafeHwnd());
  Mouse(WM_MOUSEMOVE, POINT{grip.x + 5, grip.y + 5});
  const RECT before = PanelRect();
  const POINT labelBefore{Boards().GetAt(index).m_offsetX, Boards().GetAt(index).m_offsetY};
  Mouse(WM_MOUSEMOVE, POINT{grip.x + 35, grip.y + 45});
  const RECT after = PanelRect();
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 40);
  EXPECT_EQ(Boards().GetAt(index).m_offsetX - labelBefore.x, 30) << "the label follows the band";
  EXPECT_EQ(Boards().GetAt(index).m_offsetY - labelBefore.y, 40);
  Mouse(WM_LBUTTONUP, POINT{grip.x + 35, grip.y + 45});
  EXPECT_FALSE(Panel().IsMoving());
  EXPECT_NE(::GetCapture(), Panel().GetSafeHwnd());

  // The right border widens the panel; the left one cannot turn it inside out.
  RECT client{};
  Panel().GetClientRect(&client);
  // The cursor over a border shows the edge a press there takes, corners included.
  const struct {
    POINT at;
    const WCHAR* cursor;
  } borders[] = {{{1, client.bottom / 2}, IDC_SIZEWE}, {{client.right / 2, 1}, IDC_SIZENS}, {{1, 1}, IDC_SIZEWE}};
  for (const auto& b : borders) {
    POINT screen = b.at;
    Panel().ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    Panel().SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(Panel().GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, b.cursor)) << b.at.x << "," << b.at.y;
  }
  POINT right{client.right - 1, client.bottom / 2};
  Panel().ClientToScreen(&right);
  const RECT unsized = PanelRect();
  Mouse(WM_LBUTTONDOWN, right);
  EXPECT_TRUE(Panel().IsSizing());
  EXPECT_EQ(Panel().GetSizingEdge(), 3);
  Mouse(WM_MOUSEMOVE, POINT{right.x + 40, right.y});
  Mouse(WM_LBUTTONUP, POINT{right.x + 40, right.y});
  EXPECT_EQ(PanelRect().right - unsized.right, 40);
  EXPECT_EQ(PanelRect().left, unsized.left);
  POINT left{1, client.bottom / 2};
  Panel().ClientToScreen(&left);
  Mouse(WM_LBUTTONDOWN, left);
  EXPECT_EQ(Panel().GetSizingEdge(), 1);
  Mouse(WM_MOUSEMOVE, POINT{left.x + 2000, left.y});
  EXPECT_GE(PanelRect().right - PanelRect().left, 32);
  // Hiding ends the resize.
  Panel().HideBar();
  EXPECT_FALSE(Panel().IsSizing());
  EXPECT_NE(::GetCapture(), Panel().GetSafeHwnd());
}

TEST_F(BillWndTest, TheFaceIsAGradientOfTheBillboardsColourWithTheLabelInTheBand) {
  Select(u"target");
  Open(u"target");  // red
  Panel().Invalidate();
  PumpPending();
  cairo_surface_t* picture = CaptureWindow(Panel().GetSafeHwnd());
  ASSERT_TRUE(picture);
  cairo_surface_flush(picture);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  auto at = [&](int x, int y) {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                  y * cairo_image_surface_get_stride(picture));
    return row[x] & 0xFFFFFF;
  };
  // The client area's place in the captured window, and its last column, where no button lies.
  POINT origin{0, 0};
  Panel().ClientToScreen(&origin);
  const int dx = origin.x - PanelRect().left, dy = origin.y - PanelRect().top;
  RECT client{};
  Panel().GetClientRect(&client);
  const RECT bandRect = Panel().GetBandRect();
  const RECT band{bandRect.left + dx, bandRect.top + dy, bandRect.right + dx, bandRect.bottom + dy};
  // Red at the band, darker further down; white text in the band.
  const uint32_t top = at(client.right - 1 + dx, band.top + 2);
  const uint32_t low = at(client.right - 1 + dx, client.bottom - 2 + dy);
  EXPECT_GT((top >> 16) & 0xFF, 200u);
  EXPECT_LT(top & 0xFFFF, 0x2020u);
  EXPECT_LT((low >> 16) & 0xFF, (top >> 16) & 0xFF);
  int white = 0;
  for (int y = band.top; y < band.bottom && y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // On the red face only the white text brings green and blue (smoothed, so not in full).
      const uint32_t px = at(x, y);
      white += ((px >> 16) & 0xFF) > 200 && ((px >> 8) & 0xFF) > 100 && (px & 0xFF) > 100;
    }
  EXPECT_GT(white, 10) << "the label";
  if (const char* dir = std::getenv("QV_TEST_PICTURES"))
    cairo_surface_write_to_png(picture, (std::string(dir) + "/quick-style-panel.png").c_str());
  cairo_surface_destroy(picture);
}

}  // namespace
