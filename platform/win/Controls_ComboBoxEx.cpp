// The extended combo box ("ComboBoxEx32"): a combo box whose items carry an image and an
// indent besides their text. It holds a standard combo box drawn by itself (owner-drawn with
// strings), passes the combo box messages to it and its notifications on to the parent.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

// Keeps a second list, items, beside the strings of a child combo box, which itself knows nothing
// of images and indents. ComboBoxExProc creates the child in WM_CREATE; from then on, messages
// that add or remove rows alter both lists together, and most other combo box messages go straight
// to the child. The child sends its measure and draw requests back here, where DrawItem joins an
// ExItem with the text fetched from the child. An index must mean the same row in both lists, or
// later rows get the wrong picture.
constexpr char16_t kComboExState[] = u"QvComboBoxExState";
constexpr int kIndentWidth = 10;

struct ExItem {
  int image = -1;
  int selectedImage = -1;
  int indent = 0;
  // The value set through the CBEM messages. It is separate from the child's own item data, which
  // CB_SETITEMDATA and CB_GETITEMDATA reach.
  LPARAM lParam = 0;
};

struct ComboExState {
  // Null until WM_CREATE has made the child; ComboBoxExProc falls back to default handling while
  // it is.
  HWND combo = nullptr;
  // Borrowed: it is handed in by CBEM_SETIMAGELIST and not destroyed here.
  HIMAGELIST images = nullptr;
  std::vector<ExItem> items;  // beside the combo box's own items, index for index
};

ComboExState* StateOf(HWND hwnd) { return static_cast<ComboExState*>(GetPropW(hwnd, kComboExState)); }

// Asks the child rather than items, so an index is checked against the rows the child really has.
int Count(const ComboExState& s) { return static_cast<int>(SendMessageW(s.combo, CB_GETCOUNT, 0, 0)); }

// SendNotify fills in the header; the item travels as a copy, so what the parent writes into it
// does not come back to the caller.
LRESULT Notify(HWND hwnd, UINT code, const COMBOBOXEXITEMW& item) {
  NMCOMBOBOXEXW nm{};
  nm.ceItem = item;
  return SendNotify(hwnd, code, &nm.hdr);
}

// Fields without their mask bit keep what they had. A new item given just an image thus keeps
// selectedImage at -1, and DrawItem then uses the plain image for the selected state too.
void Assign(ExItem& item, const COMBOBOXEXITEMW& in) {
  if (in.mask & CBEIF_IMAGE) item.image = in.iImage;
  if (in.mask & CBEIF_SELECTEDIMAGE) item.selectedImage = in.iSelectedImage;
  if (in.mask & CBEIF_INDENT) item.indent = in.iIndent;
  if (in.mask & CBEIF_LPARAM) item.lParam = in.lParam;
}

void DrawItem(HWND hwnd, ComboExState& s, const DRAWITEMSTRUCT& draw) {
  HDC dc = draw.hDC;
  RECT r = draw.rcItem;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  const bool inField = (draw.itemState & ODS_COMBOBOXEDIT) != 0;
  look::Fill(dc, r, selected ? look::Role::Selection : look::Role::Field);
  const int index = static_cast<int>(draw.itemID);
  // An empty field is drawn with itemID -1, which gets its background and nothing more. The upper
  // bound matters between inserting a string and inserting its ExItem, when the child has one row
  // more than items.
  if (index < 0 || index >= static_cast<int>(s.items.size())) return;
  const ExItem& item = s.items[static_cast<size_t>(index)];
  // The field ignores the indent. With r.left 0 and indent 2, a list row starts at 2 + 20 = 22,
  // the same item in the field at 2.
  int x = r.left + 2 + (inField ? 0 : item.indent * kIndentWidth);
  int cx = 0, cy = 0;
  if (ImageList_GetIconSize(s.images, &cx, &cy)) {
    int image = selected && item.selectedImage >= 0 ? item.selectedImage : item.image;
    if (image >= 0) ImageList_Draw(s.images, image, dc, x, (r.top + r.bottom - cy) / 2, ILD_TRANSPARENT);
    // The icon's width is skipped even when the item has no image, so the texts of rows with equal
    // indent line up. A 16 pixel icon at 22 puts the text at 42.
    x += cx + 4;
  }
  int length = static_cast<int>(SendMessageW(s.combo, CB_GETLBTEXTLEN, draw.itemID, 0));
  // The extra character is room for the terminator that CB_GETLBTEXT writes; the resize below
  // drops it again. A failed length query gives a negative number, taken as 0.
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  SendMessageW(s.combo, CB_GETLBTEXT, draw.itemID, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::max(length, 0)));
  RECT t{x, r.top, r.right - 2, r.bottom};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look::Color(!IsWindowEnabled(hwnd) ? look::Role::DisabledText
                               : selected            ? look::Role::SelectionText
                                                     : look::Role::FieldText));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if ((draw.itemState & ODS_FOCUS) && !inField) look::FocusRect(dc, r);
}

}  // namespace

LRESULT ComboBoxExProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs ahead of StateOf because it keeps the state that StateOf looks up; WM_CREATE below
  // already relies on it.
  if (KeepState<ComboExState>(hwnd, message, kComboExState)) return DefWindowProcW(hwnd, message, wParam, lParam);
  ComboExState* s = StateOf(hwnd);
  switch (message) {
    case WM_CREATE: {
      RECT c;
      GetClientRect(hwnd, &c);
      // The low two bits of the style choose among simple, drop-down and drop-down list. With
      // neither set the child would have no kind, so drop-down is taken.
      DWORD kind = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0x3;
      if (kind == 0) kind = CBS_DROPDOWN;
      // The child gets the full height first asked for, which includes the room for its list. It
      // sends its owner-draw requests to this window, its parent, and shares this window's control
      // id.
      s->combo = CreateWindowExW(0, u"ComboBox", u"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | kind | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                                 0, 0, c.right, c.bottom, hwnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(GetDlgCtrlID(hwnd))),
                                 nullptr, nullptr);
      // Returning -1 from WM_CREATE makes the creation of the extended box fail as well.
      if (!s->combo) return -1;
      RECT field;
      GetWindowRect(s->combo, &field);
      // Shrinks the extended box to the field: one created 200 high around a 24 high field ends up
      // 24 high. The child is already stored, so the WM_SIZE this causes is handled below.
      SetWindowPos(hwnd, nullptr, 0, 0, c.right, field.bottom - field.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      break;
  }
  // Past this line the cases may use s and s->combo unchecked.
  if (!s || !s->combo) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      ControlPaint paint(hwnd);
      return 0;
    }
    case WM_SIZE: {
      // The combo box keeps the height of its field (its list drops down as far as the height
      // first asked); the extended box takes that height so that it covers nothing below.
      RECT field;
      GetWindowRect(s->combo, &field);
      const int height = field.bottom - field.top;
      MoveWindow(s->combo, 0, 0, LOWORD(lParam), height, TRUE);
      // The resize sends another WM_SIZE; the comparison ends the round once the height matches
      // the field.
      if (HIWORD(lParam) != height)
        SetWindowPos(hwnd, nullptr, 0, 0, LOWORD(lParam), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETFOCUS:
      SetFocus(s->combo);
      return 0;
    case WM_SETFONT:
      // The child needs the font for its own text, and this window keeps it as well because
      // WM_MEASUREITEM asks for the font height of hwnd.
      SendMessageW(s->combo, WM_SETFONT, wParam, lParam);
      return FontMessage(hwnd, message, wParam, lParam);
    case WM_GETFONT:
      return FontMessage(hwnd, message, wParam, lParam);
    case WM_ENABLE:
      EnableWindow(s->combo, wParam != 0);
      return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return SendMessageW(s->combo, message, wParam, lParam);
    case WM_COMMAND:
      // The combo box's notifications are the extended box's own to its parent.
      if (reinterpret_cast<HWND>(lParam) == s->combo) {
        // The notification code in the high word is kept, while the id and the window handle are
        // replaced, so the parent sees the extended box as the sender.
        if (HWND parent = GetParent(hwnd))
          return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), HIWORD(wParam)), reinterpret_cast<LPARAM>(hwnd));
        return 0;
      }
      return 0;
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      int height = FontHeight(hwnd) + 2, cx = 0, cy = 0;
      // The taller of text and icon decides: a font 16 high gives 18, and a 32 pixel icon raises
      // that to 34.
      if (ImageList_GetIconSize(s->images, &cx, &cy)) height = std::max(height, cy + 2);
      measure->itemHeight = static_cast<UINT>(height);
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawItem(hwnd, *s, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case CBEM_INSERTITEMW: {
      auto* in = reinterpret_cast<const COMBOBOXEXITEMW*>(lParam);
      if (!in) return -1;
      // A negative index or one past the end appends: with 3 rows, 7 becomes 3.
      int at = in->iItem < 0 || in->iItem > Count(*s) ? Count(*s) : static_cast<int>(in->iItem);
      LPCWSTR text = (in->mask & CBEIF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACKW ? in->pszText : u"";
      LRESULT index = SendMessageW(s->combo, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
      // Leaving before items is touched keeps both lists equally long when the child refuses the
      // string.
      if (index < 0) return -1;
      ExItem item;
      Assign(item, *in);
      s->items.insert(s->items.begin() + index, item);
      COMBOBOXEXITEMW told = *in;
      // The parent is told the row's real index, not the -1 the caller may have passed to append.
      told.iItem = index;
      Notify(hwnd, CBEN_INSERTITEM, told);
      return index;
    }
    case CBEM_SETITEMW: {
      auto* in = reinterpret_cast<const COMBOBOXEXITEMW*>(lParam);
      // Index -1 stands for the item shown in the field: the current one.
      int at = in ? (in->iItem < 0 ? static_cast<int>(SendMessageW(s->combo, CB_GETCURSEL, 0, 0)) : static_cast<int>(in->iItem)) : -1;
      // Also catches a null item, and -1 while nothing is selected, since CB_GETCURSEL then
      // returns a negative value.
      if (at < 0 || at >= Count(*s)) return FALSE;
      if ((in->mask & CBEIF_TEXT) && in->pszText) {
        // The text is changed by deleting and reinserting the row, which loses its item data and,
        // if it was current, the selection. Both are read beforehand and put back.
        LRESULT current = SendMessageW(s->combo, CB_GETCURSEL, 0, 0);
        LRESULT data = SendMessageW(s->combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
        // Sent to the child directly: the CB_DELETESTRING case of this procedure would also erase
        // the ExItem and tell the parent of a deletion.
        SendMessageW(s->combo, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
        SendMessageW(s->combo, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(in->pszText));
        SendMessageW(s->combo, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
        if (current == at) SendMessageW(s->combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      }
      Assign(s->items[static_cast<size_t>(at)], *in);
      // The child does not know that an image or indent changed, so it has to be told to redraw.
      InvalidateRect(s->combo, nullptr, TRUE);
      return TRUE;
    }
    case CBEM_GETITEMW: {
      auto* out = reinterpret_cast<COMBOBOXEXITEMW*>(lParam);
      int at = out ? (out->iItem < 0 ? static_cast<int>(SendMessageW(s->combo, CB_GETCURSEL, 0, 0)) : static_cast<int>(out->iItem)) : -1;
      if (at < 0 || at >= Count(*s)) return FALSE;
      const ExItem& item = s->items[static_cast<size_t>(at)];
      if ((out->mask & CBEIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        int length = static_cast<int>(SendMessageW(s->combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0));
        std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
        SendMessageW(s->combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
        // One place is kept for the terminator: with cchTextMax 5, a text of 6 characters is cut
        // to 4 plus the null.
        size_t n = std::min(static_cast<size_t>(std::max(length, 0)), static_cast<size_t>(out->cchTextMax - 1));
        std::copy_n(text.begin(), n, out->pszText);
        out->pszText[n] = 0;
      }
      if (out->mask & CBEIF_IMAGE) out->iImage = item.image;
      if (out->mask & CBEIF_SELECTEDIMAGE) out->iSelectedImage = item.selectedImage;
      if (out->mask & CBEIF_INDENT) out->iIndent = item.indent;
      if (out->mask & CBEIF_LPARAM) out->lParam = item.lParam;
      return TRUE;
    }
    case CB_DELETESTRING: {
      int at = static_cast<int>(wParam);
      if (at < 0 || at >= Count(*s)) return CB_ERR;
      COMBOBOXEXITEMW told{};
      told.mask = CBEIF_LPARAM;
      told.iItem = at;
      // Read before the erase, so the parent can still release what lParam refers to when
      // CBEN_DELETEITEM arrives.
      told.lParam = s->items[static_cast<size_t>(at)].lParam;
      s->items.erase(s->items.begin() + at);
      LRESULT left = SendMessageW(s->combo, CB_DELETESTRING, wParam, 0);
      Notify(hwnd, CBEN_DELETEITEM, told);
      return left;
    }
    case CB_RESETCONTENT:
      s->items.clear();
      return SendMessageW(s->combo, CB_RESETCONTENT, 0, 0);
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
      // Items come in through CBEM_INSERTITEM, which keeps their images beside them.
      return CB_ERR;
    case CBEM_SETIMAGELIST: {
      // The previous list goes back to the caller, who remains responsible for it.
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(s->combo, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case CBEM_GETCOMBOCONTROL:
      return reinterpret_cast<LRESULT>(s->combo);
    case CBEM_GETEDITCONTROL:
      // The edit field of a drop-down combo box is its child; a drop-down list has none.
      for (HWND child = GetWindow(s->combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // A longer class name is cut to 15 characters, which still cannot equal "Edit".
        char16_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (std::u16string(name) == u"Edit") return reinterpret_cast<LRESULT>(child);
      }
      return 0;
    default:
      // The cases above come first, so messages that must keep items in step do not reach this
      // forwarding.
      if (message >= CB_GETEDITSEL && message <= CB_SETTOPINDEX) return SendMessageW(s->combo, message, wParam, lParam);
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
