// A user-interface thread receiving thread messages; menu item operations; pop-up menus; the
// profile over the registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "MfcTestSupport.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Input.h"
#include "platform/win/Registry.h"
#include <unistd.h>

namespace {

struct Job {
  int value;
};

std::mutex g_lock;
std::vector<int> g_received;
DWORD g_workerThread = 0;

class CWorkerThread : public CWinThread {
  DECLARE_DYNCREATE(CWorkerThread)
 public:
  BOOL InitInstance() override { return TRUE; }

 protected:
  // The record posted with the message belongs to the receiver.
  void OnJob(WPARAM code, LPARAM record) {
    std::unique_ptr<Job> job(reinterpret_cast<Job*>(record));
    std::lock_guard<std::mutex> guard(g_lock);
    g_received.push_back(static_cast<int>(code) * 100 + (job ? job->value : 0));
    g_workerThread = GetCurrentThreadId();
    if (code == 3) PostQuitMessage(7);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CWorkerThread, CWinThread)
BEGIN_MESSAGE_MAP(CWorkerThread, CWinThread)
  ON_THREAD_MESSAGE(WM_APP + 1, OnJob)
END_MESSAGE_MAP()

TEST(UiThreadTest, ReceivesThreadMessagesInOrderAndEndsWithItsExitCode) {
  g_received.clear();
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CWorkerThread), 0, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  // Posted before the thread runs: its queue exists already.
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(thread->PostThreadMessage(WM_APP + 1, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(new Job{i * 7})));
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread->m_hThread, &code);
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(g_received, (std::vector<int>{107, 214, 321}));
  EXPECT_EQ(g_workerThread, thread->m_nThreadID);
  EXPECT_NE(g_workerThread, GetCurrentThreadId());
  delete thread;
}

TEST(UiThreadTest, ClassesThatAreNotThreadsAreRefused) {
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr);
  EXPECT_EQ(AfxBeginThread(static_cast<const CRuntimeClass*>(nullptr)), nullptr);
}

HMENU MakeBar(HMENU* insert) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 100, u"開く(&O)...");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 101, u"保存(&S)");
  *insert = CreatePopupMenu();
  AppendMenuW(*insert, MF_STRING, 200, u"表");
  AppendMenuW(*insert, MF_STRING, 201, u"画像");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"ファイル(&F)");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(*insert), u"挿入(&I)");
  return bar;
}

TEST(MenuTest, ItemsAreFoundByCommandThroughSubMenus) {
  HMENU insert = nullptr;
  HMENU bar = MakeBar(&insert);
  // Insertion by command goes before the item, in the sub-menu that holds it.
  EXPECT_TRUE(InsertMenuW(bar, 201, MF_BYCOMMAND | MF_STRING, 202, u"リンク"));
  EXPECT_EQ(GetMenuItemID(insert, 1), 202u);
  // ModifyMenu by command turns an item of a sub-menu into a pop-up.
  HMENU more = CreatePopupMenu();
  AppendMenuW(more, MF_STRING, 300, u"その他");
  EXPECT_TRUE(ModifyMenuW(bar, 202, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"詳細"));
  EXPECT_EQ(GetSubMenu(insert, 1), more);
  EXPECT_EQ(GetMenuItemID(insert, 1), static_cast<UINT>(-1));
  // Removing by position keeps the sub-menu alive; deleting destroys it.
  EXPECT_TRUE(RemoveMenu(insert, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(more));
  EXPECT_EQ(GetMenuItemCount(insert), 2);
  EXPECT_TRUE(DestroyMenu(more));
  EXPECT_FALSE(IsMenu(more));
  // Stale handles and missing items fail.
  EXPECT_EQ(GetMenuItemCount(more), -1);
  EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(CheckMenuItem(bar, 999, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(insert));  // sub-menus go with their menu
}

TEST(MenuTest, ItemInformationWithStringsBitmapsAndChecks) {
  HMENU insert = nullptr;
  HMENU bar = MakeBar(&insert);
  HMENU file = GetSubMenu(bar, 0);
  struct Case {
    UINT position;
    UINT type;
    UINT id;
    const char16_t* text;
  } cases[] = {{0, MFT_STRING, 100, u"開く(&O)..."}, {1, MFT_SEPARATOR, 0, u""}, {2, MFT_STRING, 101, u"保存(&S)"}};
  for (const Case& c : cases) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(file, c.position, TRUE, &info));
    EXPECT_EQ(info.fType, c.type) << c.position;
    EXPECT_EQ(info.wID, c.id) << c.position;
    EXPECT_EQ(info.cch, std::u16string(c.text).size()) << c.position;  // length asked without a buffer
    std::u16string buffer(info.cch + 1, u'\0');
    info.dwTypeData = buffer.data();
    info.cch += 1;
    ASSERT_TRUE(GetMenuItemInfoW(file, c.position, TRUE, &info));
    EXPECT_EQ(std::u16string(buffer.c_str()), c.text);
  }
  // A short buffer gets a cut, terminated string.
  char16_t small[3] = {u'x', u'x', u'x'};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = small;
  info.cch = 3;
  ASSERT_TRUE(GetMenuItemInfoW(file, 0, TRUE, &info));
  EXPECT_EQ(std::u16string(small), u"開く");

  HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(0x1234));
  MENUITEMINFOW set{};
  set.cbSize = sizeof set;
  set.fMask = MIIM_BITMAP;
  set.hbmpItem = bitmap;
  ASSERT_TRUE(SetMenuItemInfoW(file, 2, TRUE, &set));
  MENUITEMINFOW get{};
  get.cbSize = sizeof get;
  get.fMask = MIIM_BITMAP | MIIM_STRING;
  ASSERT_TRUE(GetMenuItemInfoW(file, 2, TRUE, &get));
  EXPECT_EQ(get.hbmpItem, bitmap);
  EXPECT_EQ(get.cch, 6u);  // the text stays

  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  MENUINFO style{};
  style.cbSize = sizeof style;
  style.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
  style.dwStyle = MNS_CHECKORBMP;
  ASSERT_TRUE(SetMenuInfo(bar, &style));
  MENUINFO read{};
  read.cbSize = sizeof read;
  read.fMask = MIM_STYLE;
  ASSERT_TRUE(GetMenuInfo(insert, &read));
  EXPECT_EQ(read.dwStyle, MNS_CHECKORBMP);
  DestroyMenu(bar);
}

class CMenuOwner : public CWnd {
 public:
  std::vector<UINT> m_commands;
  int m_popups = 0;

 protected:
  void OnInitMenuPopup(CMenu*, UINT, BOOL) { ++m_popups; }
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    m_commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

TEST(MenuTest, PopupMenuReturnsOrPostsTheChosenCommand) {
  InstallHeadlessDisplay();
  CMenuOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, 501, u"切り取り");
  popup.AppendMenu(MF_STRING | MF_GRAYED, 502, u"貼り付け");
  UINT answer = 501;
  SetMenuChoiceHook([&](HMENU, UINT, POINT, HWND) { return answer; });
  EXPECT_EQ(popup.TrackPopupMenuEx(TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 10, 10, &owner, nullptr), 501);
  EXPECT_TRUE(owner.m_commands.empty());  // returned, not sent
  EXPECT_EQ(owner.m_popups, 1);
  EXPECT_TRUE(popup.TrackPopupMenuEx(0, 10, 10, &owner, nullptr));
  PumpPending();
  EXPECT_EQ(owner.m_commands, std::vector<UINT>{501});
  answer = 502;  // grayed: cannot be chosen
  EXPECT_EQ(popup.TrackPopupMenuEx(TPM_RETURNCMD, 10, 10, &owner, nullptr), 0);
  SetMenuChoiceHook(nullptr);
  EXPECT_EQ(popup.TrackPopupMenuEx(TPM_RETURNCMD, 10, 10, &owner, nullptr), 0);  // dismissed
  owner.DestroyWindow();
}

TEST(ProfileTest, SettingsGoUnderTheCompanyAndProfileKeys) {
  auto home = std::filesystem::temp_directory_path() / ("qv-mfc-profile-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  setenv("QUORVANE_HOME", home.c_str(), 1);
  RegistryReload();
  {
    CWinApp app(u"Quorvane");
    // Without a registry key nothing is stored and defaults come back.
    EXPECT_FALSE(app.WriteProfileString(u"Settings", u"PreviewPages", u"3"));
    EXPECT_EQ(app.GetProfileString(u"Settings", u"PreviewPages", u"1"), CString(u"1"));
    app.SetRegistryKey(u"Veldrin");
    EXPECT_TRUE(app.WriteProfileString(u"Recent File List", u"File1", u"/home/利用者/索引.html"));
    EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"PreviewPages", 3));
    EXPECT_EQ(app.GetProfileString(u"Recent File List", u"File1"), CString(u"/home/利用者/索引.html"));
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"PreviewPages", 1), 3u);
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Missing", 42), 42u);
    // A string where a number is expected gives the default.
    EXPECT_EQ(app.GetProfileInt(u"Recent File List", u"File1", 5), 5u);
    EXPECT_TRUE(app.WriteProfileString(u"Recent File List", u"File1", nullptr));
    EXPECT_EQ(app.GetProfileString(u"Recent File List", u"File1", u"-"), CString(u"-"));
  }
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veldrin\\Quorvane\\Settings", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  if (key) RegCloseKey(key);
  unsetenv("QUORVANE_HOME");
  RegistryReload();
  std::filesystem::remove_all(home);
}

TEST(WaitCursorTest, NestsAndRestoresTheCursor) {
  InstallHeadlessDisplay();
  CWinApp app(u"Quorvane");
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  SetCursor(arrow);
  {
    CWaitCursor outer;
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    {
      CWaitCursor inner;
      EXPECT_EQ(app.WaitCursorCount(), 2);
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  }
  EXPECT_EQ(GetCursor(), arrow);
  app.DoWaitCursor(-1);  // unbalanced: nothing happens
  EXPECT_EQ(app.WaitCursorCount(), 0);
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
