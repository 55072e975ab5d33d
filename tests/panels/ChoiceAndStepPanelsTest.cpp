// The choice and step amount panels of the main tool bars: what a fresh panel gives as its
// parameter, how the radio choices and the list entries map to CSS words, that a chosen border
// kind is reported even when it was chosen already (so its command runs again), how a typed
// amount is read, and which sides the margin and padding panels step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/IMainFrameHost.h"
#include "panels/DlgCombo.h"
#include "panels/TB_ClassClear.h"
#include "panels/TB_FontWeight.h"
#include "panels/TB_FontsizeUp.h"
#include "panels/TB_Indent.h"
#include "panels/TB_LeftBorderType.h"
#include "panels/TB_Margins.h"
#include "panels/TB_SetClear.h"
#include "platform/base/Utf.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/foundation/FakeMainFrameHost.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

// Drives the panels as real, hidden windows made from dialog templates on a headless display. The
// fixture creates each panel through Make and sets m_owner as its owner, so whatever a panel
// reports ends up in a recorder once the pending messages are pumped. The tests set the child
// controls directly, then read the outcome back through GetParameter and GetAmount, or through the
// steps a recording frame receives from Apply. Each test destroys its panels' windows itself,
// before TearDown destroys the owner's.
class ChoiceAndStepPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The display and resources come first because the owner window and every later Make, which
    // names its template by number, build on them.
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
    // A failed assertion here makes gtest skip the test body, so no test runs without an owner;
    // TearDown still runs.
    ASSERT_TRUE(m_owner.CreateTopLevel());
  }
  void TearDown() override { m_owner.DestroyWindow(); }
  // The template number is a parameter because several panel classes share one template: 211
  // serves all the border kinds. The creation check is EXPECT, since ASSERT cannot be used in a
  // function that returns a value.
  template <typename Panel>
  std::unique_ptr<Panel> Make(UINT templateId, const FrameRoles& roles = {}) {
    auto panel = std::make_unique<Panel>();
    // Given before Create, so that code running during window creation already finds the roles in
    // place.
    panel->GiveRoles(roles);
    EXPECT_TRUE(panel->Create(templateId, nullptr));
    // Create gets no parent, so this call is what ties the panel to the recorder.
    panel->SetOwnerWnd(&m_owner);
    return panel;
  }
  static std::u16string Parameter(CTB_Base& panel) {
    CString out;
    return panel.GetParameter(out).GetString();
  }
  static std::u16string Text(CWnd& panel, int id) {
    CString text;
    panel.GetDlgItemText(id, text);
    return text.GetString();
  }

  // Declared before m_owner, so it is constructed first and destroyed last, outliving the owner
  // object.
  CWinApp m_app{u"Quorvane"};
  CNotifyRecorder m_owner;
};

TEST_F(ChoiceAndStepPanelsTest, FreshPanelsGiveTheirInitialParameterAndHeading) {
  struct Case {
    const char* what;
    std::unique_ptr<CTB_Base> panel;
    // 0 goes with a null heading and means that no heading is compared.
    int headingId;
    const char16_t* heading;
    const char16_t* parameter;
  };
  // Filled by push_back because an initializer list would have to copy its elements, and a Case
  // holding a unique_ptr can only be moved.
  std::vector<Case> cases;
  cases.push_back({"left kind", Make<CTB_LeftBorderType>(211), 1098, u"左境界線の種類:", u"solid"});
  cases.push_back({"right kind", Make<CTB_RightBorderType>(211), 1098, u"右境界線の種類:", u"solid"});
  cases.push_back({"top kind", Make<CTB_TopBorderType>(211), 1098, u"上境界線の種類:", u"solid"});
  cases.push_back({"bottom kind", Make<CTB_BottomBorderType>(211), 1098, u"下境界線の種類:", u"solid"});
  cases.push_back({"all kinds", Make<CTB_BorderType>(211), 1098, u"境界線の種類:", u"solid"});
  cases.push_back({"clear", Make<CTB_SetClear>(255), 0, nullptr, u"left"});
  cases.push_back({"class clear", Make<CTB_ClassClear>(286), 0, nullptr, u"all"});
  cases.push_back({"style clear", Make<CTB_StyleClear>(259), 0, nullptr, u"all"});
  cases.push_back({"left wider", Make<CTB_BorderLeftSizeUp>(217), 1112, u"境界線(左）を太く：", u"1"});
  cases.push_back({"all wider", Make<CTB_BorderSizeUp>(217), 1112, u"四辺の境界線を太く：", u"1"});
  cases.push_back({"width up", Make<CTB_WidthUp>(217), 1112, u"オブジェクトの幅を広く：", u"1"});
  cases.push_back({"height up", Make<CTB_HeightUp>(217), 1112, u"オブジェクトの背を高く：", u"1"});
  cases.push_back({"bottom thinner", Make<CTB_BorderBottomSizeDown>(218), 1113, u"境界線(下)を細く：", u"-1"});
  cases.push_back({"width down", Make<CTB_WidthDown>(218), 1113, u"オブジェクトの幅を狭く：", u"-1"});
  cases.push_back({"height down", Make<CTB_HeightDown>(218), 1113, u"オブジェクトの背を低く：", u"-1"});
  // The sign of the parameter carries the direction: the two indent classes share template 221 and
  // give 12 and -12.
  cases.push_back({"indent", Make<CTB_Indent>(221), 1106, u"インデントを上げる：", u"12"});
  cases.push_back({"indent minus", Make<CTB_IndentMinus>(221), 1106, u"インデントを下げる：", u"-12"});
  cases.push_back({"margins", Make<CTB_Margins>(222), 1108, u"境界線外の余白を広げる：", u"1"});
  cases.push_back({"margins smaller", Make<CTB_Margins2>(222), 1108, u"境界線外の余白を縮める：", u"-1"});
  cases.push_back({"padding", Make<CTB_Padding>(222), 1108, u"境界線内の余白を広げる：", u"1"});
  cases.push_back({"padding smaller", Make<CTB_Padding2>(222), 1108, u"境界線内の余白を縮める：", u"-1"});
  cases.push_back({"font weight", Make<CTB_FontWeight>(220), 0, nullptr, u"100"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.panel->GetSafeHwnd());
    EXPECT_FALSE(c.panel->IsWindowVisible());
    EXPECT_EQ(Parameter(*c.panel), std::u16string(c.parameter));
    if (c.heading) EXPECT_EQ(Text(*c.panel, c.headingId), std::u16string(c.heading));
    c.panel->DestroyWindow();
  }
}

TEST_F(ChoiceAndStepPanelsTest, TheBorderKindIsTheWordInBracketsAndEveryChoiceIsReported) {
  auto panel = Make<CTB_TopBorderType>(211);
  // The id constant comes from the left border class but is valid here, as both classes use
  // template 211.
  CDlgCombo list(*panel, CTB_LeftBorderType::IDC_KINDS);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GetCount(), 5);
  const char16_t* words[] = {u"none", u"dotted", u"dashed", u"solid", u"double"};
  for (int i = 0; i < 5; ++i) {
    // SetCurSel sends no notification to the parent, so this loop adds nothing to the reports
    // counted below.
    list->SetCurSel(i);
    EXPECT_EQ(Parameter(*panel), std::u16string(words[i])) << i;
  }
  // A completed choice, also of the entry already chosen, reports the panel to its owner.
  for (int i = 0; i < 2; ++i)
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_LeftBorderType::IDC_KINDS, CBN_SELENDOK),
                       reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
  PumpPending();
  EXPECT_EQ(m_owner.Count(APN_PANEL_DIRTY), 2);
  EXPECT_TRUE(panel->IsDirty());
  // Runs over everything received, so a message of another kind with a different lParam would fail
  // here too.
  for (const RecordedNotify& r : m_owner.received) EXPECT_EQ(r.lParam, reinterpret_cast<LPARAM>(panel.get()));
  panel->DestroyWindow();
}

TEST_F(ChoiceAndStepPanelsTest, RadioChoicesMapToTheirWordsAndReportNothing) {
  auto clear = Make<CTB_SetClear>(255);
  struct Case {
    int checked;  // 0: none checked
    const char16_t* word;
  };
  // With no radio button checked the word is the same as for 1009, "both".
  const Case cases[] = {{1008, u"none"}, {1006, u"left"}, {1007, u"right"}, {1009, u"both"}, {0, u"both"}};
  for (const Case& c : cases) {
    // CheckDlgButton does not clear the other buttons of a group, so all four are set each time;
    // for 0 this leaves none checked.
    for (int id : {1006, 1007, 1008, 1009}) clear->CheckDlgButton(id, id == c.checked ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(Parameter(*clear), std::u16string(c.word)) << c.checked;
  }
  auto classes = Make<CTB_ClassClear>(286);
  auto styles = Make<CTB_StyleClear>(259);
  classes->CheckDlgButton(1138, BST_UNCHECKED);
  classes->CheckDlgButton(1139, BST_CHECKED);
  styles->CheckDlgButton(1123, BST_UNCHECKED);
  styles->CheckDlgButton(1124, BST_CHECKED);
  EXPECT_EQ(Parameter(*classes), u"part");
  EXPECT_EQ(Parameter(*styles), u"part");
  // Without pumping first, a posted report would still be queued and the emptiness check would
  // pass wrongly.
  PumpPending();
  EXPECT_TRUE(m_owner.received.empty());
  for (CTB_Base* p : {static_cast<CTB_Base*>(clear.get()), static_cast<CTB_Base*>(classes.get()),
                      static_cast<CTB_Base*>(styles.get())})
    p->DestroyWindow();
}

TEST_F(ChoiceAndStepPanelsTest, TypedAmountsArePassedUnchangedAndReadAsTheirLeadingInteger) {
  struct Case {
    const char16_t* typed;
    int amount;
  };
  // Reading skips leading blanks and stops at the first character that is no digit: " 7pt" gives 7
  // and "12.9" gives 12. Text without a leading number gives 0, and an oversized one is held at
  // 1000000000.
  const Case cases[] = {{u"5", 5},     {u"-3", -3},   {u" 7pt", 7},   {u"abc", 0},         {u"", 0},
                        {u"+4", 4},    {u"250", 250}, {u"12.9", 12},  {u"99999999999999", 1000000000},
                        // Typed on a Japanese keyboard: full-width digits, sign and blank.
                        {u"５", 5},    {u"－１２", -12}, {u"　３", 3}, {u"２ｐｘ", 2}};
  auto panel = Make<CTB_BorderLeftSizeUp>(217);
  for (const Case& c : cases) {
    panel->SetDlgItemText(CTB_FontsizeUp::IDC_AMOUNT, c.typed);
    // The parameter is the text itself; the range of the arrows does not bind what is typed.
    EXPECT_EQ(Parameter(*panel), std::u16string(c.typed));
    EXPECT_EQ(panel->GetAmount(), c.amount) << Utf16ToUtf8(c.typed);
    // The free function must agree with the panel's own reading of the same text.
    EXPECT_EQ(ReadStepAmount(c.typed), c.amount);
  }
  panel->DestroyWindow();
}

// A frame that records the steps the margin and padding panels ask for.
class StepRecordingHost : public CFakeMainFrameHost {
 public:
  // Records a call as property, blank and step, such as "margin-left -1". The element pointer is
  // optional and is set to null, as this frame has no element to return.
  void StepBlockStyle(LPCWSTR property, int step, IHTMLElement** element) override {
    steps.push_back(std::u16string(property) + u" " + Utf8ToUtf16(std::to_string(step)));
    if (element) *element = nullptr;
  }
  std::vector<std::u16string> steps;
};

TEST_F(ChoiceAndStepPanelsTest, MarginAndPaddingPanelsStepTheirCheckedSidesInOrder) {
  // Declared before the panels, so it outlives the objects that were given its roles.
  StepRecordingHost host;
  auto margins = Make<CTB_Margins2>(222, host.Roles());
  auto padding = Make<CTB_Padding>(222, host.Roles());
  IHTMLElement* element = nullptr;

  // Nothing has been set on this panel, so the four steps show that all sides start checked and
  // that the amount starts at -1.
  EXPECT_TRUE(margins->Apply(&element));
  EXPECT_EQ(host.steps, (std::vector<std::u16string>{u"margin-left -1", u"margin-top -1", u"margin-right -1",
                                                     u"margin-bottom -1"}));
  host.steps.clear();
  // The typed 4 replaces the initial 1; with left and bottom unchecked, only top and right are
  // stepped.
  padding->SetDlgItemText(CTB_Margins::IDC_AMOUNT, u"4");
  padding->CheckDlgButton(CTB_Margins::IDC_LEFT, BST_UNCHECKED);
  padding->CheckDlgButton(CTB_Margins::IDC_BOTTOM, BST_UNCHECKED);
  EXPECT_TRUE(padding->Apply(&element));
  EXPECT_EQ(host.steps, (std::vector<std::u16string>{u"padding-top 4", u"padding-right 4"}));

  // No side left: nothing is stepped, and the caller learns it.
  host.steps.clear();
  // Left and bottom are still unchecked from above, so clearing these two leaves no side.
  for (int id : {CTB_Margins::IDC_TOP, CTB_Margins::IDC_RIGHT}) padding->CheckDlgButton(id, BST_UNCHECKED);
  EXPECT_FALSE(padding->Apply(&element));
  EXPECT_TRUE(host.steps.empty());
  margins->DestroyWindow();
  padding->DestroyWindow();
}

}  // namespace
