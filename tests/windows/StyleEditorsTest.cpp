// The editors the analysis and CSS windows reach through the interface start-up registers: each
// runs its dialog modally over the owner, starts it as the caller asks and gives back what the
// dialog adopted, or nothing when it was closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "tests/windows/StyleDialogTestUtil.h"
#include "text/StrArray.h"
#include "windows/AttrDialog.h"
#include "windows/StyleDialog.h"
#include "windows/StyleEditors.h"

namespace {

using namespace styletest;

// Runs `step` on the dialog inside the next modal loop once its page is complete, retried a
// bounded number of times so that a dialog that never gets ready fails the test instead of
// hanging it.
std::function<bool(CWnd*)> g_step;
// Failed attempts of the current step; InNextDialog sets it back to 0, so each dialog gets the
// full count.
int g_tries = 0;
// A timer callback that keeps itself going: while the step says no, it posts its own WM_TIMER
// again, so the next attempt comes from whichever message loop is then running, the dialog's modal
// one included.
void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  // Null when the active window has no permanent CWnd. The step's dynamic_cast then gives null
  // too, which counts as one more failed attempt.
  CWnd* active = CWnd::FromHandlePermanent(::GetActiveWindow());
  if (g_step && !g_step(active) && ++g_tries < 20000) {
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, id, reinterpret_cast<LPARAM>(&RunStep));
    return;
  }
  ::KillTimer(nullptr, id);
  // The count reaches 20000 only when no attempt succeeded. Cancelling the active window ends its
  // modal run, so a test that waits for IDOK fails instead of hanging.
  if (g_step && g_tries >= 20000) ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
  // A tick that arrives later finds no step and merely kills its timer.
  g_step = nullptr;
}

// Must be called before the modal call it is meant for, since that call returns only after the
// dialog closes. Whatever `drive` captures by reference has to live until then.
template <class Dialog>
void InNextDialog(std::function<void(Dialog&)> drive) {
  g_tries = 0;
  g_step = [drive](CWnd* active) {
    auto* dialog = dynamic_cast<Dialog*>(active);
    // Another active window, a missing page or a page without its answer box all mean "not yet",
    // so the step is tried again.
    if (!dialog || !dialog->Page() || dialog->Page()->elementById(u"ans") == nullptr) return false;
    if (dialog->Page()->readyState() != u"complete") return false;
    drive(*dialog);
    return true;
  };
  // The period of 100 seconds keeps the timer itself out of the way: it supplies the id that the
  // posted messages carry and RunStep kills. The message posted next makes the first attempt.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100000, &RunStep);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, timer, reinterpret_cast<LPARAM>(&RunStep));
}

// The row of the dialog whose label starts with the whole name, or null. RowNamed wants a blank,
// "=" or ":" behind the name, so "text-align" does not find a label "text-align-last :".
template <class Dialog>
engine::Element* Row(Dialog& d, const char16_t* name) {
  std::vector<engine::Element*> rows;
  d.CollectRows(rows);
  return RowNamed(rows, name);
}

// What the answer box holds now, read as a form control's value. The box must exist, which
// InNextDialog has checked before a step runs.
std::u16string Answer(engine::Document* page) {
  engine::Element* ans = page->elementById(u"ans");
  return Forms(ans).value(ans);
}

// The display and the resources are set up before the owner window is created, and each test
// passes that owner to the editors.
class StyleEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    ASSERT_TRUE(m_owner.CreateEx(0, u"Static", u"owner", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  }
  void TearDown() override { m_owner.DestroyWindow(); }
  CWinApp m_app{u"Quorvane"};
  CWnd m_owner;
  CStyleEditors m_editors;
};

}  // namespace

// The caller's CR LF reaches the box as a single LF. On adoption the lines are joined with ";" and
// the blanks around the colons go: "color : red" and "margin : 0" become "color:red;margin:0",
// with the added declaration behind them.
TEST_F(StyleEditorsTest, StyleTextStartsFromTheCallersLinesAndComesBackAsDeclarations) {
  std::u16string shown, penetration;
  InNextDialog<CStyleDialog>([&](CStyleDialog& d) {
    shown = Answer(d.Page());
    CComPtr<IHTMLStyle> style;
    d.Page()->elementById(u"inv_aqua")->get_style(&style);
    CComBSTR visibility;
    style->get_visibility(&visibility);
    penetration = std::u16string(visibility ? visibility : u"");
    engine::Element* row = Row(d, u"text-align");
    SelectOption(Children(row, u"SELECT")[0], u"center");
    Click(AddButton(row));
    Click(d.Page()->elementById(u"ans_button"));
  });
  // A value no run could produce, so a result that was never written shows up.
  CString result = u"untouched";
  ASSERT_EQ(m_editors.EditStyleText(&m_owner, nullptr, u"color : red\r\nmargin : 0", result), IDOK);
  EXPECT_EQ(shown, u"color : red\nmargin : 0");
  EXPECT_EQ(penetration, u"hidden");
  EXPECT_EQ(result, CString(u"color:red;margin:0;text-align:center"));

  // Posted, not sent: the step returns first and the modal loop then handles the cancel. The
  // result must keep the text of the run before.
  InNextDialog<CStyleDialog>([](CStyleDialog& d) { d.PostMessage(WM_COMMAND, IDCANCEL); });
  ASSERT_EQ(m_editors.EditStyleText(&m_owner, nullptr, u"color : red", result), IDCANCEL);
  EXPECT_EQ(result, CString(u"color:red;margin:0;text-align:center"));
}

// The caller names the property in script form, backgroundColor, while its row is labelled
// background-color. What comes back has neither name nor colon.
TEST_F(StyleEditorsTest, StylePropertyGivesTheValueAlone) {
  InNextDialog<CStyleDialog>([](CStyleDialog& d) {
    engine::Element* row = Row(d, u"background-color");
    Forms(row).setValue(Children(row, u"INPUT")[0], u"#ff8800");
    Click(AddButton(row));
    Click(d.Page()->elementById(u"ans_button"));
  });
  CString value;
  ASSERT_EQ(m_editors.EditStyleProperty(&m_owner, nullptr, u"backgroundColor", value), IDOK);
  EXPECT_EQ(value, CString(u"#ff8800"));
}

TEST_F(StyleEditorsTest, AttributesStartWithTheElementsOwnAndComeBackAsTheBoxText) {
  // `names` and `values` are paired by index: id has the value p1, while title and lang are
  // offered without one.
  CStrArray offered, names, values;
  for (const char16_t* name : {u"id", u"title", u"lang"}) offered.AddStr(name);
  names.AddStr(u"id");
  values.AddStr(u"p1");
  std::u16string shown;
  InNextDialog<CAttrDialog>([&](CAttrDialog& d) {
    shown = Answer(d.Page());
    engine::Element* row = Row(d, u"lang");
    Forms(row).setValue(Children(row, u"INPUT")[0], u"ja");
    Click(AddButton(row));
    Click(d.Page()->elementById(u"ans_button"));
  });
  CString result;
  ASSERT_EQ(m_editors.EditAttributes(&m_owner, offered, names, values, result), IDOK);
  // The box puts a line break before each attribute, the first included, and the added one also
  // leaves a blank behind it. The result is that text untrimmed.
  EXPECT_EQ(shown, u"\nid=\"p1\"");
  EXPECT_EQ(result, CString(u"\nid=\"p1\"\nlang=\"ja\" "));
}

// The inner double quotes must come back as typed, with no escapes and no enclosing pair. The
// cancelled second run has to leave this value in place.
TEST_F(StyleEditorsTest, AttributeValueGivesTheValueAloneAndNothingOnCancel) {
  InNextDialog<CAttrDialog>([](CAttrDialog& d) {
    engine::Element* row = Row(d, u"title");
    Forms(row).setValue(Children(row, u"INPUT")[0], u"a \"b\" c");
    Click(AddButton(row));
    Click(d.Page()->elementById(u"ans_button"));
  });
  CString value = u"old";
  ASSERT_EQ(m_editors.EditAttributeValue(&m_owner, u"title", value), IDOK);
  EXPECT_EQ(value, CString(u"a \"b\" c"));

  InNextDialog<CAttrDialog>([](CAttrDialog& d) { d.PostMessage(WM_COMMAND, IDCANCEL); });
  ASSERT_EQ(m_editors.EditAttributeValue(&m_owner, u"title", value), IDCANCEL);
  EXPECT_EQ(value, CString(u"a \"b\" c"));
}
