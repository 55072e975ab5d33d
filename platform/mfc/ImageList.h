/*
 * Owns one image list handle and offers the list's operations as thin inline calls, with the
 * longer ones in the source file. Drag calls fall in two groups: BeginDrag takes its picture from
 * this list, while the static ones act on the single drag image and need no object. A drag runs
 * BeginDrag, DragEnter, DragMove as the pointer moves, DragLeave, then EndDrag.
 */
#pragma once
// The class library's image list: an owned HIMAGELIST (destroyed with the object unless
// detached) and the process's drag image.
#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/Point.h"
#include "platform/win/CommCtrl.h"

class CImageList : public CObject {
 public:
  CImageList() = default;
  ~CImageList() override { DeleteImageList(); }
  // Copying is barred because two objects with one handle would both destroy it.
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  // Lends the handle without giving it up; use Detach to take it over.
  operator HIMAGELIST() const { return m_hImageList; }

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF maskColor);
  // Index -1 appends the icon instead of replacing an image.
  int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
  BOOL Replace(int index, CBitmap* image, CBitmap* mask);
  int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
  BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
  BOOL Draw(CDC* dc, int index, POINT at, UINT style) const;
  // Makes a new icon that the caller must destroy with DestroyIcon.
  HICON ExtractIcon(int index) const { return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }
  COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  BOOL SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }

  BOOL BeginDrag(int index, CPoint hotSpot) { return ImageList_BeginDrag(m_hImageList, index, hotSpot.x, hotSpot.y); }
  static BOOL DragEnter(CWnd* lock, CPoint at);
  static BOOL DragMove(CPoint at) { return ImageList_DragMove(at.x, at.y); }
  static BOOL DragLeave(CWnd* lock);
  static BOOL DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
  static void EndDrag() { ImageList_EndDrag(); }

  HIMAGELIST m_hImageList = nullptr;
};
