/*
 * Keeps a list of button pointers and makes their windows match the index in m_current. Choosing
 * by type sets that index, shows the button there and hides the others. The list deletes its
 * buttons only while m_owns is set, which a copy or an assignment clears on the receiving side.
 */
#include "panels/ButtonArray.h"

#include <algorithm>

#include "platform/mfc/ControlWnds.h"

CButtonArray::CButtonArray(const CButtonArray& other) : CArray(other), m_owns(0), m_current(other.m_current) {}

CButtonArray& CButtonArray::operator=(const CButtonArray& other) {
  if (this == &other) return *this;
  if (m_owns)
    for (CButton* button : *this) delete button;
  // The owned buttons are deleted first, because this call overwrites the only pointers this array
  // has to them.
  CArray::operator=(other);
  m_owns = 0;
  m_current = other.m_current;
  return *this;
}

CButtonArray::~CButtonArray() {
  if (!m_owns) return;
  for (CButton*& button : *this) {
    delete button;
    button = nullptr;
  }
}

void CButtonArray::ShowCurrent() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CButton* button = GetAt(i);
    if (!button || !button->GetSafeHwnd()) continue;
    if (i == m_current) {
      button->ShowWindow(SW_SHOW);
      ::SetWindowPos(button->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
      button->ShowWindow(SW_HIDE);
    }
  }
}

CButton* CButtonArray::SelectForType(UINT type) {
  if (GetSize() == 4) {
    // Type 3 gives index 2. Type 0 gives -1, for which ShowCurrent hides every button and Current
    // answers null.
    m_current = static_cast<int>(type) - 1;
  } else if (type == 1 || type == 2) {
    m_current = 0;
  } else if (type == 3 || type == 4) {
    m_current = 1;
  }
  ShowCurrent();
  return Current();
}

CButton* CButtonArray::Current() const {
  return m_current >= 0 && m_current < GetSize() ? GetAt(m_current) : nullptr;
}

RECT CButtonArray::BoundingRect() const {
  RECT bounds{};
  bool any = false;
  for (CButton* button : *this) {
    if (!button || !button->GetSafeHwnd()) continue;
    RECT r{};
    button->GetWindowRect(&r);
    if (!any) {
      // The first live button seeds the union; merging it with the zero rectangle would pull in
      // the screen origin. Without a live button the result stays all zero.
      bounds = r;
      any = true;
    } else {
      bounds.left = std::min(bounds.left, r.left);
      bounds.top = std::min(bounds.top, r.top);
      bounds.right = std::max(bounds.right, r.right);
      bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
  }
  return bounds;
}
