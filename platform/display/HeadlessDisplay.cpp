/*
 * Stands in for a real screen by recording what the window system reports and composing a picture
 * of the screen on request. Notifications update the recorded state under one lock and, where they
 * affect the picture, mark it stale; the query methods read that state back under the same lock.
 * Modal requests are recorded and answered by a hook or by their default answer. The lock is not
 * recursive, so calls that may come back into the display are made without holding it.
 */
#include "platform/display/HeadlessDisplay.h"

#include <cairo.h>

#include "platform/display/ScreenComposer.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/win/Window.h"

CHeadlessDisplay::CHeadlessDisplay(SIZE screen) : m_screenSize(screen) {}

CHeadlessDisplay::~CHeadlessDisplay() {
  // Drops only the display's own reference; a picture already handed out lives on through its
  // caller's reference.
  if (m_screen) cairo_surface_destroy(m_screen);
}

namespace {

BOOL CollectWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  // TRUE keeps the enumeration going; FALSE would end it after the first window.
  return TRUE;
}

}  // namespace

cairo_surface_t* CHeadlessDisplay::ScreenPicture() {
  // Composed outside the lock: composing asks the window system, which may call back here.
  std::vector<HWND> order;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&order));
  SIZE size;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // The window order is compared too, which catches a restacking that set no dirty flag. The
    // caller receives a reference of its own and must destroy it.
    if (m_screen && !m_screenDirty && order == m_screenOrder) return cairo_surface_reference(m_screen);
    // Cleared before composing rather than after, so a change reported while the picture is being
    // drawn marks it stale again and the next call composes anew.
    m_screenDirty = false;
    size = m_screenSize;
  }
  cairo_surface_t* composed = ComposeScreen(size);
  if (!composed) return nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_screen) cairo_surface_destroy(m_screen);
  m_screen = composed;
  m_screenOrder = std::move(order);
  return cairo_surface_reference(m_screen);
}

SIZE CHeadlessDisplay::GetScreenSize() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_screenSize;
}

void CHeadlessDisplay::OnTopLevelShown(HWND hwnd, bool visible) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_screenDirty = true;
  if (visible)
    m_shown.insert(hwnd);
  else
    m_shown.erase(hwnd);
}

void CHeadlessDisplay::OnTopLevelMoved(HWND, const RECT&) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_screenDirty = true;
}

void CHeadlessDisplay::OnTopLevelDestroyed(HWND hwnd) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_screenDirty = true;
  m_shown.erase(hwnd);
  // OnSurfaceDamaged keeps at most one entry per window, so the search can stop at the first
  // match. Removing it lets a reused handle start counting from zero.
  for (size_t i = 0; i < m_damage.size(); ++i)
    if (m_damage[i].first == hwnd) {
      m_damage.erase(m_damage.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  if (m_caretOwner == hwnd) {
    m_caretOwner = nullptr;
    m_caretVisible = false;
  }
}

void CHeadlessDisplay::OnSurfaceDamaged(HWND hwnd, const RECT&) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_screenDirty = true;
  // Counts notifications, not areas: two reports for the same rectangle make 2.
  for (auto& [window, count] : m_damage)
    if (window == hwnd) {
      ++count;
      return;
    }
  m_damage.emplace_back(hwnd, 1);
}

void CHeadlessDisplay::OnCursorChanged(HCURSOR cursor) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_cursor = cursor;
}

void CHeadlessDisplay::OnCaretChanged(HWND owner, const RECT& caret, bool visible) {
  std::lock_guard<std::mutex> guard(m_lock);
  // A hide from a window that does not own the caret is ignored. If B shows its caret before A's
  // hide arrives, B's caret stays visible.
  if (!visible && owner != m_caretOwner) return;
  m_caretOwner = visible ? owner : nullptr;
  m_caret = caret;
  m_caretVisible = visible;
}

int CHeadlessDisplay::RunModal(const ModalRequest& request) {
  ModalHook hook;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Recorded before the hook runs, so nested requests appear in the order they were raised and
    // the hook can already find its own request in the record.
    m_record.push_back(request);
    hook = m_hook;
  }
  // The hook runs unlocked: it may show another message box itself.
  return hook ? hook(request) : request.defaultAnswer;
}

void CHeadlessDisplay::SetModalHook(ModalHook hook) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_hook = std::move(hook);
}

std::vector<ModalRequest> CHeadlessDisplay::ModalRecord() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Returns a copy, which stays valid after the lock is released and the record is cleared.
  return m_record;
}

void CHeadlessDisplay::ClearModalRecord() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_record.clear();
}

bool CHeadlessDisplay::IsShown(HWND topLevel) {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_shown.count(topLevel) != 0;
}

int CHeadlessDisplay::DamageCount(HWND topLevel) {
  std::lock_guard<std::mutex> guard(m_lock);
  for (auto& [window, count] : m_damage)
    if (window == topLevel) return count;
  return 0;
}

HCURSOR CHeadlessDisplay::Cursor() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_cursor;
}

bool CHeadlessDisplay::CaretVisible(HWND* owner, RECT* caret) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Both outputs are filled even when the caret is hidden: the owner is then null and the
  // rectangle is the last one stored.
  if (owner) *owner = m_caretOwner;
  if (caret) *caret = m_caret;
  return m_caretVisible;
}

CHeadlessDisplay* InstallHeadlessDisplay() {
  // Made on the first call with the screen metrics of that moment; later calls reuse the object
  // without reading the metrics again. It is never deleted here, so the pointer in the backend
  // slot stays valid.
  static CHeadlessDisplay* display = [] {
    GdiScreenMetrics metrics = GdiGetScreenMetrics();
    return new CHeadlessDisplay(SIZE{metrics.width, metrics.height});
  }();
  // Installed on every call, not only the first: whoever cleared or replaced the backend since
  // (a display chosen from the environment, a test's override) gets the headless one back.
  g_displayBackend.Set(display);
  return display;
}
