/*
 * Drives controls in a visible host window as a user would. The mouse helpers turn a point in a
 * control's client area into a screen point, inject the input there and pump messages before
 * returning, so a test can check the result straight away. Clicks are built from Press and
 * Release, and typing from Key.
 */
#include "ControlHost.h"

#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"

namespace {
POINT Screen(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}
}  // namespace

ControlHost::ControlHost(int width, int height) {
  // The control classes must be registered before Make can create windows of them.
  AfxRegisterStandardControls();
  top = windows.Top(100, 100, width, height, WS_POPUP | WS_VISIBLE);
  SetActiveWindow(top);
  windows.Pump();
}

HWND ControlHost::Make(const char16_t* className, DWORD style, int id, RECT r, const char16_t* text) {
  HWND hwnd = CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, top, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                              nullptr);
  windows.Pump();
  return hwnd;
}

void ControlHost::Move(HWND hwnd, int x, int y) {
  InjectMouseMove(Screen(hwnd, x, y));
  windows.Pump();
}

void ControlHost::Press(HWND hwnd, int x, int y) {
  POINT p = Screen(hwnd, x, y);
  InjectMouseMove(p);
  InjectMouseButton(MouseButton::Left, true, p);
  windows.Pump();
}

void ControlHost::Release(HWND hwnd, int x, int y) {
  POINT p = Screen(hwnd, x, y);
  // Moving first lets a Press and a Release at different points act as a drag.
  InjectMouseMove(p);
  InjectMouseButton(MouseButton::Left, false, p);
  windows.Pump();
}

void ControlHost::Click(HWND hwnd, int x, int y) {
  Press(hwnd, x, y);
  Release(hwnd, x, y);
}

void ControlHost::DoubleClick(HWND hwnd, int x, int y) {
  Click(hwnd, x, y);
  // Nothing may come between the two clicks, since a double click is recognised by their closeness
  // in time and place.
  Click(hwnd, x, y);
}

void ControlHost::Wheel(HWND hwnd, int x, int y, int delta) {
  POINT p = Screen(hwnd, x, y);
  InjectMouseMove(p);
  InjectMouseWheel(delta, p);
  windows.Pump();
}

void ControlHost::Key(UINT virtualKey, WCHAR character) {
  InjectKey(virtualKey, true, character);
  InjectKey(virtualKey, false);
  windows.Pump();
}

void ControlHost::Hold(UINT virtualKey, bool down) {
  InjectKey(virtualKey, down);
  windows.Pump();
}

void ControlHost::Type(const std::u16string& text) {
  for (char16_t ch : text) {
    // Letters use their upper-case key, so 'a' gives 0x41. Characters from 0x80 up share one key
    // code, and only `ch` tells them apart.
    UINT vk = (ch >= u'a' && ch <= u'z') ? static_cast<UINT>(ch - u'a' + 'A') : (ch < 0x80 ? static_cast<UINT>(ch) : 0xE5);
    Key(vk, ch);
  }
}

std::vector<WORD> ControlHost::Codes(int id) const {
  std::vector<WORD> codes;
  for (const Received& r : windows.Log())
    if (r.hwnd == top && r.message == WM_COMMAND && LOWORD(r.wParam) == id) codes.push_back(HIWORD(r.wParam));
  return codes;
}
