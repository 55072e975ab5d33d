// The custom attribute dialog: properties the panel has are not offered, the description goes
// before the property, and an empty property is refused with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "dialogs/CustomPropDlg.h"

namespace {

// Message boxes are answered with OK by a modal hook that stores their text in m_messages, so no
// case blocks on one and each can check what was said.
class CustomPropDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_display = InstallHeadlessDisplay();
    RegisterResources();
    m_display->SetModalHook([this](const ModalRequest& request) {
      m_messages.push_back(request.text);
      return IDOK;
    });
  }
  // The hook captures this fixture, so it has to be removed before the fixture is destroyed; a
  // later message box would otherwise write into a dead object.
  void TearDown() override { m_display->SetModalHook(nullptr); }

  // OK pressed with the fields as given; answers whether the dialog closed.
  bool PressOk(CCustomPropDlg& dialog, const char16_t* description, const char16_t* property) {
    dialog.SetDlgItemText(CCustomPropDlg::kDescription, description);
    dialog.GetDlgItem(CCustomPropDlg::kProperty)->SetWindowText(property);
    // The message carries the button id in the low word and BN_CLICKED in the high word, as a real
    // click does. SendMessage returns after the handler has run, so m_result and m_messages are
    // already final on the next line.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Closing is read from visibility, so the caller has to show the dialog first. One that was
    // never shown would count as closed even when OK was refused.
    return !dialog.IsWindowVisible();
  }

  CWinApp m_app{u"Quorvane"};
  CHeadlessDisplay* m_display = nullptr;
  std::vector<std::u16string> m_messages;
};

}  // namespace

TEST_F(CustomPropDlgTest, PropertiesAlreadyListedAreNotOffered) {
  CCustomPropDlg dialog;
  // Both exclusions are added before Create, ahead of the combo being filled. The upper-case COLOR
  // still has to keep color out of the list.
  dialog.m_exclude.AddStr(u"COLOR");
  dialog.m_exclude.AddStr(u"margin-top");
  ASSERT_TRUE(dialog.Create(CCustomPropDlg::kTemplateId));
  CComboBox list;
  // The wrapper borrows the handle of the dialog's own combo box. It is detached before the dialog
  // is destroyed, because the window belongs to the dialog and not to this local object.
  list.Attach(::GetDlgItem(dialog.GetSafeHwnd(), CCustomPropDlg::kProperty));
  CComboBox* combo = &list;
  EXPECT_GT(combo->GetCount(), 50);
  EXPECT_GE(combo->FindStringExact(-1, u"background-color"), 0);
  EXPECT_EQ(combo->FindStringExact(-1, u"color"), CB_ERR);
  EXPECT_EQ(combo->FindStringExact(-1, u"margin-top"), CB_ERR);
  // Sorted.
  CString first, second;
  combo->GetLBText(0, first);
  combo->GetLBText(1, second);
  EXPECT_LT(first.Compare(second), 0);
  dialog.ShowWindow(SW_SHOW);
  combo->SetCurSel(combo->FindStringExact(-1, u"background-color"));
  dialog.UpdateWindow();
  EXPECT_TRUE(CaptureWindowToPng(dialog.GetSafeHwnd(),
                                 (std::string(QV_WIDGETS_PICTURES) + "/custom_property.png").c_str()));
  list.Detach();
  dialog.DestroyWindow();
}

TEST_F(CustomPropDlgTest, ResultIsTheDescriptionAndTheProperty) {
  struct Case {
    const char16_t* description;
    const char16_t* property;
    const char16_t* result;
  };
  // Description and property are joined with a colon. An empty description drops the colon too, so
  // the second row gives margin-top and not :margin-top. Colons already in the description are not
  // escaped.
  const Case cases[] = {
      {u"上余白", u"margin-top", u"上余白:margin-top"},
      {u"", u"margin-top", u"margin-top"},
      {u"a:b", u"my-own-thing", u"a:b:my-own-thing"},  // typed texts are taken as they are
  };
  for (const Case& c : cases) {
    CCustomPropDlg dialog;
    ASSERT_TRUE(dialog.Create(CCustomPropDlg::kTemplateId));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(PressOk(dialog, c.description, c.property));
    EXPECT_EQ(dialog.m_result, CString(c.result));
    dialog.DestroyWindow();
  }
  EXPECT_TRUE(m_messages.empty());
}

// A refusal has three visible effects: the dialog stays open, m_result stays empty although a
// description was typed, and exactly one message appears.
TEST_F(CustomPropDlgTest, AnEmptyPropertyIsRefusedWithAMessage) {
  CCustomPropDlg dialog;
  ASSERT_TRUE(dialog.Create(CCustomPropDlg::kTemplateId));
  dialog.ShowWindow(SW_SHOW);
  EXPECT_FALSE(PressOk(dialog, u"説明だけ", u""));
  EXPECT_TRUE(dialog.m_result.IsEmpty());
  EXPECT_EQ(m_messages, std::vector<std::u16string>{u"属性を選択するか入力してください！"});
  dialog.DestroyWindow();
}
