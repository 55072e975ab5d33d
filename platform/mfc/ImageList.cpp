/*
 * Forwards image list work to the common controls functions, turning CBitmap, CDC and CWnd
 * pointers into handles. Create goes through Attach, so it fails on an object that already holds a
 * list.
 */
#include "platform/mfc/ImageList.h"

#include "platform/mfc/Wnd.h"

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (!list || m_hImageList) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach runs first, so the member is already null when the list is destroyed and the destructor
  // cannot destroy it twice.
  return ImageList_Destroy(Detach());
}

// A null image or mask is passed on as a null handle, and the result is whatever ImageList_Add
// reports.
int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF maskColor) {
  return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, maskColor);
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
  return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(*image) : nullptr,
                           mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style) const {
  return dc && ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), at.x, at.y, style);
}

// Pair it with a DragLeave for the same window; a null `lock` passes a null window handle.
BOOL CImageList::DragEnter(CWnd* lock, CPoint at) { return ImageList_DragEnter(lock ? lock->m_hWnd : nullptr, at.x, at.y); }

BOOL CImageList::DragLeave(CWnd* lock) { return ImageList_DragLeave(lock ? lock->m_hWnd : nullptr); }
