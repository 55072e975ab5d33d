// The input method manager: contexts and their windows, and text typed through an input
// method reaching windows that read it themselves and windows that leave it to the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cairo.h>

#include "platform/display/HeadlessDisplay.h"
#include "platform/win/DisplayBackend.h"
#include "platform/imm/CompositionWindow.h"
#include "platform/imm/ImeInjection.h"
#include "platform/imm/Imm.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace {

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::u16string composing;  // GCS_COMPSTR read while the message was handled
};
std::vector<Seen> g_seen;
bool g_readsResults = false;       // the window handles results itself
std::u16string g_resultRead;      // what it read

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IME_STARTCOMPOSITION || message == WM_IME_COMPOSITION || message == WM_IME_ENDCOMPOSITION ||
      message == WM_IME_CHAR || message == WM_CHAR) {
    Seen seen{hwnd, message, wParam, lParam, {}};
    HIMC context = ImmGetContext(hwnd);
    if (message == WM_IME_COMPOSITION && (lParam & GCS_COMPSTR)) {
      LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
      seen.composing.resize(static_cast<size_t>(bytes) / 2);
      ImmGetCompositionStringW(context, GCS_COMPSTR, seen.composing.data(), static_cast<DWORD>(bytes));
    }
    if (message == WM_IME_COMPOSITION && (lParam & GCS_RESULTSTR) && g_readsResults) {
      // As programs do: the length in bytes first, then a zeroed buffer two bytes longer.
      LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
      std::vector<char16_t> buffer(static_cast<size_t>(bytes) / 2 + 1, 0);
      ImmGetCompositionStringW(context, GCS_RESULTSTR, buffer.data(), static_cast<DWORD>(bytes));
      g_resultRead = buffer.data();
      ImmReleaseContext(hwnd, context);
      g_seen.push_back(seen);
      return 0;
    }
    ImmReleaseContext(hwnd, context);
    g_seen.push_back(seen);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class Ime : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = u"QvImeTest";
      return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    top = CreateWindowExW(0, u"QvImeTest", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    child = CreateWindowExW(0, u"QvImeTest", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
    SetActiveWindow(top);
    SetFocus(top);
    Pump();
    g_seen.clear();
    g_readsResults = false;
    g_resultRead.clear();
  }
  void TearDown() override {
    DestroyWindow(top);
    Pump();
  }
  std::u16string Chars() const {
    std::u16string out;
    for (const Seen& s : g_seen)
      if (s.message == WM_CHAR) out += static_cast<char16_t>(s.wParam);
    return out;
  }
  HWND top = nullptr, child = nullptr;
};

TEST_F(Ime, ACompositionAndItsResultReachAWindowThatLeavesThemToTheSystemAsCharacters) {
  ASSERT_TRUE(InjectImeComposition(u"に"));
  ASSERT_TRUE(InjectImeComposition(u"にほんご"));
  ASSERT_TRUE(InjectImeResult(u"日本語"));
  Pump();
  std::vector<UINT> messages;
  for (const Seen& s : g_seen) messages.push_back(s.message);
  std::vector<UINT> expected{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION,
                             WM_IME_CHAR, WM_CHAR, WM_IME_CHAR, WM_CHAR, WM_IME_CHAR, WM_CHAR, WM_IME_ENDCOMPOSITION};
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(g_seen[1].composing, u"に");
  EXPECT_EQ(g_seen[2].composing, u"にほんご");
  EXPECT_TRUE(g_seen[3].lParam & GCS_RESULTSTR);
  EXPECT_EQ(Chars(), u"日本語");
  // The composition is over: nothing is composing, the result stays readable.
  HIMC context = ImmGetContext(top);
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 0);
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0), 6);
  ImmReleaseContext(top, context);
}

TEST_F(Ime, AWindowThatReadsTheResultItselfGetsNoCharactersAndACancelEndsWithNone) {
  g_readsResults = true;
  InjectImeResult(u"漢字");  // a result with no composition before it comes framed
  Pump();
  EXPECT_EQ(g_resultRead, u"漢字");
  EXPECT_EQ(Chars(), u"");
  EXPECT_EQ(g_seen.front().message, static_cast<UINT>(WM_IME_STARTCOMPOSITION));
  EXPECT_EQ(g_seen.back().message, static_cast<UINT>(WM_IME_ENDCOMPOSITION));
  g_seen.clear();
  EXPECT_FALSE(InjectImeCancel());  // nothing composing
  InjectImeComposition(u"かん");
  EXPECT_TRUE(InjectImeCancel());
  Pump();
  ASSERT_EQ(g_seen.size(), 4u);
  EXPECT_EQ(g_seen[2].lParam, 0);  // the composition emptied, no result
  EXPECT_EQ(g_seen[3].message, static_cast<UINT>(WM_IME_ENDCOMPOSITION));
}

TEST_F(Ime, ContextsFollowTheirWindowsAndKeepTheirModesAndPlaces) {
  HIMC own = ImmCreateContext();
  HIMC shared = ImmGetContext(top);
  ASSERT_NE(own, shared);
  ASSERT_TRUE(ImmAssociateContextEx(top, own, IACE_CHILDREN));
  EXPECT_EQ(ImmGetContext(top), own);
  EXPECT_EQ(ImmGetContext(child), own);
  // Modes and the composition window are the context's own.
  ASSERT_TRUE(ImmSetConversionStatus(own, IME_CMODE_ALPHANUMERIC, IME_SMODE_NONE));
  DWORD conversion = 99, sentence = 99;
  ASSERT_TRUE(ImmGetConversionStatus(own, &conversion, &sentence));
  EXPECT_EQ(conversion, IME_CMODE_ALPHANUMERIC);
  ASSERT_TRUE(ImmGetConversionStatus(shared, &conversion, &sentence));
  EXPECT_EQ(conversion, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN);
  COMPOSITIONFORM form{CFS_POINT, {12, 34}, {}};
  ASSERT_TRUE(ImmSetCompositionWindow(own, &form));
  COMPOSITIONFORM read{};
  ASSERT_TRUE(ImmGetCompositionWindow(own, &read));
  EXPECT_EQ(read.dwStyle, CFS_POINT);
  EXPECT_EQ(read.ptCurrentPos.y, 34);
  // A null context takes input methods away; the default gives the shared one back.
  ASSERT_TRUE(ImmAssociateContextEx(top, nullptr, 0));
  EXPECT_EQ(ImmGetContext(top), nullptr);
  EXPECT_FALSE(InjectImeResult(u"x"));
  ASSERT_TRUE(ImmAssociateContextEx(top, nullptr, IACE_DEFAULT | IACE_CHILDREN));
  EXPECT_EQ(ImmGetContext(top), shared);
  EXPECT_EQ(ImmGetContext(child), shared);
  // A destroyed context answers nothing; the shared one cannot be destroyed.
  EXPECT_TRUE(ImmDestroyContext(own));
  EXPECT_FALSE(ImmGetConversionStatus(own, &conversion, &sentence));
  EXPECT_EQ(ImmGetCompositionStringW(own, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
  EXPECT_FALSE(ImmDestroyContext(shared));
  EXPECT_EQ(ImmGetContext(reinterpret_cast<HWND>(0x1234)), nullptr);
}

TEST_F(Ime, JapaneseTypedThroughTheInputMethodLandsInAnEditControl) {
  AfxRegisterStandardControls();
  HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 24, top, nullptr, nullptr, nullptr);
  SetFocus(edit);
  InjectImeComposition(u"とうきょう");
  InjectImeResult(u"東京");
  InjectImeResult(u"へ");
  Pump();
  char16_t text[32] = {};
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(std::u16string(text), u"東京へ");
}

}  // namespace

namespace {

// A window that leaves the composition to the system sees it in the composition window, at
// the point it set or else at its caret, and the window goes with the composition.
TEST_F(Ime, TheCompositionShowsAtThePlaceTheWindowAskedForAndGoesWithIt) {
  RECT box{};
  GetWindowRect(top, &box);
  HIMC context = ImmGetContext(top);
  COMPOSITIONFORM form{CFS_POINT, {30, 12}, {0, 0, 0, 0}};
  ASSERT_TRUE(ImmSetCompositionWindow(context, &form));
  ImmReleaseContext(top, context);
  ASSERT_TRUE(InjectImeComposition(u"かな", 1));
  Pump();
  HWND shown = GetShownCompositionWindow();
  ASSERT_NE(shown, nullptr);
  RECT place{};
  GetWindowRect(shown, &place);
  EXPECT_EQ(place.left, box.left + 30);
  EXPECT_EQ(place.top, box.top + 12);
  char16_t text[16] = {};
  GetWindowTextW(shown, text, 16);
  EXPECT_EQ(std::u16string(text), u"かな");
  EXPECT_NE(GetFocus(), shown) << "the composition window never takes the keyboard";
  ASSERT_TRUE(InjectImeResult(u"仮名"));
  Pump();
  EXPECT_EQ(GetShownCompositionWindow(), nullptr);

  // Without a place of its own the window's caret decides.
  context = ImmGetContext(top);
  form = COMPOSITIONFORM{CFS_DEFAULT, {0, 0}, {0, 0, 0, 0}};
  ImmSetCompositionWindow(context, &form);
  ImmReleaseContext(top, context);
  CreateCaret(top, nullptr, 1, 10);
  SetCaretPos(50, 20);
  ASSERT_TRUE(InjectImeComposition(u"か"));
  Pump();
  shown = GetShownCompositionWindow();
  ASSERT_NE(shown, nullptr);
  GetWindowRect(shown, &place);
  EXPECT_EQ(place.left, box.left + 50);
  EXPECT_EQ(place.top, box.top + 20);
  ASSERT_TRUE(InjectImeCancel());
  Pump();
  EXPECT_EQ(GetShownCompositionWindow(), nullptr);
  DestroyCaret();
}

}  // namespace

namespace {

// The composition window's pixel at a point of its own.
COLORREF PixelOf(HWND window, int x, int y) {
  cairo_surface_t* surface = GetWindowSurface(window);
  if (!surface) return 0xFFFFFFFF;
  cairo_surface_flush(surface);
  const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                           y * cairo_image_surface_get_stride(surface));
  const std::uint32_t argb = row[x];
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The composition looks like the text it goes into: the context's font, the clause being
// converted reversed (the candidate list's spot at its start), and all of it over its window.
TEST_F(Ime, TheCompositionShowsInTheContextsFontWithTheConvertedClauseMarkedAndStaysOverItsWindow) {
  HIMC context = ImmGetContext(top);
  COMPOSITIONFORM form{CFS_POINT, {10, 5}, {0, 0, 0, 0}};
  ASSERT_TRUE(ImmSetCompositionWindow(context, &form));
  // Two clauses; the second is being converted.
  const std::string attributes{char(ATTR_CONVERTED), char(ATTR_CONVERTED), char(ATTR_TARGET_CONVERTED),
                               char(ATTR_TARGET_CONVERTED)};
  ASSERT_TRUE(InjectImeComposition(u"日本語彙", 4, attributes));
  Pump();
  HWND shown = GetShownCompositionWindow();
  ASSERT_NE(shown, nullptr);
  char attr[8] = {};
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPATTR, attr, sizeof attr), 4);
  EXPECT_EQ(attr[2], char(ATTR_TARGET_CONVERTED));
  RECT small{};
  GetWindowRect(shown, &small);
  HWND owner = nullptr;
  POINT spot{};
  ASSERT_TRUE(GetCompositionSpot(&owner, &spot));
  EXPECT_EQ(owner, top);
  EXPECT_GT(spot.x, small.left + 10) << "the spot is at the clause being converted, not the composition's start";
  EXPECT_GT(spot.y, small.top);
  EXPECT_LT(spot.y, small.bottom);
  // Reversed where the converted clause stands, plain white before it.
  const int middle = (small.bottom - small.top) / 2;
  EXPECT_EQ(PixelOf(shown, spot.x - small.left + 1, middle), RGB(0, 0, 128));
  EXPECT_EQ(PixelOf(shown, 1, 2), RGB(255, 255, 255));

  // The text's font makes the composition as large as the text.
  LOGFONTW font{};
  font.lfHeight = -32;
  std::u16string_view face = u"IPAPGothic";
  std::copy(face.begin(), face.end(), font.lfFaceName);
  ASSERT_TRUE(ImmSetCompositionFontW(context, &font));
  LOGFONTW read{};
  ASSERT_TRUE(ImmGetCompositionFontW(context, &read));
  EXPECT_EQ(read.lfHeight, -32);
  ASSERT_TRUE(InjectImeComposition(u"日本語彙", 4, attributes));
  Pump();
  RECT large{};
  GetWindowRect(shown, &large);
  EXPECT_GE(large.bottom - large.top, 32);
  EXPECT_GT(large.right - large.left, small.right - small.left);

  // Longer than the window is wide: it wraps within the window instead of running off it.
  RECT box{};
  GetWindowRect(top, &box);
  ASSERT_TRUE(InjectImeComposition(std::u16string(20, u'あ')));
  Pump();
  RECT wrapped{};
  GetWindowRect(shown, &wrapped);
  EXPECT_GE(wrapped.left, box.left);
  EXPECT_LE(wrapped.right, box.right);
  EXPECT_GE(wrapped.bottom - wrapped.top, 2 * 32) << "more than one line";
  ASSERT_TRUE(InjectImeCancel());
  Pump();
  EXPECT_FALSE(GetCompositionSpot(&owner, &spot));
  ImmReleaseContext(top, context);
}

TEST_F(Ime, ALongCompositionInAnAreaKeepsItsStartAndWrapsUnderIt) {
  HIMC context = ImmGetContext(top);
  RECT box{};
  GetWindowRect(top, &box);  // 200 wide
  // Characters 12 pixels wide: eight fit the window's width, not the room right of x 120.
  LOGFONTW font{};
  font.lfHeight = -12;
  std::u16string_view face = u"IPAGothic";
  std::copy(face.begin(), face.end(), font.lfFaceName);
  ASSERT_TRUE(ImmSetCompositionFontW(context, &font));
  struct Case {
    const char* what;
    COMPOSITIONFORM form;
    LONG left;     // of the composition, in the window; -1: left of the start asked for
    bool wraps;
  } cases[] = {
      {"an area keeps the start", {CFS_RECT, {120, 10}, {0, 0, 200, 100}}, 120, true},
      {"a start too near the area's edge moves left", {CFS_RECT, {195, 10}, {0, 0, 200, 100}}, 200 - 50, true},
      {"a point alone moves left to fit", {CFS_POINT, {120, 10}, {0, 0, 0, 0}}, -1, false},
  };
  for (const Case& c : cases) {
    COMPOSITIONFORM form = c.form;
    ASSERT_TRUE(ImmSetCompositionWindow(context, &form));
    ASSERT_TRUE(InjectImeComposition(std::u16string(8, u'あ')));
    Pump();
    HWND shown = GetShownCompositionWindow();
    ASSERT_NE(shown, nullptr) << c.what;
    RECT r{};
    GetWindowRect(shown, &r);
    if (c.left >= 0)
      EXPECT_NEAR(r.left - box.left, c.left, 2) << c.what;
    else
      EXPECT_LT(r.left - box.left, c.form.ptCurrentPos.x) << c.what;
    EXPECT_EQ(r.top - box.top, c.form.ptCurrentPos.y) << c.what;
    EXPECT_LE(r.right, box.right) << c.what;
    RECT line{};
    ASSERT_TRUE(InjectImeComposition(u"あ"));
    Pump();
    GetWindowRect(shown, &line);
    EXPECT_EQ((r.bottom - r.top) > (line.bottom - line.top), c.wraps) << c.what;
  }
  ASSERT_TRUE(InjectImeCancel());
  Pump();
  ImmReleaseContext(top, context);
}

// What the backend's input method answers when told to forget (set by the test, read on its
// thread).
std::u16string g_kept;
int g_forgotten = 0;
std::u16string Forget() {
  ++g_forgotten;
  return g_kept;
}

// The program (or a click) ends a composition: the input method forgets it, and the result or
// the cancellation goes to the window it was typed in, though the keyboard moved on.
TEST_F(Ime, ACompositionEndedEarlyGoesToTheWindowItWasTypedIn) {
  g_imeCompositionForgetter.Set(&Forget);
  g_readsResults = true;
  struct Case {
    const char* what;
    DWORD action;
    std::u16string kept;           // what the input method says it had
    std::u16string expectedResult;  // empty: cancelled
  } cases[] = {
      {"completed: the composition as shown", CPS_COMPLETE, u"", u"にほんご"},
      {"cancelled", CPS_CANCEL, u"にほんご", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFocus(child);
    Pump();
    g_seen.clear();
    g_resultRead.clear();
    g_forgotten = 0;
    g_kept = c.kept;
    ASSERT_TRUE(InjectImeComposition(u"にほんご"));
    EXPECT_TRUE(IsImeComposing());
    SetFocus(top);
    HIMC context = ImmGetContext(child);
    EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, c.action, 0));
    ImmReleaseContext(child, context);
    Pump();
    EXPECT_EQ(g_forgotten, 1);
    EXPECT_FALSE(IsImeComposing());
    ASSERT_FALSE(g_seen.empty());
    for (const Seen& seen : g_seen) EXPECT_EQ(seen.hwnd, child);
    EXPECT_EQ(g_seen.back().message, static_cast<UINT>(WM_IME_ENDCOMPOSITION));
    EXPECT_EQ(g_resultRead, c.expectedResult);
  }
  // Nothing open: nothing to end.
  HIMC context = ImmGetContext(top);
  EXPECT_FALSE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  ImmReleaseContext(top, context);
  // An input method that draws the composition itself says what it had only when told.
  g_kept = u"仮名";
  g_seen.clear();
  EXPECT_TRUE(EndImeComposition(true));
  Pump();
  EXPECT_EQ(g_resultRead, u"仮名");
  g_imeCompositionForgetter.Set(nullptr);
}

}  // namespace
