#pragma once
// The buttons the style panels put on their dialogs. CDlgBn stands for a value and tells its
// panel, on every mouse move over it, which value the mouse rests on (APN_BUTTON_HOVER), so the
// panel can open the sub-panel of that value beside it. CDSButton can be dragged out of its
// panel: a press followed by a move of more than three pixels reports one drag start
// (APN_BUTTON_DRAG_START, lParam the control id) per press. CBtnA owns a panel's value buttons.
// Both post to the parent window, never send.
//
// Threads: UI thread only.
#include "platform/mfc/Array.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/mfc/String.h"

class CDlgBn : public CButton {
 public:
  CDlgBn() = default;
  ~CDlgBn() override;

  // Takes over the dialog item `id` of `parent` and remembers the value and text it stands for.
  BOOL Attach(UINT id, int value, const CString& text, CWnd* parent);
  // Posts APN_BUTTON_HOVER with the value to the parent window.
  void NotifyHover();
  BOOL PreTranslateMessage(MSG* msg) override;

  int GetValue() const { return m_value; }
  const CString& GetText() const { return m_text; }

 private:
  CString m_text;
  int m_value = 0;
};

// A panel's value buttons, each allocated by the panel and deleted here.
class CBtnA : public CArray<CDlgBn*, CDlgBn*> {
 public:
  CBtnA() = default;
  ~CBtnA() override;
  CBtnA(const CBtnA&) = delete;
  CBtnA& operator=(const CBtnA&) = delete;
  // The button standing for `value`; null when none does.
  CDlgBn* FindValue(int value) const;
};

class CDSButton : public CButton {
 public:
  CDSButton() = default;
  ~CDSButton() override;

  BOOL IsArmed() const { return m_armed != 0; }
  BOOL DragPosted() const { return m_dragPosted != 0; }

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnHotItemChange(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int m_armed = 0;
  RECT m_start{};  // the press point plus and minus 3 pixels, client coordinates
  int m_dragPosted = 0;
};
