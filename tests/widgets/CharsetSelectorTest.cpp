// The character-set chooser: its rows are the charset service's code pages, a click on a
// header sorts by that column (the codes as numbers), OK answers the row that is selected in
// the list as shown, and OK without a row asks for one and keeps the dialog open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/HtmlFile.h"
#include "document/StartUp.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/mlang/MultiLanguage.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "text/MLangConv.h"
#include "widgets/CharsetSelector.h"

namespace {

// AfxPumpMessage waits when the queue is empty, so each round peeks first and leaves the message
// for it to fetch and dispatch. The limit of 1000 keeps a message that is posted again and again
// from hanging the test.
void PumpPending() {
  MSG msg{};
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
    if (!AfxPumpMessage()) break;
}

// Takes client coordinates. The point is passed by value, so turning it into the screen position
// the injection needs leaves the caller's copy alone.
void ClickAt(HWND window, POINT client) {
  ::ClientToScreen(window, &client);
  InjectMouseMove(client);
  InjectMouseButton(MouseButton::Left, true, client);
  // The press is dispatched before the release is injected, so the control sees two separate
  // inputs.
  PumpPending();
  InjectMouseButton(MouseButton::Left, false, client);
  PumpPending();
}

// The chooser with a hook that runs once the modal loop is idle.
class ShownSelector : public CCharsetSelector {
 public:
  // Runs once per assignment; DoModal blocks its caller, so clicks on a modal dialog have to come
  // from in here.
  std::function<void(ShownSelector&)> onShown;

 protected:
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (onShown) {
      // The hook pumps messages itself, so another WM_KICKIDLE can arrive while it runs. Moving it
      // to a local and clearing the member first stops it from starting a second time; the
      // explicit null is needed because a moved-from std::function has an unspecified state.
      auto run = std::move(onShown);
      onShown = nullptr;
      run(*this);
    }
    // Zero tells the modal loop that no more idle work is wanted until the next message.
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShownSelector, CCharsetSelector)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class CharsetSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    m_display = InstallHeadlessDisplay();
    InitCommonControls();
    RegisterResources();
    // Message boxes are answered with IDOK at once, so none blocks a test, and their texts are
    // kept for checking.
    m_display->SetModalHook([this](const ModalRequest& request) {
      m_messages.push_back(request.text);
      return IDOK;
    });
  }
  // The hook captures this fixture and must be gone before the fixture is destroyed.
  void TearDown() override { m_display->SetModalHook(nullptr); }

  static CListCtrl& List(CCharsetSelector& dialog) { return dialog.m_list; }
  // Reads from the top row down, so the result follows the current sort order.
  static std::vector<std::u16string> Column(CCharsetSelector& dialog, int column) {
    std::vector<std::u16string> texts;
    for (int row = 0; row < List(dialog).GetItemCount(); ++row)
      texts.emplace_back(List(dialog).GetItemText(row, column).GetString());
    return texts;
  }
  // The item rectangle is in the header's own client coordinates, so the click goes to the header
  // window and not to the list. The middle of the item keeps clear of the dividers, where a press
  // would start a resize.
  static void ClickHeader(CCharsetSelector& dialog, int column) {
    CHeaderCtrl* header = List(dialog).GetHeaderCtrl();
    RECT r{};
    ASSERT_TRUE(header->GetItemRect(column, &r));
    ClickAt(header->GetSafeHwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // Exact, case-sensitive match; -1 when the name is absent, which callers rule out before
  // clicking.
  static int RowOf(CCharsetSelector& dialog, const char16_t* name) {
    const auto names = Column(dialog, CCharsetSelector::kNameColumn);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }
  static void ClickRow(CCharsetSelector& dialog, int row) {
    RECT r{};
    // Scrolling moves the rows, so this has to come before the rectangle is read. FALSE asks for
    // the whole row to be in view, not just a part.
    ASSERT_TRUE(List(dialog).EnsureVisible(row, FALSE));
    ASSERT_TRUE(List(dialog).GetItemRect(row, &r, LVIR_BOUNDS));
    ClickAt(List(dialog).GetSafeHwnd(), POINT{r.left + 20, (r.top + r.bottom) / 2});
  }

  CWinApp m_app{u"Quorvane"};
  CHeadlessDisplay* m_display = nullptr;
  std::vector<std::u16string> m_messages;
};

}  // namespace

TEST_F(CharsetSelectorTest, RowsAreTheServicesCodePagesInItsOrder) {
  CCharsetSelector dialog;
  ASSERT_TRUE(dialog.Create(CCharsetSelector::kTemplateId));
  CMLangConv& service = HtmlFileCharsetService();
  const MIMECPINFO* infos = service.GetCodePageInfos();
  ASSERT_NE(infos, nullptr);
  ASSERT_EQ(List(dialog).GetItemCount(), static_cast<int>(service.GetCodePageCount()));
  for (UINT i = 0; i < service.GetCodePageCount(); ++i) {
    const int row = static_cast<int>(i);
    EXPECT_EQ(List(dialog).GetItemText(row, 0), CString(infos[i].wszWebCharset));
    EXPECT_EQ(List(dialog).GetItemText(row, 1), CString(infos[i].wszDescription));
    EXPECT_EQ(List(dialog).GetItemText(row, 2).ToUtf8(), std::to_string(infos[i].uiCodePage));
    // Before any sort, a row's data is also its index in the service's array.
    EXPECT_EQ(List(dialog).GetItemData(row), static_cast<DWORD_PTR>(row));
  }
  // Masked comparison: further style bits may be set without failing the test.
  const DWORD wanted = LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP;
  EXPECT_EQ(List(dialog).GetExtendedStyle() & wanted, wanted);
  dialog.DestroyWindow();
}

TEST_F(CharsetSelectorTest, HeaderClicksSortAscendingWithCodesAsNumbers) {
  CCharsetSelector dialog;
  ASSERT_TRUE(dialog.Create(CCharsetSelector::kTemplateId));
  dialog.ShowWindow(SW_SHOW);

  ClickHeader(dialog, CCharsetSelector::kCodeColumn);
  EXPECT_EQ(dialog.m_sortColumn, CCharsetSelector::kCodeColumn);
  std::vector<long> codes;
  for (const auto& text : Column(dialog, CCharsetSelector::kCodeColumn)) codes.push_back(std::stol(CString(text.c_str()).ToUtf8()));
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  // 874 sorts before 1252 and 20127 before 50220 and 65001, which text order would not give.
  auto at = [&codes](long code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
  // For an absent code, at() gives codes.size(), so the comparison fails when that code stands on
  // the left.
  EXPECT_LT(at(874), at(1252));
  EXPECT_LT(at(1252), at(20127));
  EXPECT_LT(at(20127), at(50220));
  EXPECT_LT(at(50220), at(65001));

  // A second click on the same header keeps the order: ascending again, never descending.
  const auto once = Column(dialog, CCharsetSelector::kNameColumn);
  ClickHeader(dialog, CCharsetSelector::kCodeColumn);
  // Comparing names instead of codes would also reveal rows with equal codes changing places.
  EXPECT_EQ(Column(dialog, CCharsetSelector::kNameColumn), once);

  // By name, in code-unit order; the rows' data are their new indexes.
  ClickHeader(dialog, CCharsetSelector::kNameColumn);
  const auto names = Column(dialog, CCharsetSelector::kNameColumn);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (int row = 0; row < List(dialog).GetItemCount(); ++row)
    EXPECT_EQ(List(dialog).GetItemData(row), static_cast<DWORD_PTR>(row));

  // OK answers the row selected in the sorted list.
  const int utf8 = RowOf(dialog, u"utf-8");
  ASSERT_GE(utf8, 0);
  ClickRow(dialog, utf8);
  EXPECT_EQ(List(dialog).GetSelectionMark(), utf8);
  // Paints what is still pending, so that the picture shows the sorted list with its selection.
  dialog.UpdateWindow();
  EXPECT_TRUE(CaptureWindowToPng(dialog.GetSafeHwnd(),
                                 (std::string(QV_WIDGETS_PICTURES) + "/charset_selector.png").c_str()));
  // SendMessage returns only after the dialog has handled OK, so the results can be read without
  // pumping.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(dialog.m_charsetName, CString(u"utf-8"));
  EXPECT_EQ(dialog.m_codePage, 65001);
  EXPECT_TRUE(m_messages.empty());
  dialog.DestroyWindow();
}

TEST_F(CharsetSelectorTest, ModalRunAnswersTheChosenCodePage) {
  struct Case {
    const char16_t* name;
    int codePage;
  };
  // Each case gets a new dialog, so no result can carry over from the one before.
  for (const Case& c : {Case{u"shift_jis", 932}, Case{u"euc-jp", 51932}, Case{u"utf-8", 65001}}) {
    ShownSelector dialog;
    dialog.onShown = [&c](ShownSelector& d) {
      const int row = RowOf(d, c.name);
      ASSERT_GE(row, 0) << CString(c.name).ToUtf8();
      ClickRow(d, row);
      ClickAt(d.GetDlgItem(IDOK)->GetSafeHwnd(), POINT{5, 5});
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_charsetName, CString(c.name));
    EXPECT_EQ(dialog.m_codePage, c.codePage);
  }
}

TEST_F(CharsetSelectorTest, OkWithoutARowAsksForOneAndCancelChoosesNothing) {
  ShownSelector dialog;
  bool stayedOpen = false;
  dialog.onShown = [&stayedOpen](ShownSelector& d) {
    ClickAt(d.GetDlgItem(IDOK)->GetSafeHwnd(), POINT{5, 5});
    // The click on OK has been pumped to its end here, message box included, so this tells whether
    // the dialog survived it. Both clicks share one hook run because the hook fires only once.
    stayedOpen = d.IsWindowVisible() != FALSE;
    ClickAt(d.GetDlgItem(IDCANCEL)->GetSafeHwnd(), POINT{5, 5});
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  // Comparing the whole vector also proves that the message came once and that Cancel added none.
  EXPECT_EQ(m_messages, std::vector<std::u16string>{u"リストの中から文字セットを選択してください"});
  EXPECT_TRUE(dialog.m_charsetName.IsEmpty());
  EXPECT_EQ(dialog.m_codePage, 0);
}
