// Registration of the common control classes and what they share.
#include <algorithm>
#include <mutex>

#include "platform/win/CommCtrlInternal.h"
#include "platform/win/DateTimePick.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Keys.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace controls {

// Gives the control procedures a shared way to notify a parent, shared scroll bar arithmetic and
// an in-place text editor, and ties class names to procedures. SendNotify fills the header from
// the window itself and returns the parent's answer, or 0 without a parent. ScrollBarOf lays out a
// bar that DrawScrollBar paints, and ScrollPosFromThumb reverses its arithmetic, so those two must
// change together. CreateLabelEditor subclasses an Edit that reports its end to the owner through
// kLabelEditDone. InitCommonControls has to run before windows of its classes are created.
LRESULT SendNotify(HWND hwnd, UINT code, NMHDR* header) {
  header->hwndFrom = hwnd;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  header->code = code;
  HWND parent = GetParent(hwnd);
  if (!parent) return 0;
  return SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
}

// The thumb's share of the track is page / total, but not less than kScrollBarWidth. With a track
// of 200, total 100 and page 20 it is 40 long (if that minimum allows), leaving 160 to move in;
// pos 40 of range 80 puts it 80 below the top. An empty total counts as 1 and the range is at
// least 1, so neither division meets a zero.
ScrollBarGeometry ScrollBarOf(RECT area, int total, int page, int pos) {
  ScrollBarGeometry bar{RECT{area.right - kScrollBarWidth, area.top, area.right, area.bottom}, {}};
  total = std::max(total, 1);
  page = std::clamp(page, 1, total);
  const int length = bar.track.bottom - bar.track.top;
  const int thumb = std::min(length, std::max(kScrollBarWidth, static_cast<int>(static_cast<long long>(length) * page / total)));
  const int range = std::max(1, total - page);
  const int y = bar.track.top + static_cast<int>(static_cast<long long>(length - thumb) * std::clamp(pos, 0, range) / range);
  bar.thumb = RECT{bar.track.left + 2, y, bar.track.right - 2, y + thumb};
  return bar;
}

void DrawScrollBar(HDC dc, const ScrollBarGeometry& bar, bool scrollable) {
  look::Fill(dc, bar.track, look::Role::Face);
  if (scrollable) look::Fill(dc, bar.thumb, look::Role::Border);
}

// The result is not clamped: SB_LINEUP at 0 gives -1, so the caller has to limit it to 0..maxTop.
int ScrolledTop(WPARAM request, int top, int page, int maxTop) {
  switch (LOWORD(request)) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - page;
    case SB_PAGEDOWN: return top + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return maxTop;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return static_cast<short>(HIWORD(request));
    default: return top;
  }
}

// grab is the distance from the thumb's top to the pointer. Adding room / 2 rounds to the nearest
// position: with room 160 and range 80, an offset of 81 gives (6480 + 80) / 160 = 41.
int ScrollPosFromThumb(const ScrollBarGeometry& bar, int total, int page, int y, int grab) {
  const int room = (bar.track.bottom - bar.track.top) - (bar.thumb.bottom - bar.thumb.top);
  const int range = std::max(0, total - page);
  if (room <= 0 || range == 0) return 0;
  const int offset = y - grab - bar.track.top;
  return std::clamp(static_cast<int>((static_cast<long long>(offset) * range + room / 2) / room), 0, range);
}

namespace {
constexpr char16_t kEditorOriginal[] = u"QvLabelEditorProc";

LRESULT LabelEditorProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(edit, kEditorOriginal));
  HWND owner = GetParent(edit);
  switch (message) {
    case WM_GETDLGCODE:
      // Keeps a surrounding dialog from taking Enter and Escape for its buttons.
      return DLGC_WANTALLKEYS | CallWindowProcW(original, edit, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        // wParam is nonzero for Enter (keep the text) and 0 for Escape (drop it).
        SendMessageW(owner, kLabelEditDone, wParam == VK_RETURN, reinterpret_cast<LPARAM>(edit));
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters that follow those two key presses are swallowed, so the field does not act
      // on them.
      if (wParam == u'\r' || wParam == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      LRESULT result = CallWindowProcW(original, edit, message, wParam, lParam);
      // Losing the focus counts as accepting. If the owner moves the focus while handling Escape,
      // TRUE arrives after the FALSE, so it should act on the first message. The original
      // procedure may have led to the window's destruction, hence the check.
      if (IsWindow(edit)) SendMessageW(owner, kLabelEditDone, TRUE, reinterpret_cast<LPARAM>(edit));
      return result;
    }
    case WM_NCDESTROY:
      // The original procedure was read at the top, so it can still be restored and called after
      // its property is gone.
      RemovePropW(edit, kEditorOriginal);
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      return CallWindowProcW(original, edit, message, wParam, lParam);
    default:
      break;
  }
  return CallWindowProcW(original, edit, message, wParam, lParam);
}
}  // namespace

HWND CreateLabelEditor(HWND owner, RECT rect, const std::u16string& text) {
  HWND edit = CreateWindowExW(0, u"Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                              rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                              nullptr, nullptr);
  if (!edit) return nullptr;
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(StoredFont(owner)), 0);
  // Must come before the procedure is swapped, because LabelEditorProc looks the original up for
  // each message.
  SetPropW(edit, kEditorOriginal, reinterpret_cast<HANDLE>(GetWindowLongPtrW(edit, GWLP_WNDPROC)));
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditorProc));
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  return edit;
}

}  // namespace controls

void InitCommonControls() {
  AfxRegisterStandardControls();
  static std::once_flag once;
  // Later calls skip the registration, also when several threads call at once.
  std::call_once(once, [] {
    struct Entry {
      const char16_t* name;
      WNDPROC proc;
      UINT style;
    } entries[] = {{WC_HEADERW, &controls::HeaderProc, CS_DBLCLKS},
                   {WC_LISTVIEWW, &controls::ListViewProc, CS_DBLCLKS},
                   {WC_TREEVIEWW, &controls::TreeViewProc, CS_DBLCLKS},
                   {WC_TABCONTROLW, &controls::TabProc, CS_DBLCLKS},
                   {TRACKBAR_CLASSW, &controls::TrackBarProc, 0},
                   {UPDOWN_CLASSW, &controls::UpDownProc, 0},
                   {PROGRESS_CLASSW, &controls::ProgressProc, 0},
                   {TOOLTIPS_CLASSW, &controls::ToolTipProc, CS_SAVEBITS},
                   {WC_COMBOBOXEXW, &controls::ComboBoxExProc, CS_DBLCLKS},
                   {DATETIMEPICK_CLASSW, &controls::DateTimePickProc, 0}};
    for (const Entry& e : entries) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      // CS_GLOBALCLASS lets code in other modules of the process create windows of these classes.
      wc.style = e.style | CS_GLOBALCLASS;
      wc.lpfnWndProc = e.proc;
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = e.name;
      RegisterClassExW(&wc);
    }
  });
}
