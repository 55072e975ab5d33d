/*
 * Gives a tool bar its pictures and buttons from resources and lets the user drag buttons within
 * and between bars. The control keeps the pictures its buttons show, and m_images mirrors them
 * index for index so that icons can be read back out. A drag starts in OnBeginDrag, which takes
 * the button off and waits in DoDragDrop; the drop target of whichever bar is under the pointer
 * inserts it there and leaves the outcome in the shared CToolBars set, from which the drag source
 * decides whether to put the button back. The window must exist before pictures are loaded or the
 * drop target is registered.
 */
#include "app/DuvraToolBar.h"

#include <cstring>
#include <vector>

#include "app/TBDataObj.h"
#include "app/TBDataObjReader.h"
#include "app/ToolBars.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Icon.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"
#include "text/IntArray.h"

IMPLEMENT_DYNAMIC(CDuvraToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CDuvraToolBar, CToolBar)
  ON_NOTIFY_REFLECT(TBN_BEGINDRAG, OnBeginDrag)
  ON_MESSAGE(WM_APP + 1000, OnAppNotify)  // WM_APP_NOTIFY, foundation/AppNotify.h
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// A 32-bit top-down picture of the given size, its pixels for the caller.
HBITMAP MakePicture(int width, int height, DWORD** pixels) {
  BITMAPINFO info = TopDownDibInfo(width, height);
  void* bits = nullptr;
  // The pixels belong to the bitmap and go with it when the caller deletes it. When no bitmap can
  // be made, both the result and the pixel pointer are null.
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (pixels) *pixels = static_cast<DWORD*>(bits);
  return bitmap;
}

// The drop source of a button drag: it also tells whether the user gave the drag up with Esc.
class CButtonDragSource : public IDropSource, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keys) override {
    // Esc is looked at before the mouse button. The flag is kept because DoDragDrop's effect alone
    // would not let OnBeginDrag tell a drag given up from one let go away from every bar.
    if (escapePressed) {
      escaped = true;
      return DRAGDROP_S_CANCEL;
    }
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
  bool escaped = false;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDropSource) {
      *ppv = static_cast<IDropSource*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
};

}  // namespace

CDuvraToolBar::CDuvraToolBar() = default;

// The target is revoked while the window still exists, since revoking needs its handle.
// DestroyWindow brings OnDestroy, whose second Revoke finds no bar and does nothing more.
CDuvraToolBar::~CDuvraToolBar() {
  if (m_dropTarget) m_dropTarget->Revoke();
  if (GetSafeHwnd()) DestroyWindow();
}

void CDuvraToolBar::OnDestroy() {
  if (m_dropTarget) m_dropTarget->Revoke();
  CControlBar::OnDestroy();
}

// ---- creation and loading ----------------------------------------------------------------

BOOL CDuvraToolBar::CreateBar(CWnd* frame, UINT controlId, DWORD barStyle) {
  if (!CreateEx(frame, TBSTYLE_FLAT, barStyle, RECT{0, 0, 0, 0}, controlId)) return FALSE;
  GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  return TRUE;
}

// Reads the RT_TOOLBAR resource: 16-bit words for version (1), picture width, picture height and
// button count, then one command id for each button. The bitmap of the same id holds the pictures
// side by side.
BOOL CDuvraToolBar::LoadToolBar(UINT resourceId) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_TOOLBAR);
  if (!found) return FALSE;
  const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
  const DWORD size = ::SizeofResource(module, found);
  auto word = [&](DWORD i) {
    WORD w;
    std::memcpy(&w, data + 2 * i, sizeof w);
    return w;
  };
  // The pointer and the size are tested before the first word is read, as the lambda itself checks
  // nothing.
  if (!data || size < 8 || word(0) != 1) return FALSE;
  const WORD width = word(1), height = word(2), count = word(3);
  // The ids must lie wholly inside the resource: a count of 3 needs 8 + 6 = 14 bytes.
  if (width == 0 || height == 0 || size < 8u + 2u * count) return FALSE;
  std::vector<UINT> ids;
  for (WORD i = 0; i < count; ++i) ids.push_back(word(4 + i));
  HBITMAP bitmap = LoadBitmapByName(resourceId);
  if (!bitmap) return FALSE;
  m_imageSize = SIZE{width, height};
  // The 7 extra pixels are the room for the button's edges: a picture of 16 by 15 gives a button
  // of 23 by 22.
  SetSizes(SIZE{width + 7, height + 7}, m_imageSize);
  m_images.DeleteImageList();
  m_images.Create(width, height, ILC_COLOR32, static_cast<int>(count), 1);
  const int first = AddPictures(bitmap);
  ::DeleteObject(bitmap);
  // SetButtons numbers the pictures from 0, so the strip must have landed at the front of the
  // control's pictures. On a bar that already held some, the ids would be paired with the wrong
  // ones.
  if (first != 0) return FALSE;
  return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

// The caller owns the bitmap returned; the one loaded from the resource is deleted here once its
// recoloured copy is made.
HBITMAP CDuvraToolBar::LoadBitmapByName(UINT resourceId) {
  HBITMAP resource = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId));
  if (!resource) return nullptr;
  HBITMAP mapped = LoadSysColorBitmap(resource);
  ::DeleteObject(resource);
  return mapped;
}

// Leaves the source as it is and returns a new 32-bit bitmap, which the caller must delete. Null
// when the source is missing or empty, or when not all of its lines could be read.
HBITMAP CDuvraToolBar::LoadSysColorBitmap(HBITMAP source) {
  BITMAP header{};
  if (!source || !::GetObjectW(source, sizeof header, &header) || header.bmWidth <= 0 || header.bmHeight <= 0)
    return nullptr;
  const int width = header.bmWidth, height = header.bmHeight;
  BITMAPINFO info = TopDownDibInfo(width, height);
  std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  HDC screen = ::GetDC(nullptr);
  const int lines = ::GetDIBits(screen, source, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (lines != height) return nullptr;
  // The four greys of the classic button pictures take the colours of today's buttons.
  auto asPixel = [](COLORREF c) { return static_cast<DWORD>(GetBValue(c) | (GetGValue(c) << 8) | (GetRValue(c) << 16)); };
  const struct {
    DWORD from;
    int sysColor;
  } kMap[] = {{0x000000, COLOR_BTNTEXT}, {0x808080, COLOR_BTNSHADOW}, {0xC0C0C0, COLOR_BTNFACE},
              {0xFFFFFF, COLOR_BTNHIGHLIGHT}};
  for (DWORD& p : pixels) {
    // Only the colour is compared, and the top byte is carried over. A COLORREF has red lowest and
    // a pixel has blue lowest, so asPixel turns 0x123456 into 0x563412. The colour is read once
    // before the change, so a new colour that equals another entry is not mapped again.
    const DWORD rgb = p & 0x00FFFFFF;
    for (const auto& m : kMap)
      if (rgb == m.from) {
        // The face stays the see-through grey the bar draws its own face through.
        if (m.sysColor != COLOR_BTNFACE) p = (p & 0xFF000000) | asPixel(::GetSysColor(m.sysColor));
        break;
      }
  }
  DWORD* bits = nullptr;
  HBITMAP result = MakePicture(width, height, &bits);
  if (!result || !bits) return result;
  std::memcpy(bits, pixels.data(), pixels.size() * sizeof(DWORD));
  return result;
}

// Adds a strip of pictures side by side to the control and to m_images, and returns the index of
// the first, or -1. The picture size must be set by then. With pictures 16 wide, a strip of 48
// gives 3; a remainder narrower than a picture is not counted. The strip stays the caller's to
// delete.
int CDuvraToolBar::AddPictures(HBITMAP strip) {
  BITMAP header{};
  if (!strip || !::GetObjectW(strip, sizeof header, &header) || header.bmWidth < m_imageSize.cx) return -1;
  const int images = header.bmWidth / m_imageSize.cx;
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(strip)};
  const int first = static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)));
  if (first < 0) return -1;
  // The image list follows the control index for index; a failed add there would shift every
  // later picture, so the list is padded to the control's count in that case.
  ImageList_Add(m_images, strip, nullptr);
  // If the control held 5 pictures and one is added, first is 5 and the list is set to 6, whether
  // or not the add above worked.
  ImageList_SetImageCount(m_images, static_cast<UINT>(first + images));
  return first;
}

// ---- the button list -----------------------------------------------------------------------

void CDuvraToolBar::SetButtonLayout(const CIntArray& ids) {
  // Takes off what the list does not name, then moves the listed buttons to the front from last to
  // first, which leaves them in list order. With 20, 10, 30 on the bar and the list 10, 0, 20: 30
  // goes, 20 moves to the front, a separator goes before it, then 10 before that. An id without a
  // button on the bar is passed over; this method makes no buttons.
  CToolBarCtrl& ctrl = GetToolBarCtrl();
  // Counting down keeps the indexes still to be visited right after a deletion. Old separators all
  // go, because they have no id to be found by and are made anew below.
  for (int i = ctrl.GetButtonCount() - 1; i >= 0; --i) {
    TBBUTTON button{};
    ctrl.GetButton(i, &button);
    if ((button.fsStyle & BTNS_SEP) || ids.Find(button.idCommand) < 0) SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(i));
  }
  for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i) {
    const int id = ids[i];
    if (id == 0) {
      InsertSeparator(0);
      continue;
    }
    const int at = static_cast<int>(SendMessage(TB_COMMANDTOINDEX, static_cast<WPARAM>(id)));
    if (at >= 0) SendMessage(TB_MOVEBUTTON, static_cast<WPARAM>(at), 0);
  }
  if (m_pDockSite) m_pDockSite->RecalcLayout();
}

// A separator is listed as 0, the form SetButtonLayout takes, so the list can be handed back to
// it.
void CDuvraToolBar::GetCommandList(CIntArray& ids) const {
  ids.RemoveAll();
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count; ++i) ids.Add(static_cast<int>(GetItemID(i)));
}

// Separators are skipped, so a search for 0 does not stop at one. A negative start means the first
// button; to find the next button of the same command, pass the last index found plus one.
int CDuvraToolBar::FindCommandFrom(int commandId, int start) const {
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = start < 0 ? 0 : start; i < count; ++i) {
    TBBUTTON button{};
    GetToolBarCtrl().GetButton(i, &button);
    if (!(button.fsStyle & BTNS_SEP) && button.idCommand == commandId) return i;
  }
  return -1;
}

BOOL CDuvraToolBar::DeleteCommandButton(int commandId) {
  const int at = FindCommandFrom(commandId, 0);
  if (at < 0) return FALSE;
  SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(at));
  if (m_pDockSite) m_pDockSite->RecalcLayout();
  return TRUE;
}

// The command id stays 0, which is how a separator reads in GetCommandList. The string index -1
// means no text.
void CDuvraToolBar::InsertSeparator(int index) {
  TBBUTTON button{};
  button.fsStyle = BTNS_SEP;
  button.iString = -1;
  SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
}

// Separators count as buttons here. A count larger than the bar holds empties it, and the frame's
// layout is left to the caller.
void CDuvraToolBar::DeleteLastButtons(int count) {
  for (int i = 0; i < count && GetToolBarCtrl().GetButtonCount() > 0; ++i)
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(GetToolBarCtrl().GetButtonCount() - 1));
}

// Takes over the record's icon in either case: a separator (command 0) has no use for it and
// destroys it here, while for a button AddIcon does.
void CDuvraToolBar::InsertButtonRecord(int index, const TBButtonRecordEx& record) {
  if (record.commandId == 0) {
    if (record.icon) ::DestroyIcon(record.icon);
    InsertSeparator(index);
    return;
  }
  TBBUTTON button{};
  button.iBitmap = AddIcon(record.icon);
  button.idCommand = record.commandId;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = BTNS_BUTTON;
  button.iString = -1;
  SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
}

// Appends to both arrays without clearing them, so several bars can be gathered one after another;
// entries at the same place belong together. The base shifts a bar's picture numbers: with base
// 20, picture 3 is told as 23.
void CDuvraToolBar::CollectImagesAndCommands(int base, CIntArray& images, CIntArray& commands) const {
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    GetToolBarCtrl().GetButton(i, &button);
    if (button.fsStyle & BTNS_SEP) continue;
    images.Add(base + button.iBitmap);
    commands.Add(button.idCommand);
  }
}

// The value must lie within the mask, or nothing matches. Value 0 with mask TBSTATE_ENABLED finds
// what is disabled. Separators are not skipped.
void CDuvraToolBar::CollectButtonsByState(BYTE value, BYTE mask, CIntArray& indexes) const {
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    GetToolBarCtrl().GetButton(i, &button);
    if ((button.fsState & mask) == value) indexes.Add(i);
  }
}

// ---- pictures and texts ----------------------------------------------------------------------

HICON CDuvraToolBar::GetButtonIcon(int commandId) const {
  // TB_GETBITMAP answers 0 for a command the bar does not have, which is also the index of the
  // first picture, so the button is looked for first.
  if (FindCommandFrom(commandId, 0) < 0) return nullptr;
  const int image = static_cast<int>(SendMessage(TB_GETBITMAP, static_cast<WPARAM>(commandId)));
  return GetImageIcon(image);
}

// Works with the control's own picture numbers because AddPictures keeps m_images in step with
// them. The icon is a new one that the caller must destroy.
HICON CDuvraToolBar::GetImageIcon(int imageIndex) const {
  if (imageIndex < 0 || imageIndex >= m_images.GetImageCount()) return nullptr;
  return ImageList_GetIcon(m_images, imageIndex, ILD_NORMAL);
}

// The index counts in this control's own list of strings and means nothing on another bar;
// CopyStringFromBar translates it. A missing button gives -1.
int CDuvraToolBar::GetButtonStringIndex(int commandId) const {
  const int at = FindCommandFrom(commandId, 0);
  if (at < 0) return -1;
  TBBUTTON button{};
  GetToolBarCtrl().GetButton(at, &button);
  return static_cast<int>(button.iString);
}

// Takes over the icon and destroys it even when adding fails. AddIconPicture leaves the icon to
// its caller.
int CDuvraToolBar::AddIcon(HICON icon) {
  const int index = AddIconPicture(icon);
  if (icon) ::DestroyIcon(icon);
  return index;
}

int CDuvraToolBar::AddIconPicture(HICON icon) {
  if (!icon) return -1;
  DWORD* pixels = nullptr;
  HBITMAP picture = MakePicture(m_imageSize.cx, m_imageSize.cy, &pixels);
  int index = -1;
  if (picture && pixels) {
    // The see-through face first, the icon over it.
    for (int i = 0; i < m_imageSize.cx * m_imageSize.cy; ++i) pixels[i] = 0xFFC0C0C0;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, picture);
    ::DrawIconEx(dc, 0, 0, icon, m_imageSize.cx, m_imageSize.cy, 0, nullptr, DI_NORMAL);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The picture is out of the device context by now; a bitmap still selected into one cannot be
    // selected into another.
    index = AddPictures(picture);
  }
  if (picture) ::DeleteObject(picture);
  return index;
}

// The icon stays the caller's. Afterwards the buttons carry the index of the appended picture, so
// replacing their picture again takes that index, not the one passed here.
BOOL CDuvraToolBar::ReplaceImage(int imageIndex, HICON icon) {
  if (!icon || imageIndex < 0 || imageIndex >= m_images.GetImageCount()) return FALSE;
  // The control cannot overwrite a picture: the new one is appended and every button that
  // showed the old index shows the new one.
  const int added = AddIconPicture(icon);
  if (added < 0) return FALSE;
  // The old place in the list gets the new icon as well, so GetImageIcon gives the new picture for
  // the old index too.
  ImageList_ReplaceIcon(m_images, imageIndex, icon);
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    GetToolBarCtrl().GetButton(i, &button);
    if (!(button.fsStyle & BTNS_SEP) && button.iBitmap == imageIndex)
      SendMessage(TB_CHANGEBITMAP, static_cast<WPARAM>(button.idCommand), MAKELPARAM(added, 0));
  }
  return TRUE;
}

// Finds the text in the source bar's strings and returns its index in this bar's, adding it only
// when it is not there yet, so repeated drags do not pile up copies. Returns -1 when the source
// bar or the text cannot be found.
int CDuvraToolBar::CopyStringFromBar(UINT sourceBarId, int stringIndex) {
  CDuvraToolBar* source = m_pSet ? m_pSet->FindBarById(sourceBarId) : nullptr;
  if (!source || stringIndex < 0) return -1;
  auto stringOf = [](const CDuvraToolBar* bar, int index, std::u16string& out) {
    // Asked without a buffer, the control tells the length without the closing null: "Save" gives
    // 4, so the buffer holds 5. A negative answer means there is no such string, which is also
    // what ends the search through this bar's strings.
    const LRESULT length = bar->SendMessage(TB_GETSTRINGW, MAKEWPARAM(0, index), 0);
    if (length < 0) return false;
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 1);
    bar->SendMessage(TB_GETSTRINGW, MAKEWPARAM(static_cast<WORD>(buffer.size()), index),
                     reinterpret_cast<LPARAM>(buffer.data()));
    out.assign(buffer.data());
    return true;
  };
  std::u16string wanted;
  if (!stringOf(source, stringIndex, wanted)) return -1;
  std::u16string mine;
  for (int i = 0; stringOf(this, i, mine); ++i)
    if (mine == wanted) return i;
  std::u16string list = wanted;
  // TB_ADDSTRINGW takes a list of null-ended strings closed by one more null; without the second
  // one the control would read on past the text.
  list.push_back(u'\0');
  list.push_back(u'\0');
  return static_cast<int>(SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(list.c_str())));
}

// ---- marks, hot item and hit tests -------------------------------------------------------------

void CDuvraToolBar::ShowInsertMark(POINT client, BOOL show) {
  // Button -1 takes the mark away, so a point over no button clears it. Flag 0 puts the mark in
  // front of the button, where OnDrop inserts.
  TBINSERTMARK mark{-1, 0};
  if (show) {
    const int at = GetToolBarCtrl().HitTest(&client);
    if (at >= 0) mark.iButton = at;
  }
  GetToolBarCtrl().SetInsertMark(&mark);
}

void CDuvraToolBar::ClearHotItem() {
  // With no hot button the tip is not sent a made-up pointer move either.
  if (GetToolBarCtrl().GetHotItem() < 0) return;
  GetToolBarCtrl().SetHotItem(-1);
  // The bar swallows its own leave, so its tip learns of the pointer going as a move to where
  // no button is, as the control tells it.
  if (HWND tips = reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS))) {
    MSG move{m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(-1, -1), 0, {}};
    ::SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  }
}

// A hidden bar contains nothing, not even itself.
BOOL CDuvraToolBar::ContainsWindow(HWND hwnd) const {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd) || !hwnd) return FALSE;
  return hwnd == m_hWnd || ::IsChild(m_hWnd, hwnd);
}

// Goes by the topmost window at the point, so a bar covered there by another window is not under
// it.
BOOL CDuvraToolBar::IsUnderPoint(POINT screen) const { return ContainsWindow(::WindowFromPoint(screen)); }

// ---- place in the frame ----------------------------------------------------------------------

void CDuvraToolBar::GetRectInFrame(RECT& rect, BOOL& docked) const {
  // Both results are set even when the bar has no window: an empty rectangle, not docked.
  rect = RECT{};
  docked = FALSE;
  if (!m_hWnd) return;
  GetWindowRect(&rect);
  // The place is counted from the outer corner of the main window, not from its client area: a bar
  // at 110, 250 on the screen with the window at 100, 200 gives 10, 50. Without a main window it
  // stays in screen coordinates.
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
    RECT frame{};
    main->GetWindowRect(&frame);
    rect.left -= frame.left;
    rect.right -= frame.left;
    rect.top -= frame.top;
    rect.bottom -= frame.top;
  }
  // A dock site alone is not enough: the bar must also be its child at this moment.
  docked = m_pDockSite != nullptr && ::GetParent(m_hWnd) == m_pDockSite->GetSafeHwnd();
}

void CDuvraToolBar::PlaceInFrame(const RECT&, int mode) {
  if (mode != 0 && mode != 1) return;
  // The frame docks its bars in rows along the top only and has no floating bars, so both
  // modes dock the bar as the last row.
  if (m_pDockSite) m_pDockSite->DockControlBar(this);
}

// ---- button drag -----------------------------------------------------------------------------

void CDuvraToolBar::OnBeginDrag(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  if (!m_pSet || !m_pSet->IsCustomizing() || !header) return;
  const auto* notice = reinterpret_cast<const NMTOOLBARW*>(header);
  const int commandId = notice->iItem;
  const int at = FindCommandFrom(commandId, 0);
  if (at < 0) return;
  TBBUTTON original{};
  // The whole button is kept, with its picture, text and state, so that it can go back just as it
  // was.
  GetToolBarCtrl().GetButton(at, &original);

  CComPtr<CTBDataObj> data(new CTBDataObj);
  HICON icon = GetButtonIcon(commandId);
  data->SetToolBarButton(static_cast<UINT>(GetDlgCtrlID()), static_cast<UINT>(commandId), icon,
                         GetButtonStringIndex(commandId));
  // The icon and the text index are read before this, since both are looked up through the button.
  // With it gone, a drop on this same bar counts positions without the dragged button.
  DeleteCommandButton(commandId);

  CComPtr<CButtonDragSource> source(new CButtonDragSource);
  // Cleared before the drag, so that an outcome left by an earlier one is not taken for this
  // one's. The target's OnDrop sets it while DoDragDrop is running.
  m_pSet->SetDropOutcome(CToolBars::DropOutcome::None);
  DWORD effect = DROPEFFECT_NONE;
  ::DoDragDrop(data, source, DROPEFFECT_MOVE, &effect);
  const CToolBars::DropOutcome outcome = m_pSet->GetDropOutcome();
  m_pSet->SetDropOutcome(CToolBars::DropOutcome::None);
  if (outcome == CToolBars::DropOutcome::Inserted) return;  // the drop used the icon
  if (icon) ::DestroyIcon(icon);
  // Dropped away from every bar: the user took the button off. Given up with Esc, or let go
  // over a bar but not over a button: the button goes back where it was.
  if (!source->escaped && outcome != CToolBars::DropOutcome::MissedButton) return;
  // DoDragDrop runs messages until the drag ends, so the bar's window may be gone by now.
  if (!::IsWindow(m_hWnd)) return;
  const int count = GetToolBarCtrl().GetButtonCount();
  // The bar may have become shorter meanwhile: a button from place 7 goes to the end, place 5,
  // when only 5 are left.
  SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(at <= count ? at : count), reinterpret_cast<LPARAM>(&original));
  if (m_pDockSite) m_pDockSite->RecalcLayout();
}

// ---- the drop target -----------------------------------------------------------------------------

HRESULT CDuvraToolBar::CTBDropTarget::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDropTarget) {
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

// The bar's window must exist already. The bar is not owned, so Revoke has to run before it goes.
BOOL CDuvraToolBar::CTBDropTarget::RegisterBar(CDuvraToolBar* bar) {
  m_bar = bar;
  return bar && SUCCEEDED(::RegisterDragDrop(bar->GetSafeHwnd(), this));
}

void CDuvraToolBar::CTBDropTarget::Revoke() {
  // The handle is needed here, so the bar is forgotten only afterwards. A later call then has
  // nothing left to revoke.
  if (m_bar && m_bar->GetSafeHwnd()) ::RevokeDragDrop(m_bar->GetSafeHwnd());
  m_bar = nullptr;
  m_data.Release();
}

void CDuvraToolBar::CTBDropTarget::ClearInsertMarks() {
  if (!m_bar) return;
  if (CToolBars* set = m_bar->GetOwnerSet()) set->ClearInsertMarks();
  m_bar->ShowInsertMark(POINT{}, FALSE);
}

BOOL CDuvraToolBar::CTBDropTarget::IsButtonDrag(IDataObject* data) {
  if (!data) return FALSE;
  CTBDataObjReader reader;
  reader.Attach(data, FALSE);
  const BOOL ours = reader.IsToolBarButtonDrop();
  reader.Release();
  return ours;
}

HRESULT CDuvraToolBar::CTBDropTarget::DragEnter(IDataObject* data, DWORD, POINTL pt, DWORD* effect) {
  // DragOver is not given the data object, so it is kept from here until the pointer leaves, the
  // drop is done or the target is revoked.
  m_data = data;
  POINT client{pt.x, pt.y};
  if (m_bar) ::ScreenToClient(m_bar->GetSafeHwnd(), &client);
  if (effect) *effect = OnDragOver(data, client);
  return S_OK;
}

HRESULT CDuvraToolBar::CTBDropTarget::DragOver(DWORD, POINTL pt, DWORD* effect) {
  POINT client{pt.x, pt.y};
  if (m_bar) ::ScreenToClient(m_bar->GetSafeHwnd(), &client);
  if (effect) *effect = OnDragOver(m_data, client);
  return S_OK;
}

HRESULT CDuvraToolBar::CTBDropTarget::DragLeave() {
  m_data.Release();
  return S_OK;
}

HRESULT CDuvraToolBar::CTBDropTarget::Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) {
  POINT client{pt.x, pt.y};
  if (m_bar) ::ScreenToClient(m_bar->GetSafeHwnd(), &client);
  const DROPEFFECT result = OnDrop(data, client);
  if (effect) *effect = result;
  m_data.Release();
  return S_OK;
}

DROPEFFECT CDuvraToolBar::CTBDropTarget::OnDragOver(IDataObject* data, POINT client) {
  if (!m_bar || !IsButtonDrag(data)) return DROPEFFECT_NONE;
  // The set's marks are cleared before the new one is shown; the other way round the clearing
  // could take this bar's mark with it.
  if (CToolBars* set = m_bar->GetOwnerSet()) set->ClearInsertMarks();
  m_bar->ShowInsertMark(client, TRUE);
  // The answer is a move even between buttons. With no effect OLE would end the drag with
  // DragLeave instead of Drop, and OnDrop could not report a missed button.
  return DROPEFFECT_MOVE;
}

DROPEFFECT CDuvraToolBar::CTBDropTarget::OnDrop(IDataObject* data, POINT client) {
  if (!m_bar || !IsButtonDrag(data)) return DROPEFFECT_NONE;
  CDuvraToolBar* bar = m_bar;
  CToolBars* set = bar->GetOwnerSet();
  TBButtonRecord record;
  CTBDataObjReader reader;
  reader.Attach(data, FALSE);
  const BOOL read = reader.GetToolBarButton(record);
  reader.Release();
  // The button hit is the one the new button goes in front of; a negative result means a separator
  // or a place without a button.
  const int at = bar->GetToolBarCtrl().HitTest(&client);
  if (read && at >= 0 && record.icon) {
    TBBUTTON button{};
    // AddIcon destroys the icon, which is why the Inserted outcome below must be set: it keeps
    // OnBeginDrag from destroying it again.
    button.iBitmap = bar->AddIcon(record.icon);
    button.idCommand = static_cast<int>(record.commandId);
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    // A text index from this same bar can be used as it is; one from another bar is first
    // translated into this bar's strings.
    button.iString = record.barId == static_cast<UINT>(bar->GetDlgCtrlID())
                         ? record.stringIndex
                         : bar->CopyStringFromBar(record.barId, record.stringIndex);
    bar->SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&button));
    if (set) set->SetDropOutcome(CToolBars::DropOutcome::Inserted);
    if (bar->m_pDockSite) bar->m_pDockSite->RecalcLayout();
  } else if (set) {
    // Tells OnBeginDrag to put the button back where it came from, instead of taking the drop as a
    // removal.
    set->SetDropOutcome(CToolBars::DropOutcome::MissedButton);
  }
  if (set) {
    set->ClearInsertMarks();
    set->RefreshChangeables();
  }
  // A missed drop answers with a move too; OnBeginDrag goes by the outcome in the set, not by the
  // effect.
  return DROPEFFECT_MOVE;
}

// ---- the owning pointer ----------------------------------------------------------------------------

CDuvraToolBarPtr::~CDuvraToolBarPtr() = default;

// The window comes first, as loading, docking and registering all work on it. When it cannot be
// made, the pointer is left empty rather than holding a bar without a window.
BOOL CDuvraToolBarPtr::Create(CWnd* frame, UINT resourceId, UINT controlId) {
  m_bar = std::make_unique<CDuvraToolBar>();
  if (!m_bar->CreateBar(frame, controlId, kMainBarStyle)) {
    m_bar.reset();
    return FALSE;
  }
  m_bar->LoadToolBar(resourceId);
  m_bar->EnableDocking(CBRS_ALIGN_ANY);
  m_bar->m_dropTarget = new CDuvraToolBar::CTBDropTarget;
  m_bar->m_dropTarget->RegisterBar(m_bar.get());
  return TRUE;
}
