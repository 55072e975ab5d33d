/*
 * Drives a rich edit view inside a real parent window and reads back its text, selection and
 * formatting. Input is injected as keys, and Pump then drains the thread's queue, gathering the
 * notify codes meant for the parent before it routes each message. SetUp and TearDown also end
 * with Pump, so window messages of one test do not reach the next.
 */
#include "RichSViewFixture.h"

#include <cstring>

#include "foundation/AppNotify.h"
#include "document/StartUp.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

void RichSViewTest::SetUp() {
  StartUp();
  InstallHeadlessDisplay();
  ASSERT_TRUE(AfxInitRichEdit5());
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
  ASSERT_TRUE(view.CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", 0x50A00004, CRect(0, 0, 600, 400), &parent, 0));
  view.InitControl();
  view.SetFocus();
  Pump();
}

void RichSViewTest::TearDown() {
  if (view.GetSafeHwnd()) view.DestroyWindow();
  if (parent.GetSafeHwnd()) parent.DestroyWindow();
  Pump();
}

std::u16string RichSViewTest::Text() const {
  const CString all = view.GetRangeText(0, view.GetTextLength() + 1);
  return std::u16string(all.GetString(), static_cast<size_t>(all.GetLength()));
}

void RichSViewTest::SetText(const std::u16string& text) {
  view.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

CHARRANGE RichSViewTest::Sel() const {
  // No selection starts at -2, so a GetSel that fills nothing shows up in the test.
  CHARRANGE range{-2, -2};
  view.GetSel(range);
  return range;
}

std::vector<WPARAM> RichSViewTest::Pump() {
  std::vector<WPARAM> codes;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_APP_NOTIFY && msg.hwnd == parent.GetSafeHwnd()) codes.push_back(msg.wParam);
    // A message the view consumes is not translated, so a swallowed key press never becomes a
    // WM_CHAR.
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return codes;
}

std::vector<WPARAM> RichSViewTest::Key(UINT key, bool control) {
  if (control) InjectKey(VK_CONTROL, true);
  InjectKey(key, true);
  InjectKey(key, false);
  if (control) InjectKey(VK_CONTROL, false);
  return Pump();
}

void RichSViewTest::Type(const std::u16string& text) {
  for (char16_t c : text) {
    // The key code stays 'A' for any character; c carries the text.
    InjectKey('A', true, c);
    InjectKey('A', false, c);
    Pump();
  }
}

void RichSViewTest::SetClipboard(UINT format, const std::string& bytes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  // On success the system owns the block, so it is not freed here. The bytes must bring their own
  // terminator.
  SetClipboardData(format, block);
  CloseClipboard();
}

void RichSViewTest::ClearClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

CHARFORMAT2 RichSViewTest::FormatAt(LONG a, LONG b) {
  // SCF_SELECTION reads the format of the selection, so the range is selected for the query and
  // the old selection put back.
  CHARRANGE saved = Sel();
  view.SetSel(a, b);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  view.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  view.SetSel(saved);
  return cf;
}
