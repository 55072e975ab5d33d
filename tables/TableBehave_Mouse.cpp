// Cell selection by mouse and keys: presses, moves and releases (from the page's events or
// routed from the design view's window), the capture, the auto-scroll timer and arrow keys.
#include <cstdlib>

#include "foundation/IViewSync.h"
#include "document/DocHelper.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"
#include "tables/Grid.h"
#include "tables/TableBA.h"
#include "tables/TableBehave.h"
#include "tables/TableElementPtr.h"

namespace {

// Maps a timer id back to its behaviour. A WM_TIMER still queued when the timer was killed finds
// no entry in the table and does nothing. The held reference keeps the object alive until the tick
// is handled.
void TableTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  if (CTableBehave* behave = CTableBehave::Timers().Find(id)) {
    CComPtr<CTableBehave> keep(behave);
    behave->OnScrollTimer();
  }
}

bool IsMouseCellTag(const CElementPtr& element) {
  const CString tag = element.GetTagName();
  return tag.CompareNoCase(u"TD") == 0 || tag.CompareNoCase(u"TH") == 0;
}

// Walks down from the element and stops at each TD or TH. Cells of a table nested inside a cell
// are therefore not collected, and a selection stays within one table.
void CollectCellsUnder(const CElementPtr& element, CElementPtrA& cells) {
  CElementPtrA children;
  element.GetChildren(children);
  for (INT_PTR i = 0; i < children.GetSize(); ++i) {
    if (IsMouseCellTag(children[i]))
      cells.Add(children[i]);
    else
      CollectCellsUnder(children[i], cells);
  }
}

// Two closed intervals meet (the first given in either order).
bool Overlap(LONG a, LONG b, LONG p, LONG q) { return std::max(a, b) >= p && q >= std::min(a, b); }

}  // namespace

// ---- The timer table ----------------------------------------------------------------------------

// Shared by every behaviour; the UI thread's alone, like the timers it names.
CTableBehave::CIdA& CTableBehave::Timers() {
  static CIdA timers;
  return timers;
}

// Hands out the lowest free id from 101 up: with 101 and 103 taken, the new one is 102. It does
// not look for an existing entry of the same behaviour; StartScrollTimer asks FindId first.
UINT_PTR CTableBehave::CIdA::Register(CTableBehave* behave) {
  UINT_PTR id = 101;
  for (;; ++id) {
    bool used = false;
    for (INT_PTR i = 0; i < m_timers.GetSize() && !used; ++i) used = m_timers[i].m_id == id;
    if (!used) break;
  }
  m_timers.Add(timer_inst{id, behave});
  return id;
}

CTableBehave* CTableBehave::CIdA::Find(UINT_PTR id) const {
  for (INT_PTR i = 0; i < m_timers.GetSize(); ++i)
    if (m_timers[i].m_id == id) return m_timers[i].m_behave;
  return nullptr;
}

UINT_PTR CTableBehave::CIdA::FindId(const CTableBehave* behave) const {
  for (INT_PTR i = 0; i < m_timers.GetSize(); ++i)
    if (m_timers[i].m_behave == behave) return m_timers[i].m_id;
  // Ids start at 101, so 0 can stand for "no timer".
  return 0;
}

void CTableBehave::CIdA::Remove(UINT_PTR id) {
  for (INT_PTR i = 0; i < m_timers.GetSize(); ++i)
    if (m_timers[i].m_id == id) {
      m_timers.RemoveAt(i);
      return;
    }
}

HWND CTableBehave::ViewWindow() const { return m_owner ? m_owner->GetViewWindow() : nullptr; }

// An id already registered is used again, so a second start resets the running timer rather than
// adding another. It ticks every 50 ms.
void CTableBehave::StartScrollTimer() {
  UINT_PTR id = Timers().FindId(this);
  if (!id) id = Timers().Register(this);
  ::SetTimer(ViewWindow(), id, 50, &TableTimerProc);
}

// Does nothing when no timer is registered, so EndGesture can call it after any gesture. The id is
// given back only after KillTimer, as Register may hand it to another behaviour at once.
void CTableBehave::StopScrollTimer() {
  const UINT_PTR id = Timers().FindId(this);
  if (!id) return;
  ::KillTimer(ViewWindow(), id);
  Timers().Remove(id);
}

// Gives a signed speed for each axis, growing as the pointer nears and passes the client edge.
// With a width of 500, x 250 gives 0, 485 gives 1, 510 gives 2, 530 gives 3 and 540 or more gives
// 4; the left side mirrors this with -1 to -4. The tests run in order, so on a very small client
// the left or top band wins.
POINT CTableBehave::GetScrollSteps(POINT point, const RECT& client) {
  auto step = [](LONG v, LONG size) {
    if (0 <= v && v <= 19) return -1;
    if (size - 19 <= v && v <= size - 1) return 1;
    if (-20 <= v && v <= -1) return -2;
    if (size <= v && v <= size + 19) return 2;
    if (-40 <= v && v <= -21) return -3;
    if (size + 20 <= v && v <= size + 39) return 3;
    if (v < -40) return -4;
    if (v >= size + 40) return 4;
    return 0;
  };
  return POINT{step(point.x, client.right), step(point.y, client.bottom)};
}

void CTableBehave::OnScrollTimer() {
  HWND page = m_owner ? m_owner->GetPageWindow() : nullptr;
  if (!page) return;
  RECT client{};
  ::GetClientRect(page, &client);
  POINT cursor{0, 0};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(page, &cursor);
  const POINT steps = GetScrollSteps(cursor, client);
  if (steps.x == 0 && steps.y == 0) return;
  // A resize has to move its edge along with the page, so it takes over the steps and the cursor
  // position here.
  if (m_resizing) {
    ScrollDuringResize(steps, cursor);
    return;
  }
  CDocHelper document;
  GetTableDocument(document);
  if (document.IsEmpty()) return;
  // Eight pixels for each unit of speed: a step of 2 scrolls 16 pixels per tick.
  document.ScrollTo(m_scrollPos.x + 8 * steps.x, m_scrollPos.y + 8 * steps.y);
  // The target follows the page's own position: counted on past the page's end, it would have
  // to come all the way back before the page moved again.
  int x = 0, y = 0;
  document.GetScrollPos(x, y);
  m_scrollPos = POINT{x, y};
}

// Sets the position from which OnScrollTimer counts. Without it the first tick would scroll from
// where an earlier gesture ended. An empty document gives 0, 0.
void CTableBehave::SaveScrollPosition() {
  CDocHelper document;
  GetTableDocument(document);
  int x = 0, y = 0;
  if (!document.IsEmpty()) document.GetScrollPos(x, y);
  m_scrollPos = POINT{x, y};
}

// ---- Capture ----------------------------------------------------------------------------------------

// A press that came through the page's events captures on the table; one routed by the view
// captures the view's window and tells the behaviour set who holds it.
void CTableBehave::SetTableCapture() { m_table.SetCapture(); }

void CTableBehave::ReleaseTableCapture() { m_table.ReleaseCapture(); }

void CTableBehave::TakeWindowCapture() {
  if (HWND window = ViewWindow()) ::SetCapture(window);
  if (m_owner) m_owner->SetCapturingBehaviour(this);
}

void CTableBehave::ReleaseWindowCapture() {
  if (m_owner) m_owner->ClearCapturingBehaviour();
  // ReleaseCapture acts on whichever window of the thread holds the capture. Without this test, a
  // window that took it in the meantime would lose it.
  HWND window = ViewWindow();
  if (window && ::GetCapture() == window) ::ReleaseCapture();
}

void CTableBehave::TakeCapture(bool routed) {
  if (routed)
    TakeWindowCapture();
  else
    SetTableCapture();
}

// Keeps a click with a slightly unsteady hand from becoming a drag. From a press at 100, 100 the
// point 103, 103 is still a click, while 104, 100 starts the drag.
bool CTableBehave::HasMovedForDrag(POINT point) const {
  return std::abs(m_pressPoint.x - point.x) > 3 || std::abs(m_pressPoint.y - point.y) > 3;
}

// ---- Presses, moves and releases ---------------------------------------------------------------------

void CTableBehave::OnMouseDown() {
  CDocHelper document;
  GetTableDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLEventObj> event;
  document.GetEvent(&event);
  if (!event) return;
  LONG x = 0, y = 0;
  event->get_clientX(&x);
  event->get_clientY(&y);
  VARIANT_BOOL shift = VARIANT_FALSE, ctrl = VARIANT_FALSE;
  event->get_shiftKey(&shift);
  event->get_ctrlKey(&ctrl);
  // Both key states are kept for SelectAt, which reads them to choose between a new, an extended
  // and an added block. EndGesture clears them.
  m_shiftDown = shift == VARIANT_TRUE ? 1 : 0;
  m_ctrlDown = ctrl == VARIANT_TRUE ? 1 : 0;
  Press(POINT{x, y}, false);
}

bool CTableBehave::OnRoutedMouseDown(POINT point) {
  // A routed press has no page event to ask, so the keyboard state is read instead; a negative
  // value means the key is down.
  m_shiftDown = ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  m_ctrlDown = ::GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
  return Press(point, true);
}

// Starts the gesture that the zone under the point calls for and returns whether there was one. A
// point over a nested table is refused before any state changes. The routed flag only decides
// which kind of capture is taken, and EndGesture must be given the same one.
bool CTableBehave::Press(POINT point, bool routed) {
  if (IsOverInnerTable(point)) return false;
  // Every press starts a gesture of its own: a release that never arrived (the capture taken
  // by another window) must not turn this press into an extension of the last block.
  if (m_selecting || m_resizing || m_dragging) {
    StopScrollTimer();
    m_selecting = m_resizing = m_dragging = 0;
  }
  CElementPtr cell;
  const int zone = HitTest(point, &cell);
  m_dragPending = 0;
  m_resizing = 0;
  // On a selection handle nothing starts yet: the press point is remembered, and OnRoutedMouseMove
  // begins the drag once the pointer has moved far enough.
  if (zone == 32) {
    m_dragPending = 1;
    m_selecting = 0;
    m_pressPoint = point;
    return true;
  }
  // HitTest adds 16 to the edge bits of the table's own border, so these zones select by row,
  // column or cell.
  if (zone >= 17 && zone <= 31) {
    // The selecting flag is set only after this call. Set before, it would make SelectAt extend
    // the last block instead of starting a new one.
    SelectAt(zone, point, &m_pressUnit);
    m_selecting = 1;
    TakeCapture(routed);
    InvalidatePaint();
    return true;
  }
  if (zone >= 1 && zone <= 15) {
    m_selecting = 0;
    m_resizing = 1;
    m_resizeFrom = point;
    m_resizeCell = cell;
    // Edge bits of the cell: 1 left, 2 top, 4 right, 8 bottom. Zone 12 is thus the lower right
    // corner and stands for two edges.
    m_resizeEdges = zone;
    // Both flags start at 1, meaning that the size has not changed yet. EndGesture commits an undo
    // step only if one of them has become 0.
    m_widthPending = 1;
    m_heightPending = 1;
    TakeCapture(routed);
    SaveScrollPosition();
    StartScrollTimer();
    return true;
  }
  if (zone == 0) {
    SelectAt(0, point, &m_pressUnit);
    m_selecting = 1;
    TakeCapture(routed);
    SaveScrollPosition();
    StartScrollTimer();
    InvalidatePaint();
    return true;
  }
  m_selecting = 0;
  return false;
}

void CTableBehave::OnMouseMove() {
  POINT point;
  CBehave::GetEventClientPos(point);
  if (IsPointOnScrollBar(point, nullptr)) ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  OnRoutedMouseMove(point);
}

// Shared by page events and routed messages. The result tells whether a gesture used the move.
// Resizing is tested first, then a waiting drag, then selecting.
bool CTableBehave::OnRoutedMouseMove(POINT point) {
  if (m_resizing) {
    ResizeAt(point);
    return true;
  }
  if (m_dragPending) {
    if (HasMovedForDrag(point)) {
      m_dragPending = 0;
      m_dragging = 1;
      StartCellDrag(point);
      // The drag's own loop took the button's release: the drag is over when it returns, and
      // a dragging mode left on would swallow the pointer's moves until the next release.
      m_dragging = 0;
    }
    return true;
  }
  if (!m_dragging && m_selecting) {
    // The null unit marks a move rather than a press: the last block keeps the unit and anchor it
    // was started with, whatever zone the pointer is now over.
    SelectAt(HitTest(point), point, nullptr);
    InvalidatePaint();
    return true;
  }
  return m_dragging != 0;
}

// Ends any gesture, also when none is running. The commit must come before the flags are cleared,
// since it depends on them.
void CTableBehave::EndGesture(bool routed) {
  StopScrollTimer();
  // A resize that moved an edge regenerated the source at each step: the whole drag is one
  // undo step.
  if (m_resizing && (m_widthPending == 0 || m_heightPending == 0))
    if (IViewSync* sync = m_owner ? m_owner->GetViewSync() : nullptr)
      sync->CommitEdit(CEditCommit{true, CEditCommit::Follow::EndLive, nullptr, u"表のサイズ変更"});
  m_dragging = m_dragPending = m_selecting = m_shiftDown = m_ctrlDown = m_resizing = 0;
  if (routed)
    ReleaseWindowCapture();
  else
    ReleaseTableCapture();
  EndScrollDrag();
}

void CTableBehave::OnMouseUp() { EndGesture(false); }

bool CTableBehave::OnRoutedMouseUp(POINT) {
  // Must be read before EndGesture, which clears the flags and the owner's capturing behaviour.
  const bool busy = IsBusy() || (m_owner && m_owner->GetCapturingBehaviour() == this);
  EndGesture(true);
  return busy;
}

bool CTableBehave::RouteMouse(const MSG& msg) {
  // The message carries screen coordinates, while the hit tests work in those of the page.
  const POINT point = m_owner ? m_owner->ToPagePoint(msg.pt) : msg.pt;
  switch (msg.message) {
    case WM_MOUSEMOVE:
      if (IsScrollDragActive()) {
        DragScrollBar();
        return true;
      }
      return OnRoutedMouseMove(point);
    case WM_LBUTTONDOWN:
      return OnRoutedMouseDown(point);
    case WM_LBUTTONUP:
      return OnRoutedMouseUp(point);
    default:
      return false;
  }
}

// ---- Selection steps ------------------------------------------------------------------------------------

void CTableBehave::SelectAt(int zone, POINT point, int* unit) {
  // Unit 2 takes whole rows (left or right table border, zones 17 and 20), unit 1 whole columns
  // (top or bottom, 18 and 24). Everything else, corners such as 19 included, gives 0, a plain
  // range of cells.
  if (unit) *unit = (zone == 17 || zone == 20) ? 2 : (zone == 18 || zone == 24) ? 1 : 0;
  // Mode 1 extends the last block, 2 adds a block, 0 starts over. Shift wins over Ctrl, and a
  // selection in progress extends even with Ctrl held.
  const int mode = (m_shiftDown || m_selecting) ? 1 : m_ctrlDown ? 2 : 0;
  UpdateSelection(mode, point, unit);
  ClearOtherSelections();
}

// First settles which block is worked on, then refills it with the cells between its anchor and
// the point. Only a press (non-null unit) may open a block; Shift with nothing selected opens one
// as well. In the remaining cases the last block's unit applies, and with no block nothing
// happens.
void CTableBehave::UpdateSelection(int mode, POINT point, const int* unit) {
  auto start = [&](int u) {
    CCellSelect* block = m_selection.GetLastBlock();
    block->unit = u;
    block->anchored = 1;
    block->anchor = point;
    block->tableOrigin = GetTableOrigin();
  };
  int u = 0;
  if (mode == 0 && unit) {
    m_selection.ClearAll();
    m_selection.AddBlock();
    start(u = *unit);
  } else if (mode == 1 && unit && m_selection.IsEmpty()) {
    m_selection.AddBlock();
    start(u = *unit);
  } else if (mode == 2 && unit) {
    m_selection.AddBlock();
    start(u = *unit);
  } else {
    if (m_selection.IsEmpty()) return;
    u = m_selection.GetLastBlock()->unit;
  }
  const RECT r = GetSelectionRect(point);
  CElementPtrA cells;
  CollectCellsInRange(POINT{r.left, r.top}, POINT{r.right, r.bottom}, u, cells);
  m_selection.SetLastBlockCells(cells);
}

RECT CTableBehave::GetSelectionRect(POINT point) const {
  if (m_selection.IsEmpty() || !m_selection[m_selection.GetSize() - 1].anchored)
    return RECT{point.x, point.y, point.x, point.y};
  const CCellSelect& last = m_selection[m_selection.GetSize() - 1];
  const POINT origin = GetTableOrigin();
  // The anchor was stored in client coordinates, so it is shifted by the distance the table has
  // moved since. Anchor y 100 with the table's top at 50 becomes 60 once scrolling has brought the
  // top to 10.
  const POINT a{last.anchor.x + origin.x - last.tableOrigin.x, last.anchor.y + origin.y - last.tableOrigin.y};
  return RECT{std::min(a.x, point.x), std::min(a.y, point.y), std::max(a.x, point.x), std::max(a.y, point.y)};
}

void CTableBehave::CollectAllCells(CElementPtrA& cells) const {
  CComPtr<IHTMLElement> element;
  const_cast<CTableBehave*>(this)->GetElement(&element);
  if (element) CollectCellsUnder(CElementPtr(element.p), cells);
}

void CTableBehave::CollectCellsInRange(POINT tl, POINT br, int unit, CElementPtrA& cells) const {
  CElementPtrA all;
  CollectAllCells(all);
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    RECT c{};
    all[i].GetRect(c);
    const bool across = Overlap(tl.x, br.x, c.left, c.right);
    const bool down = Overlap(tl.y, br.y, c.top, c.bottom);
    // Unit 1 ignores the vertical position and unit 2 the horizontal one, which is how a single
    // point on the border picks a whole column or row.
    if (unit == 1 ? across : unit == 2 ? down : (across && down)) cells.Add(all[i]);
  }
}

POINT CTableBehave::GetTableOrigin() const {
  CComPtr<IHTMLElement> element;
  const_cast<CTableBehave*>(this)->GetElement(&element);
  if (!element) return POINT{0, 0};
  RECT r{};
  m_table.GetRect(r);
  return POINT{r.left, r.top};
}

bool CTableBehave::IsOverInnerTable(POINT point) const {
  CComPtr<IHTMLElement> element;
  const_cast<CTableBehave*>(this)->GetElement(&element);
  return element && CElementPtr(element.p).FindDescendantAtPoint(u"table", point.x, point.y);
}

void CTableBehave::ClearOtherSelections() {
  if (m_owner) m_owner->ClearSelectionsExcept(m_table);
}

// ---- Arrow keys -----------------------------------------------------------------------------------------

void CTableBehave::OnKeyDown() {
  CDocHelper document;
  GetTableDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLEventObj> event;
  document.GetEvent(&event);
  if (!event) return;
  LONG key = 0;
  event->get_keyCode(&key);
  // Holding Shift or Ctrl sends key events of its own; they must not move the selection before the
  // arrow key arrives.
  if (key == VK_SHIFT || key == VK_CONTROL) return;
  VARIANT_BOOL shift = VARIANT_FALSE;
  event->get_shiftKey(&shift);
  if (shift == VARIANT_TRUE)
    ExtendSelectionByKey(static_cast<UINT>(key));
  else
    MoveSelectionByKey(static_cast<UINT>(key));
  InvalidatePaint();
}

// Looks the neighbour up in a freshly built grid. An empty element comes back for any key other
// than the four arrows, for a cell that cannot be located and when there is no neighbour; callers
// then leave the selection alone.
CElementPtr CTableBehave::GetNeighbourCell(UINT key, const CElementPtr& cell) const {
  if (cell.IsEmpty()) return CElementPtr();
  CGrid grid;
  grid.Build(cell);
  int failed = 0;
  const CRowCol at = CTableElementPtr(cell).GetCellLocation(&failed);
  if (failed) return CElementPtr();
  CRowCol next;
  bool found = false;
  switch (key) {
    case VK_LEFT:
      found = grid.GetLeftNeighbour(at, next);
      break;
    case VK_UP:
      found = grid.GetUpperNeighbour(at, next);
      break;
    case VK_RIGHT:
      found = grid.GetRightNeighbour(at, next);
      break;
    case VK_DOWN:
      found = grid.GetLowerNeighbour(at, next);
      break;
    default:
      return CElementPtr();
  }
  if (!found) return CElementPtr();
  return CTableElementPtr(cell).GetCellAt(next);
}

void CTableBehave::MoveSelectionByKey(UINT key) {
  const CElementPtr anchor = m_selection.GetAnchorCell(GetTableOrigin());
  if (anchor.IsEmpty()) return;
  const CElementPtr next = GetNeighbourCell(key, anchor);
  if (next.IsEmpty()) return;
  CElementPtrA cells;
  cells.Add(next);
  m_selection.SelectCells(cells);
}

// Moves the block's corner opposite the anchor by one cell and collects the cells again from the
// anchor point. The block can therefore shrink as well as grow.
void CTableBehave::ExtendSelectionByKey(UINT key) {
  const POINT origin = GetTableOrigin();
  const POINT a = m_selection.GetAnchorPoint(origin);
  const CElementPtr anchor = m_selection.GetAnchorCell(origin);
  if (anchor.IsEmpty()) return;
  RECT c{};
  anchor.GetRect(c);
  const RECT s = m_selection.GetLastBlockRect();
  const LONG cx = (c.left + c.right) / 2, cy = (c.top + c.bottom) / 2;
  // Picks the side of the block farther from the anchor cell's centre. With the anchor cell from
  // 100 to 200 and the block from 100 to 400, the centre is 150 and the right side, 400, is
  // chosen. A tie, as with a single cell, takes left and top.
  const POINT f{s.right - cx > cx - s.left ? s.right : s.left, s.bottom - cy > cy - s.top ? s.bottom : s.top};
  const CElementPtr corner = GetCellAtPoint(f, m_table);
  if (corner.IsEmpty()) return;
  const CElementPtr next = GetNeighbourCell(key, corner);
  if (next.IsEmpty()) return;
  RECT n{};
  next.GetRect(n);
  // The neighbour's far edges are used so that the range covers it whole: from anchor x 150, a
  // neighbour from 400 to 500 gives 500.
  const POINT e{std::abs(n.right - a.x) > std::abs(n.left - a.x) ? n.right : n.left,
                std::abs(n.bottom - a.y) > std::abs(n.top - a.y) ? n.bottom : n.top};
  CElementPtrA cells;
  CollectCellsInRange(POINT{std::min(a.x, e.x), std::min(a.y, e.y)}, POINT{std::max(a.x, e.x), std::max(a.y, e.y)}, 0,
                      cells);
  m_selection.SetLastBlockCells(cells);
}
