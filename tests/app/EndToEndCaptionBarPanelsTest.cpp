// The quick-style panel's move-selection and apply panels in the running editor: resting on a
// move button lists where the selection can go (the parent, a sibling, a child) with the likely
// one preselected, and the button selects it; the style and attribute panels list the selected
// element's values, a value given in their dialog is written to the page and its source, and
// the list shows it at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/BillWnd.h"
#include "panels/DlgCombo.h"
#include "panels/Dialog_ApplyStyle.h"
#include "panels/TB_ApplyAttr.h"
#include "panels/TB_ApplyStyle.h"
#include "panels/TB_Transit.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Thread.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

std::string CaptionBarPanelsPageHtml() {
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>見本</title>\n"
         "<style>body{font:16px monospace} p{margin:4px 0}</style>\n</head>\n<body>\n"
         "<div id=\"box\" style=\"margin:40px;width:320px\">\n"
         "<p id=\"one\">first<br>paragraph</p>\n<p id=\"two\" class=\"note\">second <b id=\"bold\">bold</b></p>\n"
         "<p id=\"three\">third paragraph</p>\n</div>\n</body>\n</html>\n";
}

// Runs `step` inside the next modal loop, again while it answers false (the dialog not up).
std::function<bool()> g_captionBarPanelsModalStep;
void CaptionBarPanelsRunModalStep(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_captionBarPanelsModalStep && !g_captionBarPanelsModalStep()) {
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, id, reinterpret_cast<LPARAM>(&CaptionBarPanelsRunModalStep));
    return;
  }
  ::KillTimer(nullptr, id);
  g_captionBarPanelsModalStep = nullptr;
}
void CaptionBarPanelsInNextModal(std::function<bool()> step) {
  g_captionBarPanelsModalStep = std::move(step);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100000, &CaptionBarPanelsRunModalStep);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, timer, reinterpret_cast<LPARAM>(&CaptionBarPanelsRunModalStep));
}

class EndToEndCaptionBarPanels : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-caption-panels-e2e", CaptionBarPanelsPageHtml()); }

  CBillWnd& Bar() const { return *dynamic_cast<CBillWnd*>(View()->GetBillWnd()); }
  std::string SelectedId() const {
    CComPtr<IHTMLElement> selected;
    View()->GetSelectedElement(&selected);
    return selected ? Utf16ToUtf8(CElementPtr(selected.p).GetId().str()) : "";
  }
  // The panel of the bar's button, shown as the mouse resting on the button shows it.
  template <class T>
  T* ShowPanel(int id) {
    auto* panel = dynamic_cast<T*>(Bar().GetAssistPanel(id));
    if (!panel) return nullptr;
    const RECT anchor{200, 200, 224, 224};
    panel->ShowAt(&anchor);
    driver->Pump();
    return panel;
  }
  // The bar's button pressed for the element selected now.
  void Press(int id) {
    Bar().SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    driver->Pump();
  }
  std::vector<std::string> Entries(CTB_Base& panel, int listId) const {
    std::vector<std::string> out;
    CDlgCombo list(panel, listId);
    for (int i = 0; list && i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      out.push_back(text.ToUtf8());
    }
    return out;
  }
  int Chosen(CTB_Base& panel, int listId) const {
    CDlgCombo list(panel, listId);
    return list ? list->GetCurSel() : -2;
  }
  // Chooses the list entry that starts with `prefix`, answering the value dialog with `value`.
  bool ChooseAndAnswer(CTB_Base& panel, int listId, const std::string& prefix, const char16_t* value,
                       std::string* offeredName = nullptr) {
    CDlgCombo list(panel, listId);
    int index = -1;
    for (int i = 0; list && i < list->GetCount() && index < 0; ++i) {
      CString text;
      list->GetLBText(i, text);
      if (text.ToUtf8().rfind(prefix, 0) == 0) index = i;
    }
    if (index < 0) return false;
    list->SetCurSel(index);
    CaptionBarPanelsInNextModal([&] {
      auto* dialog = dynamic_cast<CDialog_ApplyStyle*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
      if (!dialog) return false;
      CString name;
      dialog->GetDlgItemText(CDialog_ApplyStyle::IDC_NAME, name);
      if (offeredName) *offeredName = name.ToUtf8();
      dialog->SetDlgItemText(CDialog_ApplyStyle::IDC_VALUE, value);
      dialog->SendMessage(WM_COMMAND, IDOK, 0);
      return true;
    });
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    driver->Pump();
    return true;
  }
};

TEST_F(EndToEndCaptionBarPanels, TheMovePanelsListWhereTheSelectionCanGoAndTheButtonsSelectIt) {
  struct Step {
    const char16_t* from;
    int button;
    std::vector<std::string> listed;
    int preselected;
    const char* selectedAfter;  // "" when the button moves nothing
  };
  const Step steps[] = {
      {u"bold", 134, {"P", "DIV"}, 0, "two"},
      {u"two", 132, {"P", "P", "P"}, 2, "three"},
      {u"two", 133, {"P", "P", "P"}, 0, "one"},
      {u"three", 132, {"P", "P", "P"}, -1, "three"},  // the last: nothing follows
      {u"one", 133, {"P", "P", "P"}, -1, "one"},      // the first: nothing precedes
      {u"box", 135, {"P", "P", "P"}, 0, "one"},
      {u"one", 135, {}, -1, "one"},  // only a BR inside: no child to move to
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(Utf16ToUtf8(step.from) + " " + std::to_string(step.button));
    View()->SelectElement(El(step.from));
    driver->Pump();
    auto* panel = ShowPanel<CTB_Transit>(step.button);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Entries(*panel, CTB_Transit::IDC_LIST), step.listed);
    EXPECT_EQ(Chosen(*panel, CTB_Transit::IDC_LIST), step.preselected);
    EXPECT_EQ(panel->GetCandidates().GetSize(), static_cast<INT_PTR>(step.listed.size()));
    Press(step.button);
    EXPECT_EQ(SelectedId(), step.selectedAfter);
    panel->HidePanel();
  }
  // Shown again for the same selected element, the list keeps the user's choice.
  View()->SelectElement(El(u"bold"));
  auto* parent = ShowPanel<CTB_Transit>(134);
  CDlgCombo(*parent, CTB_Transit::IDC_LIST)->SetCurSel(1);
  parent->HidePanel();
  ShowPanel<CTB_Transit>(134);
  EXPECT_EQ(Chosen(*parent, CTB_Transit::IDC_LIST), 1);
  Press(134);
  EXPECT_EQ(SelectedId(), "box");
}

TEST_F(EndToEndCaptionBarPanels, TheAttributePanelListsValuesAndWritesTheOneGivenInItsDialog) {
  View()->SelectElement(El(u"two"));
  driver->Pump();
  Frame()->ClearModified();
  auto* panel = ShowPanel<CTB_ApplyAttr>(130);
  ASSERT_NE(panel, nullptr);
  const std::vector<std::string> entries = Entries(*panel, CTB_ApplyAttr::IDC_LIST);
  // The engine lists the class attribute under its property name.
  EXPECT_NE(std::find(entries.begin(), entries.end(), "className: \"note\""), entries.end());
  // An attribute the element does not set shows an empty value.
  EXPECT_NE(std::find(entries.begin(), entries.end(), "title: \"\""), entries.end());
  EXPECT_NE(std::find(entries.begin(), entries.end(), "id: \"two\""), entries.end());

  std::string name;
  ASSERT_TRUE(ChooseAndAnswer(*panel, CTB_ApplyAttr::IDC_LIST, "className:", u"memo", &name));
  EXPECT_EQ(name, "className");
  EXPECT_TRUE(CElementPtr(El(u"two")).HasClassName(u"memo"));
  EXPECT_FALSE(CElementPtr(El(u"two")).HasClassName(u"note"));
  EXPECT_NE(SourceStartTag("two").find("class=\"memo\""), std::string::npos) << SourceStartTag("two");
  EXPECT_EQ(Frame()->IsModified(), 1);
  // The list shows the new value at once.
  const std::vector<std::string> after = Entries(*panel, CTB_ApplyAttr::IDC_LIST);
  EXPECT_NE(std::find(after.begin(), after.end(), "className: \"memo\""), after.end());
}

TEST_F(EndToEndCaptionBarPanels, TheStylePanelListsEveryPropertyAndWritesTheOneGivenInItsDialog) {
  View()->SelectElement(El(u"box"));
  driver->Pump();
  auto* panel = ShowPanel<CTB_ApplyStyle>(129);
  ASSERT_NE(panel, nullptr);
  ASSERT_GT(panel->GetPropertyNames().GetSize(), 50);
  const std::vector<std::string> entries = Entries(*panel, CTB_ApplyStyle::IDC_LIST);
  ASSERT_EQ(entries.size(), static_cast<size_t>(panel->GetPropertyNames().GetSize()));
  EXPECT_NE(std::find(entries.begin(), entries.end(), "width: \"320px\" \"320px\""), entries.end());

  Frame()->ClearModified();
  ASSERT_TRUE(ChooseAndAnswer(*panel, CTB_ApplyStyle::IDC_LIST, "color:", u"#ff0000"));
  CString colour;
  CElementPtr(El(u"box")).GetStyleValue0(u"color", colour);
  EXPECT_EQ(colour.ToUtf8(), "#ff0000");
  EXPECT_NE(SourceStartTag("box").find("color: #ff0000"), std::string::npos) << SourceStartTag("box");
  EXPECT_EQ(Frame()->IsModified(), 1);
  const std::vector<std::string> after = Entries(*panel, CTB_ApplyStyle::IDC_LIST);
  EXPECT_NE(std::find_if(after.begin(), after.end(), [](const std::string& e) { return e.rfind("color: \"#ff0000\"", 0) == 0; }),
            after.end());
}

}  // namespace
