#pragma once
// CListInKeyPop: the list of the completion pop-up. Hovering over an entry explains it in
// the tip window. UI thread.
#include "foundation/MoveWnd.h"
#include "platform/mfc/String.h"

class CKeyPop;

class CListInKeyPop : public CMoveWnd {
 public:
  explicit CListInKeyPop(CKeyPop& owner) : m_owner(owner) {}

  // WM_MOUSEMOVE over an entry: its tip at the mouse point.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Title and content of the entry's tip, as the list's record explains it.
  void GetItemTip(int item, CString& title, CString& content) const;

  // The list box's own calls.
  int Count() const;
  CString Text(int item) const;
  int CurSel() const;
  void SetCurSel(int item);
  void SetTopIndex(int item);
  // The first entry after `start` that begins with the text, ignoring case; -1 for none.
  int FindPrefix(int start, LPCWSTR text) const;
  void Reset();
  void Add(LPCWSTR text);
  // Whether entries are kept sorted as they are added.
  void SetSorted(BOOL sorted);

 private:
  CKeyPop& m_owner;
};
