/*
 * Hosts a rich-text control in a recording parent window and wraps its messages in typed helpers.
 * SetUp makes the parent, then a test calls Make before any helper that sends to the control.
 * Notifications reach ParentProc, which appends them to a static list that Codes reads back. Input
 * helpers inject events and then pump the queue, so their effects have happened on return.
 */
#include "RichEditFixture.h"

#include <cstring>

#include "platform/win/InputInjection.h"
#include "platform/win/Paint.h"

std::vector<Notice> RichEditTest::notices;
UINT RichEditTest::eatMessage = 0;

namespace {

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A non-zero lParam is the sending control's handle; menu and accelerator commands carry zero
  // and fall through.
  if (message == WM_COMMAND && lParam) {
    RichEditTest::notices.push_back(Notice{HIWORD(wParam), {0, 0}, 0});
    return 0;
  }
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    Notice notice{header->code, {0, 0}, 0};
    // The larger structures begin with the NMHDR, so the code must be known before casting to one.
    if (header->code == EN_SELCHANGE) notice.range = reinterpret_cast<SELCHANGE*>(lParam)->chrg;
    if (header->code == EN_MSGFILTER) notice.filtered = reinterpret_cast<MSGFILTER*>(lParam)->msg;
    RichEditTest::notices.push_back(notice);
    return header->code == EN_MSGFILTER && notice.filtered == RichEditTest::eatMessage;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RichEditTest::SetUp() {
  InstallHeadlessDisplay();
  ASSERT_TRUE(AfxInitRichEdit5());
  // A class name can be registered only once per process, so the first test's result is kept for
  // the later ones.
  static bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"QvRichTestParent";
    return RegisterClassExW(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  parent = CreateWindowExW(0, u"QvRichTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  // The list and the eaten message are static and would otherwise carry over from the previous
  // test.
  notices.clear();
  eatMessage = 0;
}

void RichEditTest::TearDown() {
  if (IsWindow(parent)) DestroyWindow(parent);
}

HWND RichEditTest::Make(DWORD style, int width, int height) {
  edit = CreateWindowExW(0, RICHEDIT_CLASSW, u"", style, 0, 0, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(7)), nullptr, nullptr);
  return edit;
}

std::u16string RichEditTest::WindowText() const {
  LRESULT length = Send(WM_GETTEXTLENGTH);
  // One extra unit for the terminator, which WM_GETTEXT counts in its size but not in its result.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  LRESULT copied = Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::u16string RichEditTest::Range(LONG from, LONG to) const {
  // For a negative end this length may pass the last place, as breaks count twice in it; the
  // returned count trims the buffer.
  LONG end = to < 0 ? static_cast<LONG>(Send(WM_GETTEXTLENGTH)) : to;
  std::u16string buffer(static_cast<size_t>(std::max<LONG>(end - from, 0)) + 1, u'#');
  TEXTRANGEW range{{from, to}, buffer.data()};
  LRESULT n = Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

void RichEditTest::Select(LONG from, LONG to) const {
  CHARRANGE range{from, to};
  Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

CHARRANGE RichEditTest::Selection() const {
  // -2 is neither a place nor the -1 of an open end, so an unanswered message shows.
  CHARRANGE range{-2, -2};
  Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range;
}

// Fills every value, but only those named in the mask apply; one colour serves text and
// background, and the height is 240 twips, 12 points.
void RichEditTest::Format(WPARAM which, DWORD mask, DWORD effects, COLORREF color, BYTE underline) const {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = mask;
  cf.dwEffects = effects;
  cf.crTextColor = color;
  cf.crBackColor = color;
  cf.bUnderlineType = underline;
  cf.yHeight = 240;
  // Four characters and the terminator.
  std::memcpy(cf.szFaceName, u"メイリオ", 5 * sizeof(char16_t));
  EXPECT_TRUE(Send(EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&cf)));
}

CHARFORMAT2 RichEditTest::GetFormat(WPARAM which) const {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  Send(EM_GETCHARFORMAT, which, reinterpret_cast<LPARAM>(&cf));
  return cf;
}

POINT RichEditTest::PosFromChar(LONG cp) const {
  POINTL p{-1, -1};
  Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), cp);
  return POINT{p.x, p.y};
}

LONG RichEditTest::CharFromPos(POINT p) const {
  POINTL point{p.x, p.y};
  return static_cast<LONG>(Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
}

std::vector<UINT> RichEditTest::Codes() const {
  std::vector<UINT> codes;
  for (const Notice& n : notices) codes.push_back(n.code);
  return codes;
}

void RichEditTest::Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Modifiers go down before the key and up after it, so none stays held for the next call.
void RichEditTest::Key(UINT key, bool shift, bool control) {
  if (shift) InjectKey(VK_SHIFT, true);
  if (control) InjectKey(VK_CONTROL, true);
  InjectKey(key, true);
  InjectKey(key, false);
  if (control) InjectKey(VK_CONTROL, false);
  if (shift) InjectKey(VK_SHIFT, false);
  Pump();
}

// Sends one edge only: a whole click takes two calls, and MoveTo between them makes a drag.
void RichEditTest::Click(POINT at, bool down) {
  InjectMouseButton(MouseButton::Left, down, at);
  Pump();
}

void RichEditTest::MoveTo(POINT at) {
  InjectMouseMove(at);
  Pump();
}
