#pragma once
// A parent window that records the notifications of a rich-text control it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

struct Notice {
  UINT code;        // EN_ code of WM_COMMAND or WM_NOTIFY
  CHARRANGE range;  // EN_SELCHANGE's
  UINT filtered;    // EN_MSGFILTER's message
};

class RichEditTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the control a child of the parent, `width` x `height` client pixels.
  HWND Make(DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE, int width = 300, int height = 200);
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageW(edit, message, wParam, lParam); }
  void SetText(const std::u16string& text) const { Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }
  std::u16string WindowText() const;
  std::u16string Range(LONG from, LONG to) const;
  void Select(LONG from, LONG to) const;
  CHARRANGE Selection() const;
  // Sets `mask` of a format built by `fill` on the selection (or SCF_DEFAULT).
  void Format(WPARAM which, DWORD mask, DWORD effects, COLORREF color = 0, BYTE underline = 0) const;
  CHARFORMAT2 GetFormat(WPARAM which) const;
  POINT PosFromChar(LONG cp) const;
  LONG CharFromPos(POINT p) const;
  std::vector<UINT> Codes() const;
  // Dispatches what the queue holds.
  static void Pump();
  // Presses and releases a key through the input path, with Shift and Ctrl held as asked.
  static void Key(UINT key, bool shift = false, bool control = false);
  // Mouse input at a client point of the control (it sits at the screen's origin).
  static void Click(POINT at, bool down);
  static void MoveTo(POINT at);

  HWND parent = nullptr;
  HWND edit = nullptr;

 public:
  static std::vector<Notice> notices;
  static UINT eatMessage;  // EN_MSGFILTER answers non-zero for this message
};
