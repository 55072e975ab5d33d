// A user-interface thread receiving thread messages; pop-up menus through the class library; the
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

// Each record is allocated with new on the posting side, and its address travels in the message's
// LPARAM.
struct Job {
  int value;
};

// Guards the two results below while the worker writes them. The test thread reads them without
// the lock, but only after the wait on the thread handle has succeeded.
std::mutex g_lock;
// One entry per message, in order of arrival, which combines the message's code and its record's
// value.
std::vector<int> g_received;
DWORD g_workerThread = 0;

class CWorkerThread : public CWinThread {
  // AfxBeginThread is given only the runtime class and creates the object itself, so the class
  // must be dynamically creatable.
  DECLARE_DYNCREATE(CWorkerThread)
 public:
  // TRUE lets the thread go on to its message loop; FALSE would end it before any posted message
  // was handled.
  BOOL InitInstance() override { return TRUE; }

 protected:
  // The record posted with the message belongs to the receiver.
  void OnJob(WPARAM code, LPARAM record) {
    // Taking ownership first frees the record on every way out of the handler.
    std::unique_ptr<Job> job(reinterpret_cast<Job*>(record));
    std::lock_guard<std::mutex> guard(g_lock);
    g_received.push_back(static_cast<int>(code) * 100 + (job ? job->value : 0));
    g_workerThread = GetCurrentThreadId();
    // Code 3 is the last message the test posts. Quitting here ends the loop, and 7 becomes the
    // thread's exit code.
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
  // Starting suspended leaves time to clear the auto-delete flag and fill the queue before any
  // worker code runs.
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CWorkerThread), 0, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  // With auto-delete on, the object would destroy itself when the thread ends, and the later reads
  // of its handle and id would touch freed memory. The test therefore deletes it at the end.
  thread->m_bAutoDelete = FALSE;
  // Posted before the thread runs: its queue exists already.
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(thread->PostThreadMessage(WM_APP + 1, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(new Job{i * 7})));
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread->m_hThread, &code);
  EXPECT_EQ(code, 7u);
  // For i = 2 the record holds 14, so the entry is 2 * 100 + 14 = 214; a swapped order or a
  // mixed-up record would show here.
  EXPECT_EQ(g_received, (std::vector<int>{107, 214, 321}));
  EXPECT_EQ(g_workerThread, thread->m_nThreadID);
  EXPECT_NE(g_workerThread, GetCurrentThreadId());
  delete thread;
}

// CWnd has a runtime class but does not derive from CWinThread, so the result is null, as it is
// for a null class pointer.
TEST(UiThreadTest, ClassesThatAreNotThreadsAreRefused) {
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr);
  EXPECT_EQ(AfxBeginThread(static_cast<const CRuntimeClass*>(nullptr)), nullptr);
}

// Records what a menu sends to its owner: the command ids and the number of pop-up openings.
class CMenuOwner : public CWnd {
 public:
  std::vector<UINT> m_commands;
  int m_popups = 0;

 protected:
  void OnInitMenuPopup(CMenu*, UINT, BOOL) { ++m_popups; }
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    // The low word of wParam carries the command id.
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
  // The hook stands for the user's choice. It captures answer by reference, so assigning a new
  // value later changes the choice without installing the hook again.
  SetMenuChoiceHook([&](HMENU, UINT, POINT, HWND) { return answer; });
  EXPECT_EQ(popup.TrackPopupMenuEx(TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 10, 10, &owner, nullptr), 501);
  EXPECT_TRUE(owner.m_commands.empty());  // returned, not sent
  EXPECT_EQ(owner.m_popups, 1);
  // Without TPM_RETURNCMD the result only tells success, and the command reaches the owner when
  // the pending messages are pumped.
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
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  auto home = std::filesystem::temp_directory_path() / ("qv-mfc-profile-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  setenv("QUORVANE_HOME", home.c_str(), 1);
  RegistryReload();
  {
    CWinApp app(u"Quorvane");
    // Without a registry key nothing is stored and defaults come back.
    EXPECT_FALSE(app.WriteProfileString(u"Settings", u"PreviewPages", u"3"));
    // The default "1" comes back instead of the "3" just offered, which shows that the refused
    // write left nothing behind.
    EXPECT_EQ(app.GetProfileString(u"Settings", u"PreviewPages", u"1"), CString(u"1"));
    app.SetRegistryKey(u"Veldrin");
    EXPECT_TRUE(app.WriteProfileString(u"Recent File List", u"File1", u"/home/利用者/索引.html"));
    EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"PreviewPages", 3));
    EXPECT_EQ(app.GetProfileString(u"Recent File List", u"File1"), CString(u"/home/利用者/索引.html"));
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"PreviewPages", 1), 3u);
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Missing", 42), 42u);
    // A string where a number is expected gives the default.
    EXPECT_EQ(app.GetProfileInt(u"Recent File List", u"File1", 5), 5u);
    // A null value removes the entry, so the next read falls back to its default "-".
    EXPECT_TRUE(app.WriteProfileString(u"Recent File List", u"File1", nullptr));
    EXPECT_EQ(app.GetProfileString(u"Recent File List", u"File1", u"-"), CString(u"-"));
  }
  HKEY key = nullptr;
  // Opens the key directly to check the path: the company, the application name and then the
  // section, each one level deeper.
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
    // The inner object's end lowers the count from 2 to 1, so the wait cursor must stay until the
    // outer one ends too.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  }
  EXPECT_EQ(GetCursor(), arrow);
  app.DoWaitCursor(-1);  // unbalanced: nothing happens
  EXPECT_EQ(app.WaitCursorCount(), 0);
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
