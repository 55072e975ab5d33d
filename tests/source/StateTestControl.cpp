/*
 * Gives each test a rich-text control inside a headless parent window and an empty temporary
 * folder, and takes both down afterwards. The text and colour helpers work through the control's
 * selection and leave it at position 0, so a test that cares about the caret must place it, or
 * read it, with no such call in between.
 */
#include "StateTestControl.h"

#include <unistd.h>

#include "platform/display/HeadlessDisplay.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/Window.h"

void StateTestControl::SetUp() {
  InstallHeadlessDisplay();
  ASSERT_TRUE(AfxInitRichEdit5());
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test's full name keep test processes running side by side out of each
  // other's folders.
  home = std::filesystem::temp_directory_path() /
         ("qv-state-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  // A window class name can be registered once per process, so the static runs this for the first
  // test and later ones reuse the result.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"QvStateTestParent";
    return RegisterClassExW(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  m_parent = CreateWindowExW(0, u"QvStateTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(m_parent, nullptr);
  ASSERT_TRUE(host.Attach(m_parent));
  ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, RECT{0, 0, 400, 300}, &host, 7));
}

void StateTestControl::TearDown() {
  // SetUp may have stopped halfway, hence the checks. The wrapper lets go of the parent's handle
  // before the window is destroyed.
  if (control.GetSafeHwnd()) control.DestroyWindow();
  host.Detach();
  if (IsWindow(m_parent)) DestroyWindow(m_parent);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

void StateTestControl::SetText(const std::u16string& text) {
  control.SetSel(0, -1);
  control.ReplaceSel(text.c_str());
  control.SetSel(0, 0);
}

std::u16string StateTestControl::Text() const {
  // An upper bound with room for the terminator: "a", a break and "b" count 4 here, but 3
  // characters are copied and kept.
  const LONG length = control.GetTextLength();
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  // The window's length counts a paragraph break as CR LF; the range counts it once.
  const LONG got = control.GetTextRange(0, length, buffer.data());
  buffer.resize(static_cast<size_t>(got));
  return buffer;
}

void StateTestControl::Colour(LONG from, LONG to, COLORREF colour) {
  control.SetSel(from, to);
  CHARFORMAT2 format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = colour;
  control.SetSelectionCharFormat(format);
  control.SetSel(0, 0);
}

COLORREF StateTestControl::ColourAt(LONG at) {
  control.SetSel(at, at + 1);
  CHARFORMAT2 format{};
  format.cbSize = sizeof format;
  control.GetSelectionCharFormat(format);
  control.SetSel(0, 0);
  return format.crTextColor;
}

LONG StateTestControl::Caret() const {
  LONG start = 0, end = 0;
  control.GetSel(start, end);
  return start;
}
