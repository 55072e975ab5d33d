// The design view's sizing bar in the running editor: with an element selected, the mouse on
// its border brings the bar to the middle of the nearest edge with the buttons of that side;
// it follows a new selection and goes when the selection is cleared or the bar is switched off;
// its sliders change the width, padding, margin and border of the element, and the source and
// the document's mark follow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/ISizingBar.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "panels/SizingWnd.h"
#include "panels/TB_BillConf.h"
#include "design/Billboards.h"
#include "design/EditBehave.h"
#include "design/ProcessSelectDrag.h"
#include "resources/CommandIds.h"
#include "panels/TB_BorderSlider.h"
#include "panels/TB_Slider.h"
#include "platform/base/Utf.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

// With a content-box layout at one client pixel per CSS pixel, the box's border rectangle is 200 +
// 2*4 + 2*2 = 212 wide and 112 high. The margins leave free room to its left and above it, where
// the bar's buttons run outwards.
std::string SizingBarPageHtml() {
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>箱</title>\n"
         "<style>body{font:16px monospace;margin:0}</style>\n</head>\n<body>\n"
         "<div id=\"box\" style=\"margin:80px 0 0 160px;width:200px;height:100px;border:2px solid black;"
         "padding:4px\">箱</div>\n"
         "<p id=\"para\" style=\"margin:60px 0 0 100px;width:300px\">段落</p>\n</body>\n</html>\n";
}

// Two coordinate systems meet in these helpers. Box gives client coordinates of the page window,
// which MoveTo turns into screen coordinates; ButtonRect is in screen coordinates already, so
// RestOn injects its centre without converting.
class EndToEndSizingBar : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-sizing-bar-e2e", SizingBarPageHtml()); }

  // Both the pointer and its type are taken for granted here, so the first test asserts that
  // GetSizingWnd is not null before it uses the bar.
  CSizingWnd& Bar() const { return *dynamic_cast<CSizingWnd*>(View()->GetSizingWnd()); }
  IHTMLElement* El(const char16_t* id) const { return Page()->elementById(id); }
  RECT Box(const char16_t* id) const {
    RECT r{};
    CElementPtr(El(id)).GetBoundingClientRect(r);
    return r;
  }
  void MoveTo(POINT client) {
    ::ClientToScreen(PageWindow(), &client);
    InjectMouseMove(client);
    driver->Pump();
  }
  // A button that does not exist counts as not shown, so a check for a hidden button passes
  // whether it was hidden or never made.
  bool Shown(int id) const {
    CWnd* button = Bar().GetDlgItem(id);
    return button && button->IsWindowVisible();
  }
  // The button is used without a null check: ask only for ids that belong to the side the bar is
  // on.
  RECT ButtonRect(int id) const {
    RECT r{};
    Bar().GetDlgItem(id)->GetWindowRect(&r);
    return r;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // The mouse rests on a button of the bar: its slider opens beside it.
  CTB_Base* RestOn(int id) {
    // The button's place is read afresh on each call, since an edit made through an earlier slider
    // may have moved the element. The result can be null or a panel of another class, so callers
    // cast it and assert before use.
    InjectMouseMove(Centre(ButtonRect(id)));
    driver->Pump();
    return Bar().GetAssists()->FindPanel(id);
  }
  // The whole text is replaced in one step, so typing 250 never passes through 2 and 25. A failed
  // ASSERT leaves only this helper, not the test that called it; the value check after the call
  // then reports the failure.
  void Type(CWnd& panel, int editId, const char16_t* text) {
    HWND edit = ::GetDlgItem(panel.GetSafeHwnd(), editId);
    ASSERT_NE(edit, nullptr);
    ::SetFocus(edit);
    ::SetWindowTextW(edit, text);
    driver->Pump();
  }
  std::string Inline(const char16_t* id, const char16_t* property) const {
    CString value;
    CElementPtr(El(id)).GetStyleValue0(property, value);
    return value.ToUtf8();
  }
  std::string SourceStartTag(const std::string& id) const {
    const std::string text = Utf16ToUtf8(Source());
    // Finds the first id written in double quotes, goes back to the nearest '<' and forward to the
    // next '>', both included. With '<' at 10 and '>' at 60 it returns 51 characters. An id that
    // is not found gives an empty string, and a '>' inside an attribute value would cut the tag
    // short.
    const size_t at = text.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    const size_t open = text.rfind('<', at);
    return text.substr(open, text.find('>', at) - open + 1);
  }
  void Picture(const std::string& name) {
    // Without the variable no picture is taken and the test runs the same.
    if (const char* folder = std::getenv("QV_PICTURE_DIR"))
      EXPECT_TRUE(CaptureWindowToPng(View()->GetSafeHwnd(), (fs::path(folder) / name).string().c_str())) << name;
  }
};

TEST_F(EndToEndSizingBar, TheBarComesToTheNearestEdgeOfTheSelectedElementWithThatSidesButtons) {
  ASSERT_NE(View()->GetSizingWnd(), nullptr);
  View()->SelectElement(El(u"box"));
  driver->Pump();
  // Selecting alone does not bring the bar; the mouse has to reach the border first.
  EXPECT_FALSE(Bar().IsWindowVisible());
  const RECT box = Box(u"box");

  // Sides are 1 left, 2 right, 3 top, 4 bottom. The first id in shown is the size button, 101 on
  // left and right, 102 on top and bottom, and hidden is the size button of the other axis. The
  // other three are 102, 106 and 110 plus the side, so side 3 has 105, 109 and 113.
  struct Case {
    POINT at;
    int side;
    int shown[4];
    int hidden;
  };
  // The right and bottom of a RECT lie just outside it, hence the - 1 in the cases below: a box
  // from 160 to 372 has its last column at 371.
  const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
  const Case cases[] = {
      {{box.left, midY}, 1, {101, 103, 107, 111}, 102},
      {{box.right - 1, midY}, 2, {101, 104, 108, 112}, 102},
      {{midX, box.top}, 3, {102, 105, 109, 113}, 101},
      {{midX, box.bottom - 1}, 4, {102, 106, 110, 114}, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    // Each case starts with the bar hidden, so a bar left from the side before cannot pass for the
    // new one.
    MoveTo(POINT{box.right + 200, box.bottom + 60});  // away from the element: no bar
    EXPECT_FALSE(Bar().IsWindowVisible());
    MoveTo(c.at);
    ASSERT_TRUE(Bar().IsWindowVisible());
    EXPECT_EQ(Bar().GetSide(), c.side);
    for (int id : c.shown) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Shown(c.hidden));
    // The buttons run away from the element: to the left of the first on the left edge, above
    // it on the top edge, and so on.
    const RECT first = ButtonRect(c.shown[0]), second = ButtonRect(c.shown[1]);
    if (c.side == 1) EXPECT_LT(second.left, first.left);
    if (c.side == 2) EXPECT_GT(second.left, first.left);
    if (c.side == 3) EXPECT_LT(second.top, first.top);
    if (c.side == 4) EXPECT_GT(second.top, first.top);
    Picture("sizing-bar-side-" + std::to_string(c.side) + ".png");
  }
  // A new selection: the bar follows it.
  View()->SelectElement(El(u"para"));
  driver->Pump();
  const RECT para = Box(u"para");
  MoveTo(POINT{para.left, (para.top + para.bottom) / 2});
  ASSERT_TRUE(Bar().IsWindowVisible());
  // Being visible is not enough, as the bar could still belong to the box; its target must be the
  // paragraph.
  EXPECT_TRUE(Bar().GetTarget().IsSameObject(El(u"para")));
  RECT bar{};
  Bar().GetWindowRect(&bar);
  // GetWindowRect answers in screen coordinates, so the edge point is converted before the two are
  // compared.
  POINT edge{para.left, (para.top + para.bottom) / 2};
  ::ClientToScreen(PageWindow(), &edge);
  EXPECT_TRUE(edge.x >= bar.left && edge.x <= bar.right && edge.y >= bar.top && edge.y <= bar.bottom);
  // Switched off, it stays away from the border.
  Bar().SetEnabled(0);
  // The mouse steps 30 pixels inside and comes back, so the border is reached anew with the bar
  // off.
  MoveTo(POINT{para.left + 30, (para.top + para.bottom) / 2});
  MoveTo(POINT{para.left, (para.top + para.bottom) / 2});
  EXPECT_FALSE(Bar().IsWindowVisible());
  Bar().SetEnabled(1);
  // The mouse has not left this point since the last check: once the bar is on, another move to
  // the same place is enough.
  MoveTo(POINT{para.left, (para.top + para.bottom) / 2});
  EXPECT_TRUE(Bar().IsWindowVisible());
  // No selection, no bar.
  View()->ClearSelectedElement();
  driver->Pump();
  // The bar goes with the selection itself, before any mouse move; the move after it checks that
  // the border does not bring it back.
  EXPECT_FALSE(Bar().IsWindowVisible());
  MoveTo(POINT{para.left, (para.top + para.bottom) / 2});
  EXPECT_FALSE(Bar().IsWindowVisible());
}

TEST_F(EndToEndSizingBar, ItsSlidersChangeTheSizePaddingMarginAndBorderInBothViews) {
  View()->SelectElement(El(u"box"));
  driver->Pump();
  // Cleared after the selection, so the modified flag checked at the end comes from the sliders.
  Frame()->ClearModified();
  const RECT box = Box(u"box");
  // The left edge is chosen because buttons 101, 103, 107 and 111, used below, are the ones of
  // side 1.
  MoveTo(POINT{box.left, (box.top + box.bottom) / 2});
  ASSERT_TRUE(Bar().IsWindowVisible());

  auto* width = dynamic_cast<CTB_Slider*>(RestOn(101));
  ASSERT_NE(width, nullptr);
  ASSERT_TRUE(width->IsWindowVisible());
  CString caption;
  width->GetDlgItemText(CTB_Slider::IDC_CAPTION, caption);
  EXPECT_EQ(caption, CString(u"要素の幅"));
  Picture("sizing-bar-width-slider.png");
  // The number is typed without a unit and the style gets px added: 250 becomes 250px.
  Type(*width, CTB_Slider::IDC_NUMBER, u"250");
  EXPECT_EQ(Inline(u"box", u"width"), "250px");

  struct Step {
    int button;
    const char16_t* typed;
    const char16_t* property;
    const char* expected;
  };
  const Step steps[] = {
      {103, u"12", u"padding-left", "12px"},
      {107, u"9", u"margin-left", "9px"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    auto* slider = dynamic_cast<CTB_Slider*>(RestOn(step.button));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->IsWindowVisible());
    Type(*slider, CTB_Slider::IDC_NUMBER, step.typed);
    EXPECT_EQ(Inline(u"box", step.property), step.expected);
  }
  // The border button opens a panel of its own class, not a CTB_Slider. Its prefix names the side,
  // so 6 goes to border-left-width and not to all four borders.
  auto* border = dynamic_cast<CTB_BorderSlider*>(RestOn(111));
  ASSERT_NE(border, nullptr);
  ASSERT_TRUE(border->IsWindowVisible());
  EXPECT_EQ(border->GetPrefix(), CString(u"border-left"));
  Type(*border, CTB_BorderSlider::IDC_NUMBER, u"6");
  EXPECT_EQ(Inline(u"box", u"border-left-width"), "6px");

  // Read once after all four edits, so it also shows that no later edit dropped an earlier one.
  // Each declaration is searched for by itself, which leaves their order free.
  const std::string tag = SourceStartTag("box");
  for (const char* expected : {"width: 250px", "padding-left: 12px", "margin-left: 9px", "border-left-width: 6px"})
    EXPECT_NE(tag.find(expected), std::string::npos) << expected << " in " << tag;
  EXPECT_EQ(Frame()->IsModified(), 1);
  // The page shows the wider box.
  const RECT wider = Box(u"box");
  // The border box grows by 50 of width, 8 of left padding and 4 of left border, 62 in all, so 40
  // leaves some slack. The margin lies outside this rectangle and adds nothing.
  EXPECT_GT(wider.right - wider.left, box.right - box.left + 40);
}

TEST_F(EndToEndSizingBar, TheCaptionPanelSwitchesTheFramesAndTheBar) {
  auto* panel = dynamic_cast<CTB_BillConf*>(Frame()->GetAssistPanel(command::kElementCaptions));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetOwnerWnd(), Frame());
  // All four switches must start on, because the clicks below only toggle and the expected values
  // count from 1.
  for (int id : {1006, 1007, 1008, 1009}) EXPECT_EQ(panel->IsSwitchOn(id), 1) << id;
  View()->SelectElement(El(u"box"));
  driver->Pump();
  CBillboards& boards = View()->GetSelectDrag()->GetEditBehave()->GetBillboards();
  auto click = [&](int id) {
    // Only the click's notification is sent to the panel, not a click to the button, so the check
    // mark changes through the panel's own handling of the command.
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(panel->GetDlgItem(id)->GetSafeHwnd()));
    driver->Pump();
  };
  // Each caption switch flips its option at once; two clicks restore check and option.
  struct Switch {
    int id;
    // A pointer to member lets one loop read a different option of the same CBillboards for each
    // switch.
    int CBillboards::*option;
  };
  for (const Switch& sw : {Switch{1006, &CBillboards::m_showSelected}, Switch{1007, &CBillboards::m_showAncestors},
                           Switch{1008, &CBillboards::m_showSiblings}}) {
    SCOPED_TRACE(sw.id);
    click(sw.id);
    EXPECT_EQ(panel->IsSwitchOn(sw.id), 0);
    EXPECT_EQ(boards.*sw.option, 0);
    click(sw.id);
    EXPECT_EQ(panel->IsSwitchOn(sw.id), 1);
    EXPECT_EQ(boards.*sw.option, 1);
  }
  // The next selection takes the check marks over.
  click(1008);
  View()->SelectElement(El(u"para"));
  driver->Pump();
  // The loop left every caption switch on, so the single click on 1008 makes the siblings the only
  // ones off.
  EXPECT_EQ(boards.m_showSiblings, 0);
  EXPECT_EQ(boards.m_showSelected, 1);

  // The bar's switch: off, no bar on the border; on again, the bar at the next move.
  const RECT para = Box(u"para");
  const POINT edge{para.left, (para.top + para.bottom) / 2};
  click(1009);
  // The click turns the bar off at once, before the mouse moves.
  EXPECT_EQ(Bar().IsEnabled(), 0);
  MoveTo(edge);
  EXPECT_FALSE(Bar().IsWindowVisible());
  click(1009);
  MoveTo(POINT{edge.x + 40, edge.y + 200});
  MoveTo(edge);
  EXPECT_TRUE(Bar().IsWindowVisible());
  if (const char* folder = std::getenv("QV_PICTURE_DIR"))
    EXPECT_TRUE(CaptureWindowToPng(panel->GetSafeHwnd(), (fs::path(folder) / "panel-32861.png").string().c_str()));
}

}  // namespace
