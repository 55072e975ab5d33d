// The tool bars' own operations on a plain frame: button layouts from id lists, strings shared
// between bars, changeable buttons, the customising flag; the menu manager's searches, checks
// and pairs; the host that shows a panel in the input window; and the small value helpers of
// the settings dialogs.
#include <vector>

#include "AppTestSupport.h"
#include "app/AppSettings.h"
#include "app/DlgWrap.h"
#include "foundation/MyComboBoxEx.h"
#include "app/MyMenu.h"
#include "foundation/Settings.h"
#include "app/ToolBars.h"
#include "foundation/VariantHolder.h"
#include "app/ViewAlignment.h"
#include "foundation/WaitHandlerBase.h"
#include "platform/base/Bstr.h"
#include "platform/base/Utf.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/Menu.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "text/IntArray.h"

namespace {

// Copies out the bar's command ids in button order; a separator counts as 0, so the result can be
// compared with a layout.
std::vector<int> Commands(const CDuvraToolBar* bar) {
  CIntArray ids;
  bar->GetCommandList(ids);
  return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

CIntArray Ids(std::initializer_list<int> list) {
  CIntArray ids;
  for (int id : list) ids.Add(id);
  return ids;
}

// Each test gets its own frame with the five bars of a CToolBars set. The built-in settings go in
// first, so that nothing an earlier test stored shapes the bars.
class ToolBars : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    GetSettings().InitDefaults();
    frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 600}));
    set = std::make_unique<CToolBars>();
    set->CreateBars(frame, nullptr);
    ASSERT_EQ(set->GetBarCount(), 5);
  }
  void TearDown() override {
    // The bars are released while the frame that holds their windows still exists; the frame then
    // deletes itself, and the base fixture comes last.
    set.reset();
    frame->DestroyWindow();
    AppTest::TearDown();
  }
  CFrameWnd* frame = nullptr;
  std::unique_ptr<CToolBars> set;
};

TEST_F(ToolBars, ALayoutKeepsTheListedButtonsInListOrder) {
  // Zeros are separators and exempt from the duplicate rule, so {0, 0, 57607} keeps both, while
  // the second 57603 is dropped. An empty list takes every button off.
  struct Case {
    std::initializer_list<int> layout;
    std::vector<int> expected;
  } cases[] = {
      {{57601, 0, 57600}, {57601, 0, 57600}},
      // An id the bar lacks leaves no gap; a duplicate keeps its first place.
      {{130, 57603, 57600, 57603}, {57603, 57600}},
      {{0, 0, 57607}, {0, 0, 57607}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // Each layout starts from a bar that holds the whole resource.
    CDuvraToolBar bar;
    ASSERT_TRUE(bar.CreateBar(frame, 300, kMainBarStyle));
    ASSERT_TRUE(bar.LoadToolBar(kMainToolBarResource));
    ASSERT_EQ(bar.GetButtonCount(), 128);
    bar.SetButtonLayout(Ids(c.layout));
    EXPECT_EQ(Commands(&bar), c.expected);
  }
}

TEST_F(ToolBars, AMissingResourceLeavesTheBarEmpty) {
  CDuvraToolBar bar;
  ASSERT_TRUE(bar.CreateBar(frame, 301, kMainBarStyle));
  EXPECT_FALSE(bar.LoadToolBar(4711));
  EXPECT_EQ(bar.GetButtonCount(), 0);
  EXPECT_EQ(bar.GetButtonIcon(57600), nullptr);
}

TEST_F(ToolBars, AStringCopiedFromAnotherBarIsSharedNotDoubled) {
  CDuvraToolBar* from = set->GetBar(0);
  CDuvraToolBar* to = set->GetBar(1);
  // Two strings in one block, each ended by a NUL; the extra NUL that closes the list is the
  // literal's own terminator. They become strings 0 and 1 of the bar.
  const char16_t kStrings[] = u"太字\0斜体\0";
  ASSERT_EQ(from->SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(kStrings)), 0);
  // The arguments are the source bar's id, 209 for bar 0, and the string's index there. The result
  // is an index in the receiving bar, so source string 1 becomes 0 here, and source string 0,
  // copied later, becomes 1.
  const int first = to->CopyStringFromBar(209, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(to->CopyStringFromBar(209, 1), first) << "the equal string is reused";
  EXPECT_EQ(to->CopyStringFromBar(209, 0), 1);
  // A bar outside the set, or a string it lacks, gives no text.
  EXPECT_EQ(to->CopyStringFromBar(999, 0), -1);
  EXPECT_EQ(to->CopyStringFromBar(209, 7), -1);
}

TEST_F(ToolBars, RotatingAChangeableButtonTwiceBringsTheFirstCommandBack) {
  // Open and Save share one place, on every bar that shows either.
  set->ClearChangeables();
  set->RegisterChangeable(57601);
  set->GetBar(3)->InsertButtonRecord(0, TBButtonRecordEx{set->GetCommandIcon(57601), -1, 57601, 0});
  ASSERT_EQ(set->GetChangeables().size(), 1u);
  // The second variant takes the picture of the Save button.
  const_cast<CToolBars::changeables&>(set->GetChangeables()[0]).AddVariant(set->GetCommandIcon(57603), 57603);
  // Rotating moves the buttons that show the given command to the next variant, and from the last
  // back to the first: 57601, 57603, 57601. Bar 0 has its button at position 1, bar 3 at position
  // 0.
  set->RotateChangeableButton(57601);
  EXPECT_EQ(set->GetBar(0)->GetItemID(1), 57603u);
  EXPECT_EQ(set->GetBar(3)->GetItemID(0), 57603u);
  set->RotateChangeableButton(57603);
  EXPECT_EQ(set->GetBar(0)->GetItemID(1), 57601u);
  EXPECT_EQ(set->GetBar(3)->GetItemID(0), 57601u);
  // Selecting a variant switches every button showing another one.
  set->SelectChangeable(57603);
  EXPECT_EQ(set->GetBar(0)->FindCommandFrom(57601, 0), -1);
  EXPECT_EQ(set->GetBar(3)->GetItemID(0), 57603u);
}

TEST_F(ToolBars, LookupsOfMissingCommandsAndBarsAnswerNothing) {
  CDuvraToolBar* bar = nullptr;
  int index = -1;
  // FindCommand returns the button's position and sets bar and index to the bar that holds it; the
  // last two arguments are the bar and the position to start from.
  EXPECT_EQ(set->FindCommand(4711, bar, index, 0, 0), -1);
  EXPECT_EQ(set->GetCommandIcon(4711), nullptr);
  EXPECT_EQ(set->FindBarById(208), nullptr);
  EXPECT_EQ(set->FindBarById(211), set->GetBar(2));
  // The second bold button is found after the first.
  set->GetBar(4)->InsertButtonRecord(0, TBButtonRecordEx{set->GetCommandIcon(33253), -1, 33253, 0});
  ASSERT_EQ(set->FindCommand(33253, bar, index, 0, 0), set->GetBar(1)->FindCommandFrom(33253, 0));
  EXPECT_EQ(index, 1);
  // The search resumes one past the hit on bar 1. The start position counts for that bar only: on
  // bar 4 the match at position 0 is still found.
  const int next = set->FindCommand(33253, bar, index, 1, set->GetBar(1)->FindCommandFrom(33253, 0) + 1);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(index, 4);
}

TEST_F(ToolBars, APressIsADragOnlyWhileTheSetIsCustomised) {
  CDuvraToolBar* bar = set->GetBar(0);
  const std::vector<int> before = Commands(bar);
  NMTOOLBARW notice{};
  notice.hdr.hwndFrom = bar->GetSafeHwnd();
  notice.hdr.code = TBN_BEGINDRAG;
  notice.iItem = 57600;
  // Starts at 1, so the 0 below must have come from the handler.
  LRESULT result = 1;
  bar->OnBeginDrag(&notice.hdr, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Commands(bar), before);
  // A bar outside every set never starts a drag.
  CDuvraToolBar loose;
  ASSERT_TRUE(loose.CreateBar(frame, 302, kMainBarStyle));
  ASSERT_TRUE(loose.LoadToolBar(kMainToolBarResource));
  notice.hdr.hwndFrom = loose.GetSafeHwnd();
  loose.OnBeginDrag(&notice.hdr, &result);
  EXPECT_EQ(loose.GetItemID(0), 57600u);
}

TEST_F(ToolBars, TheSetStoresItsButtonListsAsTheSettingsLayouts) {
  set->GetBar(2)->DeleteCommandButton(137);
  set->StoreLayouts();
  // Bar 2 without 137 is left with 132 alone; the layout at an index belongs to the bar at that
  // index.
  EXPECT_EQ(GetSettings().toolbarLayouts[2].ToRegistryText(), CString(u"132"));
  EXPECT_EQ(GetSettings().toolbarLayouts[0].ids[0], 57600);
  GetSettings().InitDefaults();
}

// ---- menus -----------------------------------------------------------------------------------

class MyMenu : public AppTest {};

TEST_F(MyMenu, SearchesFindItemsByCommandAndByTextThroughEveryPopup) {
  // The tree is bar, file, more, with command 57600 in both pop-ups. A pop-up belongs to the menu
  // it is attached to, so destroying bar at the end frees all three.
  HMENU bar = ::CreateMenu();
  HMENU file = ::CreatePopupMenu();
  HMENU more = ::CreatePopupMenu();
  ::AppendMenuW(more, MF_STRING, 57600, u"新規作成");
  ::AppendMenuW(more, MF_STRING, 100, u"同じ名前");
  ::AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"同じ名前");
  ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(file, MF_STRING, 57600, u"新規作成");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"ファイル(&F)");

  CMyMenu::sub_id_ar hits;
  EXPECT_EQ(CMyMenu::FindAllItems(bar, 57600, hits), 2);
  HMENU holder = nullptr;
  ASSERT_TRUE(CMyMenu::FindMenuContaining(bar, holder, 57600));
  EXPECT_EQ(holder, more) << "depth first: the pop-up's item before the later one";
  EXPECT_FALSE(CMyMenu::FindMenuContaining(bar, holder, 4711));
  EXPECT_FALSE(CMyMenu::FindMenuContaining(nullptr, holder, 57600));
  hits.clear();
  // The item inside the pop-up and the pop-up item itself.
  EXPECT_EQ(CMyMenu::FindItemsByText(bar, u"同じ名前", hits), 2);
  // A pop-up's contents come before the pop-up item itself, so the hit inside more precedes the
  // item in file that opens more.
  EXPECT_EQ(hits[0].menu, more);
  EXPECT_EQ(hits[1].menu, file);
  ::DestroyMenu(bar);
}

TEST_F(MyMenu, PairedItemsSwapInPlaceAndBack) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
  HMENU bar = ::CreateMenu();
  HMENU view = ::CreatePopupMenu();
  ::AppendMenuW(view, MF_STRING, 1, u"前");
  ::AppendMenuW(view, MF_STRING, 32813, u"反映する");
  ::AppendMenuW(view, MF_STRING, 2, u"後");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), u"表示");
  ::SetMenu(frame->GetSafeHwnd(), bar);
  CMyMenu menu;
  // The frame already has its menu here, because RegisterPair looks for the pair's first command
  // in it and takes no pair whose first command is absent, as 4711 below shows.
  menu.SetFrame(frame);
  menu.RegisterPair(32813, 32817, u"反映しない");
  menu.RegisterPair(4711, 4712, u"ない");  // not in the menu: nothing registered
  UINT partner = 0;
  EXPECT_EQ(menu.FindPair(4711, partner), -1);
  // Either command of a pair finds it: the result is the pair's index, and partner receives the
  // other command.
  ASSERT_EQ(menu.FindPair(32817, partner), 0);
  EXPECT_EQ(partner, 32813u);

  // The argument is the command to be shown. 32817 replaces 32813 at position 1 with its own text,
  // and the count of 3 shows that nothing was added.
  EXPECT_TRUE(menu.SwapToPairedItem(32817));
  EXPECT_EQ(::GetMenuItemID(view, 1), 32817u);
  CString text;
  EXPECT_GT(CMenu::FromHandle(view)->GetMenuString(1, text, MF_BYPOSITION), 0);
  EXPECT_EQ(text, CString(u"反映しない"));
  EXPECT_EQ(::GetMenuItemCount(view), 3);
  // The partner is already gone: a second swap to the same command changes nothing.
  EXPECT_FALSE(menu.SwapToPairedItem(32817));
  EXPECT_TRUE(menu.SwapToPairedItem(32813));
  EXPECT_EQ(::GetMenuItemID(view, 1), 32813u);

  menu.CheckItem(2, TRUE);
  EXPECT_TRUE(menu.IsItemChecked(2));
  EXPECT_FALSE(menu.IsItemChecked(1));
  EXPECT_FALSE(menu.IsItemChecked(4711));
  // Destroying the window also destroys the menu set on it, so bar needs no DestroyMenu.
  frame->DestroyWindow();
}

TEST_F(MyMenu, TheExtendedComboAddsTextOnlyItemsAtTheEnd) {
  CMyComboBoxEx combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 200, 200}, &main, 77));
  EXPECT_EQ(combo.InsertTextItem(u"一", 0), 0);
  EXPECT_EQ(combo.InsertTextItem(u"二", -1), 1);
  COMBOBOXEXITEMW item{};
  char16_t text[16] = {};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE;
  item.iItem = 1;
  item.pszText = text;
  item.cchTextMax = 16;
  item.iImage = 99;
  ASSERT_TRUE(combo.GetItem(&item));
  EXPECT_EQ(std::u16string(text), u"二");
  // 0 would name the first picture of an image list, which a text-only item must not show.
  EXPECT_NE(item.iImage, 0);
}

// ---- the panel host ------------------------------------------------------------------------------

constexpr UINT kTestPanel = 9701;

// A panel like the tool-bar panels: a modeless pop-up with a sizing border and a list.
class CTestPanel : public CDialog {
 public:
  enum { IDD = kTestPanel };
  CTestPanel() : CDialog(IDD, nullptr) {}
  void OnOK() override {
    // Kept as a member before the dialog ends, so the test can read it from the panel after
    // DoModal has returned.
    chosen = u"游ゴシック";
    CDialog::OnOK();
  }
  CString chosen;
};

class DlgWrap : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    DialogTemplate panel;
    // A pop-up with a sizing border is what the host must turn into a child; DS_SETFONT makes the
    // face name and point size count.
    panel.style = WS_POPUP | WS_BORDER | WS_THICKFRAME | DS_SETFONT;
    panel.cx = 120;
    panel.cy = 80;
    panel.faceName = u"MS UI Gothic";
    panel.pointSize = 9;
    panel.items = {DialogItemTemplate{1012, u"ListBox", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 4, 4, 100, 60}};
    AfxRegisterDialogResource(kTestPanel, panel);
  }
};

// host and panel are in screen coordinates; client, ok and cancel are relative to the host's
// client area, after the mapping in OnTimer.
struct HostLook {
  bool child = false;
  RECT host{}, client{}, panel{}, ok{}, cancel{};
};

// Runs inside the host's modal loop: records its look and ends it from the panel.
class CEndHost : public CWaitHandlerBase {
 public:
  CEndHost(CDlgWrap<CTestPanel>* host, bool ok) : m_host(host), m_ok(ok) {}
  HRESULT OnTimer() override {
    // Stopped first so that this runs once: the message sent below ends the dialog, and a further
    // tick would find it closing.
    Stop();
    const HWND host = m_host->GetSafeHwnd();
    const HWND panel = m_host->Panel().GetSafeHwnd();
    // Without a panel the host is cancelled, or DoModal would not return; look then keeps its
    // defaults, and the child check in the test fails.
    if (!host || !panel) {
      if (host) ::PostMessageW(host, WM_COMMAND, IDCANCEL, 0);
      return S_OK;
    }
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(panel, GWL_STYLE));
    // All three must hold: child style set, pop-up style cleared, and the host as parent, since
    // GetParent also answers with the owner of an owned pop-up.
    look.child = (style & WS_CHILD) && !(style & WS_POPUP) && ::GetParent(panel) == host;
    ::GetWindowRect(host, &look.host);
    ::GetClientRect(host, &look.client);
    ::GetWindowRect(panel, &look.panel);
    ::GetWindowRect(::GetDlgItem(host, IDOK), &look.ok);
    ::GetWindowRect(::GetDlgItem(host, IDCANCEL), &look.cancel);
    ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&look.ok), 2);
    ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&look.cancel), 2);
    // Enter or Escape as the panel handles them.
    ::SendMessageW(panel, WM_COMMAND, m_ok ? IDOK : IDCANCEL, 0);
    return S_OK;
  }
  HostLook look;

 private:
  CDlgWrap<CTestPanel>* m_host;
  bool m_ok;
};

TEST_F(DlgWrap, ThePanelShowsAsAChildAndItsOkOrCancelEndsTheHost) {
  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key);
    CDlgWrap<CTestPanel> host;
    CComPtr<CEndHost> end(new CEndHost(&host, key == VK_RETURN));
    ASSERT_EQ(end->Start(), S_OK);
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, end->GetTimerId(), 0);
    // The tick posted above waits in the queue, so it is the loop within DoModal that dispatches
    // it, when host and panel can already exist.
    const INT_PTR answer = host.DoModal();
    EXPECT_EQ(answer, key == VK_RETURN ? IDOK : IDCANCEL);
    EXPECT_TRUE(end->look.child);
    if (key == VK_RETURN) {
      EXPECT_EQ(host.Panel().chosen, CString(u"游ゴシック"));
    }
    // The buttons stand on the bottom line, OK in the corner and Cancel one pixel to its left.
    const HostLook& look = end->look;
    // In a client area 200 wide, OK ends at 199; if it starts at 130, Cancel ends at 129. In the
    // width check further down the host's width cancels out, so it asks that the panel be as wide
    // as the client area.
    EXPECT_EQ(look.ok.right, look.client.right - 1);
    EXPECT_EQ(look.ok.bottom, look.client.bottom - 1);
    EXPECT_EQ(look.cancel.right, look.ok.left - 1);
    EXPECT_EQ(look.cancel.bottom, look.ok.bottom);
    // The host is as wide as the panel plus its own frame.
    EXPECT_EQ(look.host.right - look.host.left,
              (look.panel.right - look.panel.left) + (look.host.right - look.host.left) - look.client.right);
  }
  // The resource was not changed: the panel is still a pop-up with its border there.
  const DialogTemplate* resource = AfxFindDialogTemplate(kTestPanel);
  ASSERT_NE(resource, nullptr);
  EXPECT_TRUE(resource->style & WS_POPUP);
  EXPECT_TRUE(resource->style & WS_THICKFRAME);
  EXPECT_FALSE(resource->style & WS_CHILD);
}

// ---- value helpers ----------------------------------------------------------------------------

TEST(SettingsValues, NumberFieldsTakeTheirLeadingInteger) {
  // Reading skips leading blanks, takes a sign and stops at the first other character, so 7分 gives
  // 7. No digits give 0, and a number too large for an int is held at 0x7FFFFFFF.
  const struct {
    const char16_t* text;
    int value;
  } cases[] = {{u"15", 15}, {u"7分", 7}, {u"abc", 0}, {u"", 0}, {u" 12", 12}, {u"-3", -3}, {u"99999999999", 0x7FFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(CAppSettings::LeadingInteger(c.text), c.value) << Utf16ToUtf8(c.text);
}

TEST(SettingsValues, OnlyHorizontalInAnyCasePutsTheViewsSideBySide) {
  // The whole value is compared, without regard to case: a trailing space already spoils it, and
  // null or empty text counts as not side by side.
  const struct {
    const char16_t* value;
    bool sideBySide;
  } cases[] = {{u"horizontal", true}, {u"Horizontal", true}, {u"HORIZONTAL", true}, {u"vertical", false},
               {u"Vertical", false}, {u"", false}, {u"horizontal ", false}, {nullptr, false}};
  for (const auto& c : cases) EXPECT_EQ(CViewAlignment::IsSideBySide(c.value), c.sideBySide);
}

TEST(SettingsValues, TheVariantHolderTellsEmptyValuesAndTurnsOthersIntoText) {
  CVariantHolder empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.ToString().IsEmpty());
  CVariantHolder text(u"文字");
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_EQ(text.ToString(), CString(u"文字"));
  for (VARTYPE type : {static_cast<VARTYPE>(VT_NULL), static_cast<VARTYPE>(VT_ERROR), static_cast<VARTYPE>(0xFFFF)}) {
    CVariantHolder holder;
    // The type is set by hand and put back to VT_EMPTY below, so the holder is not destroyed with
    // a type such as 0xFFFF that names no value.
    holder.Get().vt = type;
    EXPECT_TRUE(holder.IsEmpty()) << type;
    holder.Get().vt = VT_EMPTY;
  }
  CVariantHolder number;
  number.Get().vt = VT_I4;
  number.Get().lVal = 42;
  EXPECT_EQ(number.ToString(), CString(u"42"));
  CVariantHolder object(static_cast<IDispatch*>(nullptr));
  // The type decides, not the pointer: a null IDispatch is still a VT_DISPATCH value, by
  // construction and by assignment alike.
  EXPECT_FALSE(object.IsEmpty());
  object = static_cast<IDispatch*>(nullptr);
  EXPECT_EQ(object.Get().vt, VT_DISPATCH);
}

}  // namespace
