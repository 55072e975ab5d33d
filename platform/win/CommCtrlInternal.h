#pragma once
// What the common controls share: their window procedures, notifications to the parent, and
// the plain vertical scroll bar that lists and trees draw inside their own client area.
#include <string>

#include "platform/base/CharClass.h"
#include "platform/win/CommCtrl.h"

namespace controls {

// Case-insensitive order of texts, as sorted lists and searches compare.
inline int CompareNoCase16(const std::u16string& a, const std::u16string& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t x = CharToLower16(a[i]), y = CharToLower16(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxExProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DateTimePickProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the header (this window, its id, `code`) and sends WM_NOTIFY to the parent; answers
// the parent's result (0 without a parent).
LRESULT SendNotify(HWND hwnd, UINT code, NMHDR* header);

// A vertical scroll bar along the right edge of `area`, over `total` lines of which `page`
// show from `pos` on.
constexpr int kScrollBarWidth = 12;
struct ScrollBarGeometry {
  RECT track;
  RECT thumb;
};
ScrollBarGeometry ScrollBarOf(RECT area, int total, int page, int pos);
void DrawScrollBar(HDC dc, const ScrollBarGeometry& bar, bool scrollable);
// The first line for the thumb dragged to `y`, having been grabbed `grab` pixels below its top.
int ScrollPosFromThumb(const ScrollBarGeometry& bar, int total, int page, int y, int grab);
// The first line a WM_VSCROLL request asks for, from the first line shown now, the lines
// a page holds and the last first line there is; the caller clamps it.
int ScrolledTop(WPARAM request, int top, int page, int maxTop);

// In-place label editing: an edit field over `rect` of `owner` holding `text`, all selected
// and focused. Enter, Escape and losing the focus send kLabelEditDone to the owner (wParam
// TRUE to keep the text, FALSE to cancel), which reads the text and destroys the field.
constexpr UINT kLabelEditDone = WM_USER + 0x7F0;
HWND CreateLabelEditor(HWND owner, RECT rect, const std::u16string& text);

}  // namespace controls
