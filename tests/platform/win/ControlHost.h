#pragma once
// A visible top-level window at (100, 100) on the screen holding the controls under test, with
// real input fed through the window system (mouse in client coordinates of a control, keys to
// the focus) and the notifications the window received.
#include <string>
#include <vector>

#include "TestWindow.h"
#include "platform/win/Controls.h"
#include "platform/win/Paint.h"

class ControlHost {
 public:
  ControlHost(int width = 400, int height = 300);
  HWND Make(const char16_t* className, DWORD style, int id, RECT rect, const char16_t* text = u"");

  // Mouse input at a point of `hwnd`'s client area.
  void Move(HWND hwnd, int x, int y);
  void Press(HWND hwnd, int x, int y);
  void Release(HWND hwnd, int x, int y);
  void Click(HWND hwnd, int x, int y);
  void DoubleClick(HWND hwnd, int x, int y);
  void Wheel(HWND hwnd, int x, int y, int delta);
  // A key pressed and released (typing `character` when given), and a key held or let go.
  void Key(UINT virtualKey, WCHAR character = 0);
  void Hold(UINT virtualKey, bool down);
  // Types each character as its own key press.
  void Type(const std::u16string& text);

  // The notification codes of WM_COMMAND the host received from control `id`.
  std::vector<WORD> Codes(int id) const;
  void Clear() { windows.Clear(); }

  TestWindows windows;
  HWND top;
};
