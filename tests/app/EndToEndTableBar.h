#pragma once
// The table bar driven as a person drives it: cells chosen by dragging the mouse over them, the
// bar's buttons clicked, and a table's cells read back as a grid.
#include <string>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "panels/EditTableLive.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "tables/TableElementPtr.h"
#include "tests/app/EndToEndSharedPageTest.h"

class EndToEndTableBarTest : public EndToEndSharedPageTest {
 protected:
  CEditTableLive* Bar() const { return dynamic_cast<CEditTableLive*>(Frame()->GetTableBar()); }
  CElementPtr El(const char16_t* id) const {
    return CElementPtr(static_cast<IHTMLElement*>(Page()->elementById(id)));
  }
  std::string Outer(const char16_t* id) const { return Utf16ToUtf8(OuterHtml(id)); }
  POINT Screen(const CElementPtr& cell) const {
    RECT r{};
    cell.GetRect(r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(PageWindow(), &p);
    return p;
  }
  // Chooses the cells from one to the other by dragging across them, as the mouse does.
  void Choose(const CElementPtr& from, const CElementPtr& to) {
    ASSERT_FALSE(from.IsEmpty());
    ASSERT_FALSE(to.IsEmpty());
    // Scrolled into view first: a cell below the fold cannot be reached by the mouse.
    from.ScrollIntoView();
    driver->Pump();
    const POINT a = Screen(from), b = Screen(to);
    driver->Advance(1000);
    InjectMouseMove(a);
    InjectMouseButton(MouseButton::Left, true, a);
    driver->Pump();
    InjectMouseMove(POINT{(a.x + b.x) / 2, (a.y + b.y) / 2});
    driver->Pump();
    InjectMouseMove(b);
    driver->Pump();
    InjectMouseButton(MouseButton::Left, false, b);
    driver->Pump();
  }
  // Clicks the bar's button.
  void Press(int id) {
    CWnd* button = Bar()->GetDlgItem(id);
    ASSERT_NE(button, nullptr) << id;
    RECT r{};
    button->GetWindowRect(&r);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    driver->Advance(1000);
    InjectMouseMove(p);
    driver->Pump();
    InjectMouseButton(MouseButton::Left, true, p);
    InjectMouseButton(MouseButton::Left, false, p);
    driver->Pump();
  }
  // The table's own rows, each cell as its text with "<n" for a column span and "^n" for a
  // row span, cells apart by blanks and rows by "|".
  std::string Grid(const char16_t* table) const {
    CElementPtrA rows;
    CTableElementPtr(El(table)).GetTableRows(rows);
    std::string out;
    for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
      if (r) out += "|";
      for (int c = 0;; ++c) {
        CElementPtr cell = CTableElementPtr(rows[r]).GetNthCell(c);
        if (cell.IsEmpty()) break;
        if (c) out += " ";
        CString text;
        cell.GetInnerText(text);
        text.Trim();
        out += text.IsEmpty() ? "_" : text.ToUtf8();
        LONG span = 1;
        if (CComQIPtr<IHTMLTableCell> tc{cell.m_element.p}) {
          tc->get_colSpan(&span);
          if (span > 1) out += "<" + std::to_string(span);
          tc->get_rowSpan(&span);
          if (span > 1) out += "^" + std::to_string(span);
        }
      }
    }
    return out;
  }
};
