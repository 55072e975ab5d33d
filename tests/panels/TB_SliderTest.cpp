// The value-with-unit editor inside the value slider panel: loading a value, the non-linear
// trackbar, unit conversion and "消去", spin steps, the texts it reads; and what the slider
// panel reports to its owner for each control, only while the control has the focus.
#include <gtest/gtest.h>

#include "css/AnalRadius.h"
#include "panels/PanelCodes.h"
#include "panels/TB_Slider.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/element/ToolkitTestUtil.h"
#include "tests/panels/PanelTestSupport.h"
#include "text/HtmlStr.h"

namespace {

using toolkittest::ById;
using toolkittest::LoadHtml;

// Drives the value slider panel and its number-with-unit editor through the real controls, with no
// main frame around them. The fixture creates a recording owner window, the panel, and a page
// holding one box; a test loads a value into the editor, changes the number, unit or trackbar, and
// calls the method that writes. It then checks the control texts, the box's inline style and the
// notifications the owner received. Setting a control and writing to the box are separate steps
// here, so a test that leaves out the second sees the old style.
class TB_SliderTest : public ::testing::Test {
 protected:
  // The display and the resources come first because creating the windows depends on them. The
  // fatal asserts stop the setup at the first window or element that could not be made, so no test
  // body runs on a half-built fixture.
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
    ASSERT_TRUE(m_owner.CreateTopLevel());
    ASSERT_TRUE(m_slider.Create(CTB_Slider::IDD, nullptr));
    // The panel is created without a parent, so the recorder has to be made its owner explicitly
    // to receive the reports that the focus test reads.
    m_slider.SetOwnerWnd(&m_owner);
    // The numbers in the tests rest on these two declarations: a font size of 16px makes 16px
    // equal 1em and 32px equal 2em, and a width of 200px is the value that must still be there
    // when nothing may be written.
    m_doc = LoadHtml(u"<html><body><div id=box style=\"font-size:16px;width:200px\">text</div></body></html>");
    m_box = ById(m_doc, u"box");
    ASSERT_FALSE(m_box.IsEmpty());
  }
  // The panel is destroyed before the owner window it reports to.
  void TearDown() override {
    m_slider.DestroyWindow();
    m_owner.DestroyWindow();
  }
  CComplex2& Editor() { return m_slider.GetEditor(); }
  HWND Item(int id) { return ::GetDlgItem(m_slider.m_hWnd, id); }
  CString Text(int id) {
    CString text;
    m_slider.GetDlgItemText(id, text);
    return text;
  }
  // TBM_SETPOS moves the thumb without sending a scroll message, so a test has to call the writing
  // method itself afterwards.
  void SetTrackbar(int position) { ::SendMessageW(Item(CTB_Slider::IDC_TRACKBAR), TBM_SETPOS, TRUE, position); }
  // CB_SELECTSTRING with -1 searches from the top of the list and matches by prefix, and it raises
  // no CBN_SELCHANGE. The editor therefore learns of the new unit when a test next calls one of
  // its methods, such as WriteValue.
  void SelectUnit(const char16_t* unit) {
    ::SendMessageW(Item(CTB_Slider::IDC_UNITS), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(unit));
  }
  // Reads the element's own declaration. A removed property gives an empty string, which is how
  // the tests recognise a deletion.
  CString Inline(const char16_t* property) {
    CString value;
    m_box.GetStyleValue0(property, value);
    return value;
  }

  // Members are destroyed in reverse order, so the element pointer is released before its document
  // and the application object outlives the windows declared after it.
  CWinApp m_app{u"Quorvane"};
  CNotifyRecorder m_owner;
  CTB_Slider m_slider;
  CComPtr<engine::Document> m_doc;
  CElementPtr m_box;
};

// The number box, its arrows and the unit list stand clear of the slider: a slider reaching
// under the box painted over the number.
TEST_F(TB_SliderTest, TheNumberBoxAndUnitListStandClearOfTheSlider) {
  // Compares screen coordinates, so the rectangles share one origin.
  auto screenRect = [&](int id) {
    RECT r{};
    ::GetWindowRect(Item(id), &r);
    return r;
  };
  const RECT slider = screenRect(CTB_Slider::IDC_TRACKBAR);
  for (int id : {CTB_Slider::IDC_NUMBER, CTB_Slider::IDC_SPIN, CTB_Slider::IDC_UNITS}) {
    const RECT r = screenRect(id);
    // Two rectangles overlap when, on both axes, each begins before the other ends. The strict
    // comparison lets controls touch at an edge without counting as overlapping.
    const bool overlap = r.left < slider.right && slider.left < r.right && r.top < slider.bottom && slider.top < r.bottom;
    EXPECT_FALSE(overlap) << id;
  }
}

TEST_F(TB_SliderTest, TheUnitListHoldsTheUnitsWithPercentAndStartsOnPx) {
  HWND list = Item(CTB_Slider::IDC_UNITS);
  // The order matters as well as the content, since the loop compares by index. The last entry is
  // no unit but the command that clears the property.
  const char16_t* expected[] = {u"in", u"cm", u"mm", u"px", u"pt", u"pc", u"%", u"em", u"ex",
                                u"rem", u"vw", u"vh", u"vm", u"ch", u"fr", u"消去"};
  ASSERT_EQ(::SendMessageW(list, CB_GETCOUNT, 0, 0), 16);
  for (int i = 0; i < 16; ++i) {
    // CB_GETLBTEXT takes no buffer length; 16 characters hold the longest entry and its closing
    // zero.
    char16_t item[16] = {};
    ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::u16string(item), std::u16string(expected[i])) << i;
  }
  EXPECT_EQ(Text(CTB_Slider::IDC_UNITS), CString(u"px"));
}

// Loading a value puts the thumb at 50 whatever the number is, and the range is built around the
// value. Position 50 then stands for the middle of the range, and positions above it climb ever
// more steeply.
TEST_F(TB_SliderTest, LoadedValuesCentreTheTrackbarAndItsPositionsMapNonLinearly) {
  struct Case {
    const char* what;
    const char16_t* value;
    int flags;
    const char16_t* edit;
    double low, high;
    int position;
    double atPosition;
  };
  // With 12px the range is 0 to 24. From 50 to 80 the value gains 0.3 * 8 * 24 = 57.6, so 80 reads
  // 12 + 57.6 = 69.6; the last stretch to 100 adds 0.2 * 64 * 24 = 307.2, giving 376.8. A small or
  // missing number still gets the range 0 to 2, so 0.5em reads 1 at the centre. With flags 7, -3px
  // spans -6 to 8, whose middle is 1 and not the loaded -3.
  const Case cases[] = {
      {"12px at 80", u"12px", 2, u"12.000", 0, 24, 80, 69.6},
      {"12px at 100", u"12px", 2, u"12.000", 0, 24, 100, 12 + 0.3 * 8 * 24 + 0.2 * 64 * 24},
      {"12px at 0", u"12px", 2, u"12.000", 0, 24, 0, 0},
      {"0.5em stands for 1", u"0.5em", 2, u"0.500", 0, 2, 50, 1},
      {"negatives, at 0", u"-3px", 7, u"-3.000", -6, 8, 0, -6},
      {"negatives, at 50", u"-3px", 7, u"-3.000", -6, 8, 50, 1},
      {"no number", u"auto", 2, u"0.000", 0, 2, 50, 1},
  };
  for (const Case& c : cases) {
    Editor().SetValue(u"width", c.value, c.flags);
    EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(c.edit)) << c.what;
    EXPECT_EQ(::SendMessageW(Item(CTB_Slider::IDC_TRACKBAR), TBM_GETPOS, 0, 0), 50) << c.what;
    EXPECT_DOUBLE_EQ(Editor().GetLow(), c.low) << c.what;
    EXPECT_DOUBLE_EQ(Editor().GetHigh(), c.high) << c.what;
    // The thumb is moved after the range checks, because loading has just put it back to 50.
    SetTrackbar(c.position);
    EXPECT_NEAR(Editor().SliderValue(), c.atPosition, 1e-9) << c.what;
  }
}

TEST_F(TB_SliderTest, TheTrackbarWritesTheTrimmedValueAndTheEditFollows) {
  Editor().SetValue(u"width", u"12px", 2);
  SetTrackbar(80);
  // OnSlider takes the thumb's position, writes the value without trailing zeros and copies the
  // number to the edit, whereas a freshly loaded number shows three decimals.
  Editor().OnSlider(m_box, nullptr);
  EXPECT_EQ(Inline(u"width"), CString(u"69.6px"));
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"69.6"));
  // Through the panel: Exchange marks it dirty and writes the slider's value.
  SetTrackbar(50);
  // Binding reloads the width from the box, now 69.6px, and centres the thumb on it. Position 50
  // therefore means 69.6 again, and Exchange writes back the same value instead of the 12px that
  // 50 stood for earlier.
  m_slider.BindToElement(u"width", m_box);
  m_slider.Exchange(m_box, 1);
  EXPECT_TRUE(m_slider.IsDirty());
  EXPECT_EQ(Inline(u"width"), CString(u"69.6px"));
}

TEST_F(TB_SliderTest, ChangingTheUnitConvertsAndClearRemovesTheProperty) {
  Editor().SetValue(u"width", u"16px", 2);
  SelectUnit(u"em");
  // WriteValue notices that the list shows another unit than the number was in and converts before
  // writing: 16px at a font size of 16px is 1em. A converted number keeps its three decimals in
  // the style too.
  Editor().WriteValue(m_box);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"1.000"));
  EXPECT_EQ(Inline(u"width"), CString(u"1.000em"));

  // "消去": the edit empties, the property goes, the previous unit comes back.
  SelectUnit(u"消去");
  Editor().WriteValue(m_box);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u""));
  EXPECT_EQ(Inline(u"width"), CString(u""));
  EXPECT_EQ(Text(CTB_Slider::IDC_UNITS), CString(u"em"));
}

// The conversion must read full-width digits like plain ones, and a text it cannot read must not
// reach the element.
TEST_F(TB_SliderTest, ChangingTheUnitConvertsAFullWidthNumberAndLeavesATextThatIsNoNumber) {
  Editor().SetValue(u"width", u"16px", 2);
  m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, u"１６");
  SelectUnit(u"em");
  Editor().WriteValue(m_box);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"1.000"));
  EXPECT_EQ(Inline(u"width"), CString(u"1.000em"));

  // Nothing to convert: the element keeps its width, the edit its text, and the number typed
  // next is taken in the unit the list shows.
  m_box.SetStyleValueChecked(u"width", u"200px");
  m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, u"abc");
  SelectUnit(u"px");
  Editor().WriteValue(m_box);
  // The template path has to refuse the unreadable text as well; otherwise the placeholder would
  // put abc into the width.
  Editor().WriteTemplateConverted(m_box, u"~~wild~~");
  EXPECT_EQ(Inline(u"width"), CString(u"200px"));
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"abc"));
  // Although abc could not be converted, px has become the unit of the edit. So 32 counts as px
  // and turns into 32 / 16 = 2em; had em stayed the starting unit, nothing would have been
  // divided.
  m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, u"32");
  SelectUnit(u"em");
  Editor().WriteValue(m_box);
  EXPECT_EQ(Inline(u"width"), CString(u"2.000em"));
}

// An em is relative to an element's font size. With no element there is nothing to measure
// against, so the number stays 16.000 and is not guessed.
TEST_F(TB_SliderTest, ConvertingWithoutAnElementKeepsTheNumber) {
  Editor().SetValue(u"width", u"16px", 2);
  SelectUnit(u"em");
  Editor().ConvertUnitOnly(nullptr);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"16.000"));
}

// A step up multiplies by 1.1 and a step down by 0.9, so up and then down does not return to the
// start: 10 becomes 11 and then 9.9. The range follows the number, with 22 as twice 11.
TEST_F(TB_SliderTest, SpinStepsScaleTheNumberAndWriteNothing) {
  Editor().SetValue(u"width", u"10px", 2);
  Editor().SpinStep(TRUE);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"11.000"));
  EXPECT_DOUBLE_EQ(Editor().GetHigh(), 22);
  Editor().SpinStep(FALSE);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"9.900"));
  // Stepping changes the edit alone; the box still has the width from the page.
  EXPECT_EQ(Inline(u"width"), CString(u"200px"));
  // The spin's notification is answered with 1 and steps the number.
  NMUPDOWN change{};
  change.hdr.hwndFrom = Item(CTB_Slider::IDC_SPIN);
  change.hdr.idFrom = CTB_Slider::IDC_SPIN;
  change.hdr.code = UDN_DELTAPOS;
  // A positive delta steps up: 9.9 * 1.1 = 10.89.
  change.iDelta = 1;
  EXPECT_EQ(m_slider.SendMessage(WM_NOTIFY, CTB_Slider::IDC_SPIN, reinterpret_cast<LPARAM>(&change)), 1);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"10.890"));
}

TEST_F(TB_SliderTest, SpinStepsFromZeroMoveByTheUnitsOwnStep) {
  // Scaling would leave 0 where it is: an unset margin or a letter spacing of normal.
  struct Case {
    const char16_t* unit;
    int flags;
    BOOL up;
    const char16_t* number;
  };
  // The step is 1 for px, pt and percent and 0.1 for em, rem and cm. Going down from 0 stops at 0
  // with flags 2, while flags 7 let the number turn negative.
  const Case cases[] = {
      {u"px", 2, TRUE, u"1.000"},  {u"pt", 2, TRUE, u"1.000"},   {u"em", 2, TRUE, u"0.100"},
      {u"cm", 2, TRUE, u"0.100"},  {u"%", 2, TRUE, u"1.000"},    {u"px", 2, FALSE, u"0.000"},
      {u"px", 7, FALSE, u"-1.000"}, {u"rem", 7, FALSE, u"-0.100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << CString(c.unit).ToUtf8() << " flags " << c.flags << (c.up ? " up" : " down"));
    Editor().SetValue(u"margin-left", CString(u"0") + c.unit, c.flags);
    SelectUnit(c.unit);
    Editor().SpinStep(c.up);
    EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(c.number));
  }
}

TEST_F(TB_SliderTest, APanelStartsFromTheValueInForceWhereTheStyleNamesNoLength) {
  // The box's text is 16px; a line of normal height is taller than its font, shorter than twice it.
  struct Case {
    const char16_t* property;
    const char16_t* value;
    const char16_t* start;  // null: a normal line height, measured
  };
  // A missing or keyword font size gives the size in force, 16px, and a bare line height is
  // multiplied by it: 1.5 * 16 = 24px. A value that already has a unit comes back as written, so
  // 2em is not turned into px. An empty margin and a normal letter spacing pass through unchanged.
  const Case cases[] = {
      {u"font-size", u"", u"16px"},        {u"font-size", u"medium", u"16px"},
      {u"font-size", u"2em", u"2em"},      {u"line-height", u"1.5", u"24px"},
      {u"line-height", u"20px", u"20px"},  {u"line-height", u"normal", nullptr},
      {u"margin-left", u"", u""},          {u"letter-spacing", u"normal", u"normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << CString(c.property).ToUtf8() << ": " << CString(c.value).ToUtf8());
    const CString start = CTB_Slider::ValueInForce(c.property, c.value, m_box);
    if (c.start) {
      EXPECT_EQ(start, CString(c.start));
      continue;
    }
    const double px = CHtmlStr(start).GetNumberValue();
    EXPECT_EQ(CHtmlStr(start).GetUnitPart(), CString(u"px"));
    // The height of a normal line depends on the font found at run time, so the test gives bounds
    // instead of an exact number.
    EXPECT_GT(px, 16);
    EXPECT_LT(px, 32);
  }
  // Without an element no value in force can be looked up, and the result is empty.
  EXPECT_EQ(CTB_Slider::ValueInForce(u"font-size", u"", nullptr), CString());
}

TEST_F(TB_SliderTest, TheReadTextsFollowTheUnitList) {
  struct Case {
    const char* what;
    const char16_t* edit;
    const char16_t* unit;
    const char16_t* valueText;
    const char16_t* parameter;
  };
  // GetValueText drops zeros only after a decimal point, so 12.500 becomes 12.5 but 100 stays 100.
  // GetParameter keeps the edit's text as it stands. On the entry that is no unit, the first
  // returns the entry itself while the second falls back to px, even though the case before had
  // selected percent.
  const Case cases[] = {
      {"trimmed number with unit", u"12.500", u"pt", u"12.5pt", u"12.500pt"},
      {"whole number", u"12.000", u"px", u"12px", u"12.000px"},
      {"no point", u"100", u"%", u"100%", u"100%"},
      {"an entry that is no unit", u"7.000", u"消去", u"消去", u"7.000px"},
  };
  for (const Case& c : cases) {
    m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, c.edit);
    SelectUnit(c.unit);
    EXPECT_EQ(Editor().GetValueText(), CString(c.valueText)) << c.what;
    CString parameter;
    EXPECT_EQ(m_slider.GetParameter(parameter), CString(c.parameter)) << c.what;
  }
}

// The focus tells a user's action from a change made by the program. The same messages are sent
// first without the focus and then with it, and only the second round may reach the owner.
TEST_F(TB_SliderTest, ControlsReportToTheOwnerOnlyWhileTheyHaveTheFocus) {
  m_slider.ShowWindow(SW_SHOW);
  ::SetFocus(nullptr);
  PumpPending();
  // Showing the panel may already have reported something; clearing here leaves the first check
  // with nothing but what follows.
  m_owner.received.clear();
  const LPARAM trackbar = reinterpret_cast<LPARAM>(Item(CTB_Slider::IDC_TRACKBAR));
  // The program's own changes: nothing.
  m_slider.SendMessage(WM_HSCROLL, TB_THUMBTRACK, trackbar);
  m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, u"5");
  PumpPending();
  EXPECT_TRUE(m_owner.received.empty());
  EXPECT_FALSE(m_slider.IsDirty());

  ::SetFocus(Item(CTB_Slider::IDC_TRACKBAR));
  m_slider.SendMessage(WM_HSCROLL, TB_THUMBTRACK, trackbar);
  m_slider.SendMessage(WM_HSCROLL, TB_ENDTRACK, trackbar);
  ::SetFocus(Item(CTB_Slider::IDC_NUMBER));
  m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, u"6");
  ::SetFocus(Item(CTB_Slider::IDC_UNITS));
  m_slider.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_Slider::IDC_UNITS, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Item(CTB_Slider::IDC_UNITS)));
  // Delivers what is still queued before the recorder is read.
  PumpPending();
  struct Expected {
    UINT code;
    UINT high;
  };
  // Four actions give five reports, since ending the drag reports both a change and the release.
  // The high word names the source: 1 for the trackbar, 3 for the typed number, 2 for the unit
  // list.
  const Expected expected[] = {{APN_PANEL_DIRTY, 1}, {APN_PANEL_DIRTY, 1}, {APN_PANEL_SLIDER_RELEASED, 1},
                               {APN_PANEL_VALUE_SET, 3}, {APN_PANEL_DIRTY, 2}};
  std::vector<RecordedNotify> panelCodes;
  for (const RecordedNotify& r : m_owner.received)
    if (r.code != APN_PANEL_SHOWN) panelCodes.push_back(r);
  ASSERT_EQ(panelCodes.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(panelCodes[i].code, expected[i].code) << i;
    EXPECT_EQ(panelCodes[i].high, expected[i].high) << i;
    // The panel passes its own address along, which lets an owner with several panels tell them
    // apart.
    EXPECT_EQ(panelCodes[i].lParam, reinterpret_cast<LPARAM>(&m_slider)) << i;
  }
  // Only the typed number marks the panel dirty.
  EXPECT_TRUE(m_slider.IsDirty());
  m_slider.HidePanel();
}

TEST_F(TB_SliderTest, CommittingWritesTheTypedValueAndReleasingForgetsTheTarget) {
  m_slider.BindToElementWithCaption(u"font-size", m_box, u"文字サイズ：");
  EXPECT_EQ(Text(CTB_Slider::IDC_CAPTION), CString(u"文字サイズ："));
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"16.000"));
  EXPECT_EQ(m_slider.GetTarget(), static_cast<IHTMLElement*>(m_box));
  m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, u"20");
  SelectUnit(u"pt");
  // Committing writes the typed number in the unit the list shows, without converting it: 20 with
  // pt selected becomes 20pt. The range is rebuilt around it, hence 40.
  m_slider.CommitValue(m_box, 3);
  EXPECT_EQ(Inline(u"font-size"), CString(u"20pt"));
  EXPECT_DOUBLE_EQ(Editor().GetHigh(), 40);
  // Releasing the slider ends the binding, so later calls in this test have to hand over the
  // element themselves.
  m_slider.OnSliderReleased(m_box, 1);
  EXPECT_EQ(m_slider.GetTarget(), nullptr);
  // A template: "~~wild~~" in any case becomes the typed value.
  m_slider.Bind(u"margin-left", u"4px", u"余白", 2);
  m_slider.ApplyTemplate(m_box, 0, u"~~WILD~~");
  EXPECT_EQ(Inline(u"margin-left"), CString(u"4px"));
}

TEST_F(TB_SliderTest, ATypedTextThatIsNoNumberWritesNothingAndFullWidthDigitsCount) {
  struct Case {
    const char* what;
    const char16_t* typed;
    const char16_t* written;  // the inline width after committing; "200px" is the width before
  };
  // The whole text must be one number after trimming and narrowing full-width characters; 20px
  // typed into the edit is refused rather than read as 20. A negative number is refused because a
  // width takes none, yet minus zero passes and keeps its sign.
  const Case cases[] = {
      {"letters", u"abc", u"200px"},
      {"Japanese", u"あいう", u"200px"},
      {"an emptied edit", u"", u"200px"},
      {"a sign alone, half typed", u"-", u"200px"},
      {"a unit typed into the edit", u"20px", u"200px"},
      {"two points", u"1.2.3", u"200px"},
      {"a negative number, which no width takes", u"-20", u"200px"},
      {"blanks around the number", u" 12.50 ", u"12.5px"},
      {"full-width digits", u"２０", u"20px"},
      {"full-width sign and point, negative", u"－５．５", u"200px"},
      {"minus zero", u"-0", u"-0px"},
  };
  for (const Case& c : cases) {
    // Starting from 200px makes a refusal visible as an unchanged width.
    m_box.SetStyleValueChecked(u"width", u"200px");
    m_slider.Bind(u"width", u"200px", u"幅", 4);
    m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, c.typed);
    SelectUnit(u"px");
    m_slider.CommitValue(m_box, 3);
    EXPECT_EQ(Inline(u"width"), CString(c.written)) << c.what;
    // The same holds for a template that takes the typed value.
    m_box.SetStyleValueChecked(u"width", u"200px");
    m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, c.typed);
    m_slider.ApplyTemplate(m_box, 0, u"~~wild~~");
    EXPECT_EQ(Inline(u"width"), CString(c.written)) << c.what << " (template)";
  }
}

// A negative number goes only where CSS takes one: typed, through a template or converted to
// another unit, a negative size, padding, border width, radius, font size or line height
// leaves the declaration the element had; a margin, indent or spacing takes it.
TEST_F(TB_SliderTest, ANegativeNumberIsWrittenOnlyWhereThePropertyTakesOne) {
  struct Case {
    const char16_t* property;
    const char16_t* typed;
    const char16_t* written;  // the inline value after committing; "3px" is the value before
  };
  // The rule goes by property name without regard to case, as PADDING shows, and not by the flags,
  // which are 2 throughout. The positive padding shows that the property itself can be written.
  const Case cases[] = {
      {u"font-size", u"-5", u"3px"},
      {u"padding-left", u"-7", u"3px"},
      {u"PADDING", u"-7", u"3px"},
      {u"height", u"-1", u"3px"},
      {u"max-width", u"-1", u"3px"},
      {u"line-height", u"-2", u"3px"},
      {u"border-top-width", u"-2", u"3px"},
      {u"border-radius", u"-4", u"3px"},
      {u"column-gap", u"-4", u"3px"},
      {u"padding-left", u"7", u"7px"},
      {u"margin-left", u"-7", u"-7px"},
      {u"margin-top", u"－５．５", u"-5.5px"},
      {u"text-indent", u"-2", u"-2px"},
      {u"letter-spacing", u"-1", u"-1px"},
  };
  for (const Case& c : cases) {
    const std::string what = CString(c.property).ToUtf8() + " " + CString(c.typed).ToUtf8();
    m_box.SetStyleValueChecked(c.property, u"3px");
    m_slider.Bind(c.property, u"3px", u"値", 2);
    m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, c.typed);
    SelectUnit(u"px");
    m_slider.CommitValue(m_box, 3);
    EXPECT_EQ(Inline(c.property), CString(c.written)) << what;
    m_box.SetStyleValueChecked(c.property, u"3px");
    m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, c.typed);
    m_slider.ApplyTemplate(m_box, 0, u"~~wild~~");
    EXPECT_EQ(Inline(c.property), CString(c.written)) << what << " (template)";
  }
  // Converted to another unit: a refused number is not written in that unit either.
  for (const char16_t* property : {u"font-size", u"margin-left"}) {
    // The number is typed as px and then converted, so the sign check has to hold on this path
    // too.
    m_box.SetStyleValueChecked(property, u"3px");
    m_slider.Bind(property, u"3px", u"値", 2);
    m_slider.SetDlgItemText(CTB_Slider::IDC_NUMBER, u"-12");
    SelectUnit(u"pt");
    Editor().WriteValue(m_box);
    const bool takes = CString(property) == u"margin-left";
    // 96px and 72pt both make an inch, so -12px is -9pt. The margin takes it, and the font size
    // keeps 3px.
    EXPECT_EQ(Inline(property).ToUtf8(), takes ? "-9.000pt" : "3px") << CString(property).ToUtf8();
  }
}

TEST_F(TB_SliderTest, ReadingFromTheElementTakesTheInlineValueAndItsUnit) {
  struct Case {
    const char* what;
    const char16_t* inlineValue;
    const char16_t* edit;
    const char16_t* unit;
    double high;
  };
  const Case cases[] = {
      {"em", u"12.5em", u"12.5", u"em", 25},
      {"percent", u"40%", u"40", u"%", 80},
      {"no unit: px", u"0", u"0", u"px", 2},
  };
  for (const Case& c : cases) {
    m_box.SetStyleValue(u"width", c.inlineValue);
    // Loads a different value first, so that the number and unit checked below must come from the
    // element.
    Editor().SetValue(u"width", u"1px", 2);
    Editor().ReadFromElement(m_box);
    EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(c.edit)) << c.what;
    EXPECT_EQ(Text(CTB_Slider::IDC_UNITS), CString(c.unit)) << c.what;
    // The upper end is twice the number read, 25 for 12.5em; for 0, where doubling would leave no
    // range, it is 2.
    EXPECT_DOUBLE_EQ(Editor().GetHigh(), c.high) << c.what;
  }
  // A unit the list does not hold leaves the list as it was when a value is loaded.
  SelectUnit(u"pt");
  // The number is still taken from a text with an unknown unit, but the list stays on pt instead
  // of losing its selection.
  Editor().SetValue(u"width", u"3furlongs", 2);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"3.000"));
  EXPECT_EQ(::SendMessageW(Item(CTB_Slider::IDC_UNITS), CB_GETCURSEL, 0, 0),
            ::SendMessageW(Item(CTB_Slider::IDC_UNITS), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"pt")));
}

TEST_F(TB_SliderTest, CornerRadiiSpanZeroToThirtyWithTheirOwnPercentAxis) {
  // The values before the slash are horizontal radii and those after it vertical, so the top left
  // corner has 6px across and 9px down.
  m_box.SetStyleValue(u"border-radius", u"6px 2px / 9px 3px");
  m_slider.BindToCornerRadius(CAnalRadius::kTopLeft, m_box);
  EXPECT_EQ(m_slider.GetProperty(), CString(u"border-radius"));
  EXPECT_EQ(Editor().GetFlags(), 7);
  EXPECT_DOUBLE_EQ(Editor().GetLow(), 0);
  EXPECT_DOUBLE_EQ(Editor().GetHigh(), 30);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"6.000"));
  SetTrackbar(50);
  // The range is fixed and not built around the loaded radius, so the centre reads 15 and not 6.
  // Flags 7 also give no negative low end here, unlike a plain value loaded with them.
  EXPECT_DOUBLE_EQ(Editor().SliderValue(), 15);
  // The vertical radius of the same corner is bound separately, with flags of its own.
  m_slider.BindToCornerRadiusV(CAnalRadius::kTopLeft, m_box);
  EXPECT_EQ(Editor().GetFlags(), 5);
  EXPECT_EQ(Text(CTB_Slider::IDC_NUMBER), CString(u"9.000"));
}

}  // namespace
