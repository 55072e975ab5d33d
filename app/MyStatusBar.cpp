/*
 * Builds the frame's status bar, keeps its parts fitted to the window and swaps the icon in the
 * last part. CreateForFrame works in a fixed order: window, parts, icons, then the first icon,
 * which can be shown only once it is loaded. The bar enters itself in g_mainFrameStatusBar if that
 * slot is empty, and takes itself out when its window or the object goes.
 */
#include "app/MyStatusBar.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Icon.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"

IMPLEMENT_DYNAMIC(CMyStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CMyStatusBar, CStatusBar)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

namespace {
constexpr int kSignalPart = 3;
constexpr int kIconWidth = 16;
}  // namespace

CMyStatusBar::~CMyStatusBar() {
  // Only its own entry is cleared; another bar in the slot stays.
  if (g_mainFrameStatusBar.Get() == this) g_mainFrameStatusBar.Set(nullptr);
  for (HICON icon : m_icons) DestroyIcon(icon);
}

BOOL CMyStatusBar::CreateForFrame(CFrameWnd* frame) {
  if (!Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM,
              AFX_IDW_STATUS_BAR))
    return FALSE;
  RECT client{};
  frame->GetClientRect(&client);
  SetParts(client.right - client.left);
  LoadSignalIcons();
  ShowSignal0();
  if (!g_mainFrameStatusBar.Get()) g_mainFrameStatusBar.Set(this);
  return TRUE;
}

void CMyStatusBar::SetParts(int width) {
  // Right edges in client pixels; -1 runs the last part to the border. A width of 1000 gives 500,
  // 880, 960 and -1.
  const int edges[4] = {width - 500, width - 120, width - 40, -1};
  GetStatusBarCtrl().SetParts(4, edges);
}

void CMyStatusBar::LoadSignalIcons() {
  auto bitmap = static_cast<HBITMAP>(
      LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_SIGNAL_ICONS), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  HIMAGELIST list = ImageList_Create(kIconWidth, info.bmHeight, ILC_COLOR32, info.bmWidth / kIconWidth, 0);
  if (list && ImageList_Add(list, bitmap, nullptr) >= 0) {
    const int count = ImageList_GetImageCount(list);
    for (int i = 0; i < count; ++i)
      if (HICON icon = ImageList_GetIcon(list, i, ILD_NORMAL)) m_icons.Add(icon);
  }
  // The image list copied the strip and each icon is a separate copy, so both sources can go.
  if (list) ImageList_Destroy(list);
  DeleteObject(bitmap);
}

void CMyStatusBar::SetSignalIcon(int index) {
  GetStatusBarCtrl().SetIcon(kSignalPart, m_icons[index]);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CMyStatusBar::ShowSignalIfLoaded(int index) {
  // After a failed load the array is empty, and the call then does nothing.
  if (index < m_icons.GetSize()) SetSignalIcon(index);
}

void CMyStatusBar::SetText(LPCWSTR text, int part) {
  SendMessage(SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
}

void CMyStatusBar::OnSize(UINT, int cx, int) {
  // The control takes its new size first, then the parts follow the new width.
  Default();
  SetParts(cx);
}

void CMyStatusBar::OnDestroy() {
  if (g_mainFrameStatusBar.Get() == this) g_mainFrameStatusBar.Set(nullptr);
  CStatusBar::OnDestroy();
}

void CMyStatusBar::OnClick(NMHDR*, LRESULT* result) { *result = 0; }
