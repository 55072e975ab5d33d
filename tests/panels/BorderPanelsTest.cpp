// The border slider and the corner radius panel on elements of a page: binding shows the
// element's border (keywords in pixels, an absent kind as none), each reported detail writes
// its property (and nothing for the empty kind), and a corner's radius slider rewrites the
// whole border-radius with only that corner changed.
#include <gtest/gtest.h>

#include "css/AnalRadius.h"
#include "panels/DlgCombo.h"
#include "panels/TB_BorderSlider.h"
#include "panels/TB_Radius.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/element/ToolkitTestUtil.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

using toolkittest::ById;
using toolkittest::LoadHtml;

// SetUp parses a page whose four divs cover a full border, no border, a radius and a border kind
// the list does not offer. Tests that check notifications make m_owner the panel's owner and read
// what it received.
class BorderPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The display, resources and common controls are set up before the first window is made; the
    // tests then create their panels from dialog ids.
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
    ASSERT_TRUE(m_owner.CreateTopLevel());
    m_doc = LoadHtml(
        u"<html><body>"
        u"<div id=thick style=\"border-top:thick dashed #336699;font-size:16px\">a</div>"
        u"<div id=plain>b</div>"
        u"<div id=round style=\"border-radius:10px\">c</div>"
        u"<div id=groove style=\"border-left-style:groove\">d</div>"
        u"</body></html>");
  }
  void TearDown() override { m_owner.DestroyWindow(); }
  // The result starts empty and stays so when the element has no value for the property, which is
  // how a test shows that nothing was written.
  CString Inline(const CElementPtr& element, const char16_t* property) {
    CString value;
    element.GetStyleValue0(property, value);
    return value;
  }
  // Kinds are compared by list index: 0 is the empty entry, 1 none, 2 dotted, 3 dashed, 4 solid
  // and 5 double.
  int Kind(CTB_BorderSlider& slider) {
    CDlgCombo kinds(slider, CTB_BorderSlider::IDC_KINDS);
    return kinds->GetCurSel();
  }

  // Members are destroyed in reverse order, so the application object outlives the owner window
  // and the document.
  CWinApp m_app{u"Quorvane"};
  CNotifyRecorder m_owner;
  CComPtr<engine::Document> m_doc;
};

TEST_F(BorderPanelsTest, BindingShowsTheBordersWidthKindAndColour) {
  CTB_BorderSlider slider;
  ASSERT_TRUE(slider.Create(CTB_BorderSlider::IDD, nullptr));
  slider.SetOwnerWnd(&m_owner);
  CDlgCombo kinds(slider, CTB_BorderSlider::IDC_KINDS);
  ASSERT_EQ(kinds->GetCount(), 6);
  EXPECT_EQ(Kind(slider), 4);  // "実線" after initialisation

  slider.BindSide(u"border-top", ById(m_doc, u"thick"), u"境界線(上)");
  CString caption, number;
  slider.GetDlgItemText(CTB_BorderSlider::IDC_CAPTION, caption);
  slider.GetDlgItemText(CTB_BorderSlider::IDC_NUMBER, number);
  EXPECT_EQ(caption, CString(u"境界線(上)"));
  // The keyword thick reads as 6 pixels, shown with three decimals.
  EXPECT_EQ(number, CString(u"6.000"));
  EXPECT_EQ(Kind(slider), 3);  // dashed
  EXPECT_EQ(slider.m_colour.GetColor(), RGB(0x33, 0x66, 0x99));

  // Without any border the kind reads as none; an unknown kind leaves the list as it was.
  slider.BindSide(u"border-left", ById(m_doc, u"plain"), u"");
  EXPECT_EQ(Kind(slider), 1);
  EXPECT_EQ(caption, CString(u"境界線(上)")) << "an empty caption keeps the old one";
  // The list has no groove, so the index 1 expected next is left over from the plain element. The
  // order matters: bound straight after the thick border, the list would still stand at 3.
  slider.BindSide(u"border-left", ById(m_doc, u"groove"), u"");
  EXPECT_EQ(Kind(slider), 1);
  // Nothing reported by binding.
  PumpPending();
  // The message queue was pumped first, so a posted notification would have been recorded by now.
  EXPECT_TRUE(m_owner.received.empty());
  slider.DestroyWindow();
}

TEST_F(BorderPanelsTest, EachDetailWritesItsPropertyAndMarksThePanel) {
  CTB_BorderSlider slider;
  ASSERT_TRUE(slider.Create(CTB_BorderSlider::IDD, nullptr));
  CElementPtr plain = ById(m_doc, u"plain");
  slider.BindSide(u"outline", plain, u"アウトライン:");
  CDlgCombo kinds(slider, CTB_BorderSlider::IDC_KINDS);

  // The empty entry writes nothing and leaves the panel clean.
  kinds->SetCurSel(0);
  // The second argument picks the detail to write: 4 is the kind, 3 the colour further down.
  slider.Exchange(plain, 4);
  EXPECT_EQ(Inline(plain, u"outline-style"), CString());
  // This has to be checked before the loop, whose writes mark the panel dirty.
  EXPECT_FALSE(slider.IsDirty());

  struct Case {
    int kind;
    const char16_t* word;
  };
  const Case cases[] = {{1, u"none"}, {2, u"dotted"}, {3, u"dashed"}, {4, u"solid"}, {5, u"double"}};
  for (const Case& c : cases) {
    kinds->SetCurSel(c.kind);
    slider.Exchange(plain, 4);
    EXPECT_EQ(Inline(plain, u"outline-style"), CString(c.word));
  }
  EXPECT_TRUE(slider.IsDirty());

  // The colour is given as a number and as text; the text is what the style is expected to hold.
  slider.m_colour.m_panel.SetColor(RGB(255, 0, 0), u"#ff0000");
  slider.Exchange(plain, 3);
  EXPECT_EQ(Inline(plain, u"outline-color"), CString(u"#ff0000"));

  slider.SetDlgItemText(CTB_BorderSlider::IDC_NUMBER, u"4");
  // Calling the handler directly keeps this step independent of the focus. The bare number 4 gains
  // its unit and is written as 4px.
  slider.OnEditChanged(plain);
  EXPECT_EQ(Inline(plain, u"outline-width"), CString(u"4px"));
  slider.DestroyWindow();
}

TEST_F(BorderPanelsTest, TheEditReportsATypedWidthOnlyWhileItHasTheFocus) {
  CTB_BorderSlider slider;
  ASSERT_TRUE(slider.Create(CTB_BorderSlider::IDD, nullptr));
  slider.SetOwnerWnd(&m_owner);
  HWND edit = ::GetDlgItem(slider.GetSafeHwnd(), CTB_BorderSlider::IDC_NUMBER);
  ::SetWindowTextW(edit, u"3");
  PumpPending();
  EXPECT_EQ(m_owner.Count(APN_PANEL_VALUE_SET), 0);
  slider.ShowWindow(SW_SHOW);
  ::SetFocus(edit);
  ::SetWindowTextW(edit, u"5");
  PumpPending();
  // The text was set twice, but only the second time with the focus, so one report is expected.
  // The assertion ends the test on an empty list, where back() would be undefined.
  ASSERT_EQ(m_owner.Count(APN_PANEL_VALUE_SET), 1);
  EXPECT_EQ(m_owner.received.back().high, 5u);
  EXPECT_TRUE(slider.IsDirty());
  slider.DestroyWindow();
}

TEST_F(BorderPanelsTest, ACornerSliderRewritesOnlyItsCornerOfTheRadius) {
  struct Case {
    const char* what;
    const char16_t* element;
    int corner;
    bool horizontal;
    const char16_t* typed;
    // Both lists follow the order of corners[] below: top left, top right, bottom right, bottom
    // left. A 7 typed for the bottom left is therefore expected in the last place.
    const char16_t* horizontalList[4];
    const char16_t* verticalList[4];
  };
  const Case cases[] = {
      {"top right across", u"round", CAnalRadius::kTopRight, true, u"20",
       {u"10px", u"20px", u"10px", u"10px"}, {u"10px", u"10px", u"10px", u"10px"}},
      {"all corners down", u"round", CAnalRadius::kAllCorners, false, u"5",
       {u"10px", u"10px", u"10px", u"10px"}, {u"5px", u"5px", u"5px", u"5px"}},
      {"no radius yet", u"plain", CAnalRadius::kBottomLeft, true, u"7",
       {u"0px", u"0px", u"0px", u"7px"}, {u"0px", u"0px", u"0px", u"0px"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh page. Otherwise the 20px written across the top right by the
    // first case would still be there in the second, which expects 10px. The element is looked up
    // afterwards, so it belongs to the new document.
    m_doc = LoadHtml(
        u"<html><body><div id=plain>b</div><div id=round style=\"border-radius:10px\">c</div></body></html>");
    CTB_Radius panel;
    ASSERT_TRUE(panel.Create(CTB_Radius::IDD, nullptr));
    CElementPtr element = ById(m_doc, c.element);
    panel.SetCorner(c.corner);
    panel.Bind(0, element, u"角半径(右上角):");
    CTB_Slider& slider = c.horizontal ? panel.m_horizontal : panel.m_vertical;
    slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, c.typed);
    // The slider passed in tells the panel which axis was edited; the other axis must keep its
    // radii.
    panel.OnChildValueEdited(&slider, 3);
    CAnalRadius written;
    CString value;
    element.GetStyleValue0(u"border-radius", value);
    // The written value is parsed back and compared corner by corner, so the test does not depend
    // on how the shorthand is spelled.
    written.SetValue(value);
    const int corners[] = {CAnalRadius::kTopLeft, CAnalRadius::kTopRight, CAnalRadius::kBottomRight,
                           CAnalRadius::kBottomLeft};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(written.GetHorizontalCorner(corners[i]), CString(c.horizontalList[i])) << i << " " << value.ToUtf8();
      EXPECT_EQ(written.GetVerticalCorner(corners[i]), CString(c.verticalList[i])) << i << " " << value.ToUtf8();
    }
    EXPECT_TRUE(panel.IsDirty());
    panel.DestroyWindow();
  }
}

}  // namespace
