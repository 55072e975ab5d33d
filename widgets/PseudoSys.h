#pragma once
// The caption-button strip of the modeless dialogs: a small borderless pop-up kept at its
// dialog's top-right corner with a grip, a reload button and a keep-visible toggle. It talks to
// its dialog only through WM_PSEUDOSYS posts. Dragging it by the grip moves the place of every
// strip of the running program.
#include "platform/mfc/Dialog.h"
#include "platform/win/CommCtrl.h"

// Between a modeless dialog and its strip: wParam 1 reposition the strip beside its dialog;
// 2 the reload button was pressed; 3 the keep-visible toggle changed (lParam 0 on, 1 off).
constexpr UINT WM_PSEUDOSYS = WM_APP + 101;

class CPseudoSys : public CDialog {
 public:
  explicit CPseudoSys(CWnd* parent = nullptr) : CDialog(167, parent) {}
  ~CPseudoSys() override;

  BOOL OnInitDialog() override;
  // To (dialog's right + offsetX, dialog's top + offsetY), keeping the size.
  void Reposition();
  void PostReposition() { ::PostMessageW(GetSafeHwnd(), WM_PSEUDOSYS, 1, 0); }
  // The keep-visible toggle works only for dialogs that are not modal.
  void EnablePin(BOOL modal);
  void DisableAction();
  // The grip and the free area form the drag zone.
  BOOL IsOffButtons(POINT client) const;
  void PostAction();

  // Where every strip sits: its left minus its dialog's right, its top minus the dialog's top.
  // Shared by all strips of the UI thread; not saved between runs.
  static int offsetX;
  static int offsetY;

  BOOL dragging = FALSE;
  POINT grabPoint{0, 0};
  HICON reloadIcon = nullptr;
  HICON pinnedIcon = nullptr;
  HICON unpinnedIcon = nullptr;
  BOOL pinned = FALSE;
  HIMAGELIST reloadList = nullptr;
  HIMAGELIST pinnedList = nullptr;
  HIMAGELIST unpinnedList = nullptr;
  HCURSOR sizeAll = nullptr;

 protected:
  LRESULT OnPseudoSys(WPARAM code, LPARAM lParam);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnPin();
  void OnAction() { PostAction(); }
  DECLARE_MESSAGE_MAP()

 private:
  void ShowList(int id, HIMAGELIST list);
  HWND Dialog() const { return m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr; }
};
