// The source display style dialog on the running editor: opened from the Tools menu, its
// three pages fill themselves from the settings, their buttons bring back stored and
// built-in texts, add and remove per-tag items, and only "適用" and OK store what the pages
// hold; "キャンセル" keeps the edits on the pages and out of the settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/SStyleConf.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kSourceStyle = 33410;
constexpr char16_t kBodyDefault[] = u"font-family:'メイリオ' ; font-size:11pt ; line-height:12pt;";

// The suite shares one editor. The dialog keeps what its pages hold across a close, as it
// does for the user, so each case closes it, puts the settings back to the built-in ones,
// opens it on its first tab and refills its pages from them.
class EndToEndSourceStyle : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    StartEmpty("qv-sstyle-e2e");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(driver->WaitReady());
    dialog = driver->Frame()->GetSourceStyleDialog();
    ASSERT_NE(dialog, nullptr);
    if (dialog->IsWindowVisible()) Button(IDCANCEL);
    EXPECT_FALSE(dialog->IsWindowVisible());
    dialog->m_tab.SetCurSel(0);
    driver->Command(kSourceStyle);
    for (int i = 0; i < 200 && !(Loaded(dialog->m_ie1) && Loaded(dialog->m_ie2) && Loaded(dialog->m_ie3)); ++i)
      driver->Advance(50);
    ASSERT_TRUE(Loaded(dialog->m_ie1) && Loaded(dialog->m_ie2) && Loaded(dialog->m_ie3));
    // The settings' reset leaves the colouring classes as an earlier case stored them.
    A_settings::CColStyles& styles = GetSettings().colStyles;
    for (INT_PTR i = 0; i < styles.GetSize(); ++i) {
      const CString className = styles[i].className;
      styles.SetStyle(className.GetString(), A_settings::GetDefaultClassStyle(className.GetString()).GetString());
    }
    for (CSStylePage* page : std::initializer_list<CSStylePage*>{&dialog->m_ie1, &dialog->m_ie2, &dialog->m_ie3})
      page->Fill();
  }
  static bool Loaded(CSStylePage& page) { return page.Page() && page.Page()->readyState() == u"complete"; }

  void ShowTab(int tab) {
    dialog->m_tab.SetCurSel(tab);
    NMHDR header{dialog->m_tab.GetSafeHwnd(), CSStyleConf::kTabId, TCN_SELCHANGE};
    dialog->SendMessage(WM_NOTIFY, CSStyleConf::kTabId, reinterpret_cast<LPARAM>(&header));
    driver->Pump();
  }
  // A real click on the element of a shown page.
  void Click(CSStylePage& page, engine::Element* element) {
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(page.IsWindowVisible());
    const RECT r = page.Page()->layout().boundingClientRect(element);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(page.GetDocumentView()->window(), &p);
    InjectMouseMove(p);
    InjectMouseButton(MouseButton::Left, true, p);
    driver->Pump();
    InjectMouseButton(MouseButton::Left, false, p);
    driver->Pump();
    driver->Advance(1000);  // the next click is not a double click
  }
  void Button(UINT id) {
    dialog->SendMessage(WM_COMMAND, id);
    driver->Pump();
  }
  static CString Stored(LPCWSTR className) {
    CString css;
    GetSettings().colStyles.GetStyle(className, css);
    return css;
  }
  static CString Override(LPCWSTR tag, LPCWSTR className) {
    CString css;
    GetSettings().breaks.GetOptionStyle(tag, className, css);
    return css;
  }
  // Each item of the per-tag page as "tag/part/css".
  std::vector<std::u16string> Items() {
    std::vector<std::u16string> items;
    CIE2& page = dialog->m_ie2;
    for (engine::Element* li : CSStylePage::ByTag(page.Page(), u"li")) {
      std::vector<engine::Element*> lists = CSStylePage::ByTag(li, u"select");
      const int tag = page.SelectedIndex(lists[0]), part = page.SelectedIndex(lists[1]);
      items.push_back((tag < 0 ? u"" : engine::FormControls::Options(lists[0])[tag]->innerText()) + u"/" +
                      (part < 0 ? u"" : engine::FormControls::Options(lists[1])[part]->attribute(u"value")) +
                      u"/" + page.Value(CSStylePage::ByTag(li, u"textarea")[0]));
    }
    return items;
  }

  CSStyleConf* dialog = nullptr;
};

// Each tab shows its page inside the dialog, under the tabs and over the whole client area
// below them, and the page holds only its own page's controls.
TEST_F(EndToEndSourceStyle, EachPageIsShownInsideTheDialogBelowItsTabs) {
  RECT client{}, tabs{};
  dialog->GetClientRect(&client);
  dialog->m_tab.GetWindowRect(&tabs);
  dialog->ScreenToClient(&tabs);
  const CSStylePage* pages[] = {&dialog->m_ie1, &dialog->m_ie3, &dialog->m_ie2};
  for (int tab = 0; tab < 3; ++tab) {
    SCOPED_TRACE(tab);
    ShowTab(tab);
    CSStylePage& page = *const_cast<CSStylePage*>(pages[tab]);
    EXPECT_TRUE(page.IsWindowVisible());
    EXPECT_EQ(::GetParent(page.GetSafeHwnd()), dialog->GetSafeHwnd());
    EXPECT_TRUE(page.GetStyle() & WS_CHILD);
    RECT area{};
    page.GetWindowRect(&area);
    dialog->ScreenToClient(&area);
    EXPECT_EQ(area.left, client.left);
    EXPECT_EQ(area.top, tabs.bottom);
    EXPECT_EQ(area.right, client.right);
    EXPECT_EQ(area.bottom, client.bottom);
    // No dialog controls besides the HTML page (the class clear panel's radio buttons were
    // drawn on the first page when it took that panel's template).
    EXPECT_EQ(page.GetDlgItem(1138), nullptr);
    EXPECT_EQ(page.GetDlgItem(1139), nullptr);
  }
}

TEST_F(EndToEndSourceStyle, CategoryTextsAreStoredOnlyWhenApplied) {
  ASSERT_TRUE(dialog->IsWindowVisible());
  EXPECT_TRUE(CaptureWindowToPng(dialog->GetSafeHwnd(), "SourceStyleDialog_categories.png"));
  CIE1& page = dialog->m_ie1;
  engine::Element* body = page.ById(u"TEXTAREA_BODY");
  EXPECT_EQ(page.Value(body), Stored(u"BODY").GetString());  // filled from the settings

  page.SetValue(body, u"color:red");
  Click(page, page.ById(u"BUTTON_RESET_BODY"));
  EXPECT_EQ(page.Value(body), Stored(u"BODY").GetString());

  page.SetValue(body, u"color:red");
  Button(CSStyleConf::kApplyId);
  EXPECT_EQ(Stored(u"BODY"), CString(u"color:red"));

  Click(page, page.ById(u"BUTTON_DEFAULT_BODY"));
  EXPECT_EQ(page.Value(body), kBodyDefault);
  EXPECT_EQ(Stored(u"BODY"), CString(u"color:red"));  // nothing stored before applying

  page.SetValue(page.ById(u"TEXTAREA_tag_name"), u"color:green");
  Button(IDCANCEL);
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(Stored(u".tag_name").Find(u"green"), -1);
  driver->Command(kSourceStyle);
  EXPECT_EQ(page.Value(page.ById(u"TEXTAREA_tag_name")), u"color:green");  // still on the page
  Button(IDOK);
  EXPECT_EQ(Stored(u".tag_name"), CString(u"color:green"));
  EXPECT_EQ(Stored(u"BODY"), CString(kBodyDefault));
}

TEST_F(EndToEndSourceStyle, WrapKindsIncludingCommentsAreStored) {
  ShowTab(1);
  CIE3& page = dialog->m_ie3;
  ASSERT_TRUE(page.IsWindowVisible());
  EXPECT_FALSE(dialog->m_ie1.IsWindowVisible());
  engine::Element* td = page.ById(u"TD");
  engine::Element* comment = page.ById(u"html_comment");
  ASSERT_NE(td, nullptr);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(page.Value(td), u"3");  // filled from the settings: TD breaks lines
  EXPECT_EQ(page.Value(comment), u"1");
  EXPECT_TRUE(CaptureWindowToPng(dialog->GetSafeHwnd(), "SourceStyleDialog_wrap.png"));
  page.SetValue(td, u"2");
  page.SetValue(comment, u"2");
  Click(page, page.ById(u"go_back"));
  EXPECT_EQ(page.Value(td), u"3");  // back to the stored kinds
  page.SetValue(td, u"2");
  page.SetValue(comment, u"2");
  Button(IDOK);
  EXPECT_EQ(GetSettings().GetTagBreakKind(u"TD"), 2);
  EXPECT_EQ(GetSettings().GetTagBreakKind(u"!"), 2);
}

TEST_F(EndToEndSourceStyle, PerTagItemsAreAddedRemovedAndApplied) {
  GetSettings().breaks.SetOptionStyle(u"TD", u"cont", u"color:blue");
  ShowTab(2);
  CIE2& page = dialog->m_ie2;
  ASSERT_TRUE(page.IsWindowVisible());
  std::vector<engine::Element*> buttons = CSStylePage::ByTag(page.Page(), u"button");
  Click(page, buttons.back());  // "全体を元に戻す": the page fills again
  EXPECT_EQ(Items(), (std::vector<std::u16string>{u"TD/cont/color:blue"}));

  Click(page, CSStylePage::ByTag(page.Page(), u"button")[0]);  // "空項目を次に挿入"
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_EQ(Items()[1], u"//");
  engine::Element* second = CSStylePage::ByTag(page.Page(), u"li")[1];
  std::vector<engine::Element*> lists = CSStylePage::ByTag(second, u"select");
  page.SetValue(lists[0], u"P");  // options have no value: their text is the value
  page.SetValue(lists[1], u"tag");
  page.SetValue(CSStylePage::ByTag(second, u"textarea")[0], u"color:olive");
  // A second item for TD/cont: the later one wins.
  Click(page, CSStylePage::ByTag(second, u"button")[0]);
  engine::Element* third = CSStylePage::ByTag(page.Page(), u"li")[2];
  lists = CSStylePage::ByTag(third, u"select");
  page.SetValue(lists[0], u"TD");
  page.SetValue(lists[1], u"cont");
  page.SetValue(CSStylePage::ByTag(third, u"textarea")[0], u"color:navy");
  EXPECT_TRUE(CaptureWindowToPng(dialog->GetSafeHwnd(), "SourceStyleDialog_tags.png"));
  Button(CSStyleConf::kApplyId);
  EXPECT_EQ(Override(u"TD", u".cont"), CString(u"color:navy"));
  EXPECT_EQ(Override(u"P", u".tag"), CString(u"color:olive"));

  // Deleting every item leaves one empty item; applying it removes every override.
  for (int i = 0; i < 3; ++i) Click(page, CSStylePage::ByTag(page.Page(), u"button")[1]);
  EXPECT_EQ(Items(), (std::vector<std::u16string>{u"//"}));
  Button(CSStyleConf::kApplyId);
  EXPECT_EQ(Override(u"TD", u".cont"), CString(u""));
  EXPECT_EQ(Override(u"P", u".tag"), CString(u""));
}

}  // namespace
