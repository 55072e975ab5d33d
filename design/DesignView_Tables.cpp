// The design view's table behaviours: made on first use by the registered maker, given the
// view's mouse before its own selection, and the page's arrow keys while a table holds cells.
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "design/TableBehaviors.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

constinit ServiceSlot<TableBehaviorsMaker> g_tableBehaviorsMaker{"table behaviours maker"};
constinit ServiceSlot<TableBarMaker> g_tableBarMaker{"table bar maker"};

ITableBehaviors* CDesignView::GetTableBehaviors() {
  if (!m_tables) {
    if (TableBehaviorsMaker maker = g_tableBehaviorsMaker.Get()) m_tables = maker(this);
  }
  return m_tables.get();
}

int CDesignView::RouteToTables(const MSG* msg) {
  ITableBehaviors* tables = m_tables.get();
  if (!tables || !msg) return 0;
  if (msg->message != WM_KEYDOWN) {
    if (!tables->RouteMouseMessage(*msg)) return 0;
    // A press the tables took still puts the keyboard on the page, as any press on it does:
    // the arrow keys that follow are for the cell selection.
    engine::DocumentView* page = GetDocumentView();
    if (msg->message == WM_LBUTTONDOWN) {
      if (page && page->window()) ::SetFocus(page->window());
      // The clipboard keys act on the own selection: it goes to the pressed place, or a cut
      // would take text chosen before, out of sight, and a paste land there instead of in the
      // cell the person pressed.
      m_selectDrag->ClearSelectedElement();
      m_selectDrag->PlaceCaretAtMessagePoint(msg->pt);
    }
    return 1;
  }
  if (msg->wParam < VK_LEFT || msg->wParam > VK_DOWN || !tables->TakesKeys()) return 0;
  // The tables hear keys as page events: the engine's window raises the keydown they listen to.
  engine::DocumentView* page = GetDocumentView();
  if (!page || !page->window()) return 0;
  ::SendMessageW(page->window(), WM_KEYDOWN, msg->wParam, msg->lParam);
  return 1;
}

void CDesignView::SetTableCursor(const MSG* msg) {
  if (m_tables && msg && msg->message == WM_MOUSEMOVE) m_tables->SetCursorAtPoint(*msg);
}
