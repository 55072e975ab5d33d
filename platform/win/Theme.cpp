/*
 * Hands out a small heap object as the theme handle for the button class and draws the push button
 * through the shared look functions. Callers open a handle, pass it to the drawing and measuring
 * calls, which check it only for null, and close it once.
 */
#include "platform/win/Theme.h"

#include <algorithm>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"

struct ThemeData {
  std::u16string className;
};

namespace {

// The push button's border and the padding inside it.
constexpr int kContentInset = 3;

// Ignores case for A to Z only. The loop stops at the shorter text, so the last test is what
// rejects a mere prefix such as "But".
bool SameClass(LPCWSTR a, const char16_t* b) {
  if (a == nullptr) return false;
  for (; *a != 0 && *b != 0; ++a, ++b) {
    char16_t x = *a, y = *b;
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return *a == 0 && *b == 0;
}

}  // namespace

HTHEME OpenThemeData(HWND, LPCWSTR classList) {
  if (!SameClass(classList, u"Button")) return nullptr;
  return new ThemeData{u"Button"};
}

HRESULT CloseThemeData(HTHEME theme) {
  // Deleting null does nothing, so the null answered for an unknown class may be closed too.
  delete theme;
  return S_OK;
}

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, LPCRECT rect, LPCRECT clip) {
  if (theme == nullptr) return E_HANDLE;
  if (part != BP_PUSHBUTTON || rect == nullptr) return E_INVALIDARG;
  RECT r = *rect;
  if (clip != nullptr) {
    r = RECT{std::max(r.left, clip->left), std::max(r.top, clip->top), std::min(r.right, clip->right),
             std::min(r.bottom, clip->bottom)};
    // Rectangles that merely touch have no common area; that counts as success with nothing drawn.
    if (r.left >= r.right || r.top >= r.bottom) return S_OK;
  }
  // These defaults serve each state that has no branch below.
  look::Role face = look::Role::Face, border = look::Role::Border;
  if (state == PBS_HOT) {
    face = look::Role::Hot;
    border = look::Role::HotBorder;
  } else if (state == PBS_PRESSED) {
    face = look::Role::Pressed;
    border = look::Role::HotBorder;
  } else if (state == PBS_DEFAULTED) {
    border = look::Role::HotBorder;
  }
  look::Fill(dc, r, face);
  look::Frame(dc, *rect, border);
  if (state == PBS_DEFAULTED) {
    // The default button gets a second frame one unit further in: 0,0,75,23 is framed again at
    // 1,1,74,22.
    RECT inner{rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1};
    look::Frame(dc, inner, border);
  }
  return S_OK;
}

HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC, int part, int, LPCRECT bounds, LPRECT content) {
  if (theme == nullptr) return E_HANDLE;
  if (part != BP_PUSHBUTTON || bounds == nullptr || content == nullptr) return E_INVALIDARG;
  *content = RECT{bounds->left + kContentInset, bounds->top + kContentInset, bounds->right - kContentInset,
                  bounds->bottom - kContentInset};
  // A button narrower than both insets would turn inside out: width 4 gives left 3 and right 1, so
  // right is raised to 3 and the width is zero, not negative.
  if (content->right < content->left) content->right = content->left;
  if (content->bottom < content->top) content->bottom = content->top;
  return S_OK;
}
