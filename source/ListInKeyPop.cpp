/*
 * Wraps the list box messages for the pop-up and turns mouse movement over the list into tips. A
 * move is mapped to an entry, GetItemTip builds title and content from the entry's text and the
 * owner's current record, and the owner's tip window shows them at the mouse point. The tips
 * therefore fit only while the list's entries belong to that record.
 */
#include "source/ListInKeyPop.h"

#include "design/TipWnd.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "source/KeyPop.h"
#include "text/BinderArray.h"

int CListInKeyPop::Count() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)); }

CString CListInKeyPop::Text(int item) const {
  // LB_ERR is -1, so a bad index and an empty entry both give an empty string.
  const int n = static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0));
  if (n <= 0) return CString();
  std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
  ::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(buffer.data()));
  return CString(buffer.c_str());
}

int CListInKeyPop::CurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0)); }

void CListInKeyPop::SetCurSel(int item) { ::SendMessageW(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(item), 0); }

void CListInKeyPop::SetTopIndex(int item) { ::SendMessageW(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(item), 0); }

int CListInKeyPop::FindPrefix(int start, LPCWSTR text) const {
  // LB_FINDSTRING starts after the given item and wraps round to the top, so a start of -1
  // searches from the first entry and a match may lie at or before the start.
  const LRESULT found = ::SendMessageW(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
  return found == LB_ERR ? -1 : static_cast<int>(found);
}

void CListInKeyPop::Reset() { ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0); }

void CListInKeyPop::Add(LPCWSTR text) { ::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

void CListInKeyPop::SetSorted(BOOL sorted) {
  if (sorted)
    ModifyStyle(0, LBS_SORT);
  else
    ModifyStyle(LBS_SORT, 0);
}

void CListInKeyPop::GetItemTip(int item, CString& title, CString& content) const {
  const CString entry = Text(item);
  // The title stops before the note mark, so "abc⇒【x】" gives "abc", while the calls below that
  // pass the entry still pass it whole.
  const int note = entry.Find(u"⇒【");
  title = note >= 0 ? entry.Left(note) : entry;
  content.Empty();
  const key_result& r = m_owner.GetCurrent();
  const int code = r.code;
  // The record's code decides which argument the entry fills: the last one here, the first for 102
  // and 111, the second beside the attribute name for 103 and 112. A code in no branch, such as
  // 123, keeps the entry's text as title and an empty content.
  if (code == 101 || code == 104) {
    CBinderArray::BuildContextTipText(code, title, content, u"", u"", entry.GetString());
  } else if (code == 102 || code == 111) {
    CBinderArray::BuildContextTipText(code, title, content, entry.GetString(), u"", r.tagName.GetString());
  } else if (code == 103 || code == 112) {
    CBinderArray::BuildContextTipText(code, title, content, r.attrName.GetString(), entry.GetString(),
                                      r.tagName.GetString());
  } else if ((code >= 113 && code <= 122) || (code >= 124 && code <= 127) || (code >= 131 && code <= 136)) {
    CBinderArray::BuildContextTipText(code, title, content, u"", u"", u"");
  }
}

BOOL CListInKeyPop::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE && msg->hwnd == m_hWnd) {
    const LRESULT hit = ::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, msg->lParam);
    const int item = LOWORD(hit);
    // A nonzero high word means the point is outside the client area. In an empty list the count
    // is 0, so no item passes.
    if (HIWORD(hit) == 0 && item < Count()) {
      CString title, content;
      GetItemTip(item, title, content);
      // The coordinates are signed 16-bit values: without the cast, 0xFFFF would read as 65535 and
      // not as -1.
      POINT at{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
      ::ClientToScreen(m_hWnd, &at);
      if (CTipWnd* tip = m_owner.GetTipWnd())
        tip->ShowTip(at.x, at.y, title.GetString(), content.GetString(), m_owner.GetCurrent().attrName.GetString());
    }
  }
  // The move still goes to the base class, so showing a tip doesn't consume it.
  return CMoveWnd::PreTranslateMessage(msg);
}
