// The settings store's remembered window sizes: gathered from the open windows before every
// save and export, given back to the windows when the main frame is first shown.
#include "foundation/Settings.h"

#include <algorithm>

#include "platform/win/Styles.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"

namespace {

constexpr int kTitleBuffer = 2000;

// The window's title, empty for a child window or a window without one.
CString TopLevelTitle(HWND window) {
  if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) return CString();
  WCHAR title[kTitleBuffer] = {};
  GetWindowTextW(window, title, kTitleBuffer);
  return CString(title);
}

BOOL GatherOne(HWND window, LPARAM lParam) {
  auto* sizes = reinterpret_cast<A_settings::CWinSizeArray*>(lParam);
  const CString title = TopLevelTitle(window);
  if (title.IsEmpty()) return TRUE;
  RECT rect{};
  GetWindowRect(window, &rect);
  A_settings::settings_data6 entry;
  entry.key = A_settings::WindowKey(title);
  entry.right = rect.right - rect.left;
  entry.bottom = rect.bottom - rect.top;
  sizes->Add(entry);
  return TRUE;
}

BOOL RestoreOne(HWND window, LPARAM lParam) {
  reinterpret_cast<const A_settings*>(lParam)->RestoreWindowSize(window);
  return TRUE;
}

}  // namespace

CString A_settings::WindowKey(LPCWSTR title) {
  CString text(title);
  // Every main-frame title, whatever document it names, shares one size.
  if (text.Left(8) == u"Quorvane") text = u"Quorvane";
  CHtmlStr key(text);
  key.ToHexCodes();
  return key.GetText();
}

INT_PTR A_settings::CWinSizeArray::Find(LPCWSTR title) const {
  const CString key = WindowKey(title);
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).key == key) return i;
  return -1;
}

CString A_settings::settings_data6::ToIniText() const { return CString(u"[ ") + key + u" " + ToRegistryText(); }

void A_settings::GatherWindowSizes() {
  windowSizes.RemoveAll();
  EnumThreadWindows(GetCurrentThreadId(), GatherOne, reinterpret_cast<LPARAM>(&windowSizes));
}

void A_settings::RestoreWindowSize(HWND window) const {
  const CString title = TopLevelTitle(window);
  if (title.IsEmpty()) return;
  const INT_PTR index = windowSizes.Find(title);
  if (index < 0) return;
  const settings_data6& entry = windowSizes[index];
  // An entry without an area would make the window vanish; the list never takes one, but a
  // caller may have put one there.
  if (entry.right <= entry.left || entry.bottom <= entry.top) return;
  RECT rect{};
  GetWindowRect(window, &rect);
  // A size remembered on a larger screen is cut to this one, and the window moved back onto
  // it where it would reach past its right or bottom edge.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int width = std::min<int>(entry.right - entry.left, screenWidth);
  const int height = std::min<int>(entry.bottom - entry.top, screenHeight);
  const int left = std::max(0, std::min<int>(rect.left, screenWidth - width));
  const int top = std::max(0, std::min<int>(rect.top, screenHeight - height));
  MoveWindow(window, left, top, width, height, TRUE);
}

void A_settings::RestoreWindowSizes() const {
  EnumThreadWindows(GetCurrentThreadId(), RestoreOne, reinterpret_cast<LPARAM>(this));
}
