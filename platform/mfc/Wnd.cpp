// CWnd: handle maps, creation, subclassing and the window procedure.
#include "platform/mfc/Wnd.h"

#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Input.h"
#include "platform/win/Resource.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Objects attached to windows, for every thread: handles are unique across threads.
std::mutex& MapLock() {
  // The mutex is not recursive: code that holds it must not call FromHandlePermanent, Attach or
  // Detach, which lock it themselves.
  static std::mutex lock;
  return lock;
}
std::unordered_map<HWND, CWnd*>& Permanent() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>>* t_temporary = nullptr;
// The object waiting for its window, set by AfxHookWindowCreate and taken by the first unattached
// window that reaches AfxAttachCreatingWindow on this thread.
thread_local CWnd* t_creating = nullptr;
// Tells AfxUnhookWindowCreate whether the waiting object got its window.
thread_local bool t_attached = false;
// The message AfxWndProc is handling now; Default() reads its arguments from here.
thread_local MSG t_current{};

std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary() {
  // Deliberately leaked per thread so that late calls during thread exit stay safe.
  if (!t_temporary) t_temporary = new std::unordered_map<HWND, std::unique_ptr<CWnd>>();
  return *t_temporary;
}

LPCWSTR DefaultClass() {
  static LPCWSTR name = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW));
  return name;
}

}  // namespace

// ---- the window procedure ----

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first message of a window being created finds no object yet, so the waiting one is
  // attached and looked up again. A window that still has none gets the system's default handling.
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd && AfxAttachCreatingWindow(hwnd, AfxWndProc)) wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Handlers often send messages that re-enter this function. Saving and restoring the message
  // keeps Default() correct in the outer handler after the inner call returns.
  MSG saved = t_current;
  t_current = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  // The object may have been deleted by now; it is still attached only if it is alive.
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) wnd->FinishNcDestroy();
  t_current = saved;
  return result;
}

const MSG* AfxGetCurrentMessage() { return &t_current; }

bool AfxAttachCreatingWindow(HWND hwnd, WNDPROC classProc) {
  CWnd* wnd = t_creating;
  // Refuses when nothing waits, when the waiting object already has a window, or when this window
  // already has an object.
  if (!wnd || wnd->m_hWnd || CWnd::FromHandlePermanent(hwnd)) return false;
  // Cleared before any handler runs, so that windows created from within this one's creation
  // messages cannot claim the same object.
  t_creating = nullptr;
  if (!wnd->Attach(hwnd)) return false;
  t_attached = true;
  // A window of a foreign class is redirected to AfxWndProc, and its own procedure is kept so that
  // DefWindowProc can still call it.
  if (classProc != AfxWndProc) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    wnd->m_pfnSuper = classProc;
  }
  return true;
}

namespace {

// A dialog made while an object waits for its window is that object's window.
WNDPROC TakeOverDialog(HWND hwnd, WNDPROC classProc) {
  return AfxAttachCreatingWindow(hwnd, classProc) ? &AfxWndProc : nullptr;
}

}  // namespace

// Must be paired with AfxUnhookWindowCreate right after the creation call; otherwise a later
// unrelated window on this thread could be attached to the object.
void AfxHookWindowCreate(CWnd* wnd) {
  SetDialogTakeOverHook(&TakeOverDialog);
  t_creating = wnd;
  t_attached = false;
}

bool AfxUnhookWindowCreate() {
  t_creating = nullptr;
  bool attached = t_attached;
  t_attached = false;
  return attached;
}

void AfxDeleteTempWindows() {
  if (t_temporary) t_temporary->clear();
}

// The arguments are spelled into the class name, so equal arguments find the class already
// registered: CS_DBLCLKS alone, which is 8, gives a name starting with "Afx:8:". Answers null when
// the class can neither be registered nor found.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex lock;
  static std::set<std::u16string> names;
  CString name;
  name.Format(u"Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
              static_cast<void*>(background), static_cast<void*>(icon));
  std::lock_guard<std::mutex> guard(lock);
  // Elements of a std::set do not move when others are added, so the returned c_str() stays valid
  // as long as the name remains in the set.
  auto [it, added] = names.insert(name.str());
  if (added) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = it->c_str();
    if (!RegisterClassExW(&wc)) {
      WNDCLASSEXW existing{};
      existing.cbSize = sizeof existing;
      // A failed registration is accepted if the class exists already. Otherwise the name is taken
      // out again so that a later call retries.
      if (!GetClassInfoExW(nullptr, it->c_str(), &existing)) {
        names.erase(it);
        return nullptr;
      }
    }
  }
  return it->c_str();
}

// ---- objects and handles ----

CWnd::CWnd() = default;

// Sets the handle without entering the permanent map. The destructor therefore does not find this
// object there and leaves the window alone, which is what lets temporary objects be deleted
// freely.
CWnd::CWnd(HWND hwnd) { m_hWnd = hwnd; }

// Destroying the window normally detaches the object through WM_NCDESTROY; Detach covers the case
// where that failed. Virtual calls made meanwhile reach CWnd's own versions, since the derived
// part is already gone, so an overridden PostNcDestroy does not delete the object a second time.
CWnd::~CWnd() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    HWND hwnd = m_hWnd;
    // A window must not outlive its object: the map would name a dead object.
    if (!::DestroyWindow(hwnd) || FromHandlePermanent(hwnd) == this) Detach();
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> guard(MapLock());
  auto it = Permanent().find(hwnd);
  return it == Permanent().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
  auto& temp = Temporary();
  // One temporary object per handle: repeated calls before the next clean-up give the same
  // pointer.
  auto& slot = temp[hwnd];
  if (!slot) slot = std::make_unique<CWnd>(hwnd);
  return slot.get();
}

// Keeps the map one-to-one: it fails when the object already has a handle or the handle already
// has an object, and then changes nothing.
BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd) return FALSE;
  {
    std::lock_guard<std::mutex> guard(MapLock());
    auto [it, added] = Permanent().emplace(hwnd, this);
    if (!added) return FALSE;
  }
  m_hWnd = hwnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd) {
    std::lock_guard<std::mutex> guard(MapLock());
    auto it = Permanent().find(hwnd);
    // Only the object's own entry is removed. A temporary object for the same handle must not drop
    // the attached one.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // Attached before the procedure is swapped, so that the first message to reach AfxWndProc
  // already finds the object.
  if (!IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  auto old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // AfxWndProc is never stored as the previous procedure: DefWindowProc would call it, it would
  // call WindowProc again, and the two would recurse without end.
  if (old != &AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd && m_pfnSuper)
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

void CWnd::FinishNcDestroy() {
  // Copied because Detach clears m_hWnd.
  HWND hwnd = m_hWnd;
  CWinThread* thread = AfxGetThread();
  if (thread && thread->m_pMainWnd == this) {
    // The main window going away ends the thread's loop.
    PostQuitMessage(0);
    thread->m_pMainWnd = nullptr;
  }
  if (m_pfnSuper && IsWindow(hwnd))
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  Detach();
  // Must stay last: an override may delete the object, so no member may be touched afterwards.
  PostNcDestroy();
}

void CWnd::PostNcDestroy() {}

// ---- creation ----

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = DefaultClass();
  return TRUE;
}

// The object waits in the creation hook while CreateWindowExW runs, so its handlers already
// receive the creation messages. PreCreateWindow may change any field of cs first, and the changed
// values are the ones used.
BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs{};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = idOrMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) {
    // No window means no WM_NCDESTROY, so a heap-owned object gets its chance to delete itself
    // here. Callers must not use such an object after a failure.
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hwnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                              static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                              cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // A window created by a handler during CreateWindowExW resets the flag, so a false answer does
  // not prove that this object is unattached; the test below therefore looks at m_hWnd as well.
  bool attached = AfxUnhookWindowCreate();
  // Returns before touching any member: if creation failed after attaching, WM_NCDESTROY has
  // already run PostNcDestroy, which may have deleted the object.
  if (!hwnd) return FALSE;
  // A class with its own procedure never saw the hook: take its messages from now on.
  if (!attached && !m_hWnd) SubclassWindow(hwnd);
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
  // The system uses one argument for both menu and child id. Without WS_CHILD the id is dropped,
  // as it would be taken for a menu handle.
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  // Corners become a size: a rect of (10, 20, 110, 70) gives position 10, 20 and size 100 by 50.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  parent ? parent->m_hWnd : nullptr, menu, param);
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, CCreateContext* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// ---- message processing ----

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Passes on the arguments as they arrived, not as a handler may have changed its copies.
  // Meaningful only while this object is handling a message.
  const MSG& m = t_current;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    if (CWnd* wnd = FromHandlePermanent(hwnd))
      if (wnd->PreTranslateMessage(msg)) return TRUE;
    // Tested after the object was asked, so the `stop` window itself still gets its turn. With a
    // null `stop` the walk goes on until there is no parent left.
    if (hwnd == stop) break;
  }
  return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL permanentOnly) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // With permanentOnly a child without an object is skipped, but its own children are still
    // visited below.
    if (!permanentOnly || FromHandlePermanent(child)) ::SendMessageW(child, message, wParam, lParam);
    if (deep && ::GetWindow(child, GW_CHILD)) {
      // A wrapper on the stack that enters neither map; it serves only to call this function one
      // level deeper.
      CWnd temp(child);
      temp.SendMessageToDescendants(message, wParam, lParam, deep, permanentOnly);
      temp.m_hWnd = nullptr;
    }
  }
}

// ---- modal loops ----

int CWnd::RunModalLoop(DWORD flags) {
  bool idle = true;
  LONG idleCount = 0;
  // A hidden window is shown once, at the first empty queue or after the first pumped message,
  // whichever comes first.
  bool showIdle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  // Kept in a local because m_hWnd becomes null when the window is destroyed inside the loop.
  HWND self = m_hWnd;
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  MSG msg{};
  for (;;) {
    while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showIdle = false;
      }
      if ((flags & MLF_NOKICKIDLE) ||
          !::SendMessageW(self, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
        idle = false;
      // Any handler run by the idle message may have ended the loop or destroyed the window, so
      // both are tested after each step that can run handlers.
      if (!ContinueModal() || !::IsWindow(self)) goto done;
    }
    do {
      if (!ContinueModal() || !::IsWindow(self)) goto done;
      if (!AfxPumpMessage()) {
        // WM_QUIT: leave the loop and let the outer loop see it.
        PostQuitMessage(0);
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return -1;
      }
      if (showIdle && ::IsWindow(self)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showIdle = false;
      }
      if (!ContinueModal() || !::IsWindow(self)) goto done;
      // Copied because the thread's record is overwritten by the next pump.
      MSG last{};
      if (const MSG* current = AfxGetThreadMessage()) last = *current;
      if (AfxIsIdleMessage(&last)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
done:
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) ? TRUE : FALSE; }

void CWnd::EndModalLoop(int result) {
  // Stored before the flag is cleared so that the loop finds the result when it leaves. A second
  // call replaces the result but posts no further wake-up.
  m_nModalResult = result;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    // Wake the loop if it waits for a message.
    ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
  }
}
