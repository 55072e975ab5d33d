/*
 * Shows and places the editing handles over a grid in the design view, and finds grid cells on the
 * screen. Each selection report goes to two updates: a guide cell brings up the track button, an
 * item beside guide cells brings up the two corner handles, and anything else hides them.
 * m_guideCell and m_item remember the last such elements and feed the later queries. For a drag,
 * BuildCellRects measures the guides in screen coordinates, and HitTestCell, ShowCell and
 * ShowCellRange work on those rectangles until the next measurement. After a move,
 * NotifyItemChanged commits the edit and brings the handles along.
 */
#include "tables/GridOverlay.h"

#include <cstdlib>

#include "foundation/IViewSync.h"
#include "design/DesignView.h"
#include "platform/win/Window.h"
#include "text/StrArray.h"

namespace {

constexpr const char16_t* kGuideClass = u"Quorvane-Grid-Control";

// Takes the leading integer; a text without one gives 0, which the one-based placements never use,
// so 0 means no placement.
int ReadInt(const CElementPtr& element, LPCWSTR property) {
  CString text;
  element.GetStyleValue(property, text);
  text.Trim();
  return static_cast<int>(std::strtol(text.ToUtf8().c_str(), nullptr, 10));
}

std::unique_ptr<IGridOverlay> MakeGridOverlay(CDesignView* view, const FrameRoles& roles) {
  auto overlay = std::make_unique<CGridOverlay>();
  // When Create fails halfway, the overlay's destructor takes down the windows already made.
  if (!overlay->Create(view, roles)) return nullptr;
  return overlay;
}

}  // namespace

void RegisterGridOverlay() {
  // A maker that is already set stays, so a second call changes nothing.
  if (!g_gridOverlayMaker.Get()) g_gridOverlayMaker.Set(&MakeGridOverlay);
}

CGridOverlay::~CGridOverlay() {
  for (CWnd* window : {static_cast<CWnd*>(&m_trackButton), static_cast<CWnd*>(&m_leftTop),
                       static_cast<CWnd*>(&m_rightBottom), static_cast<CWnd*>(&m_celofan)})
    if (window->GetSafeHwnd()) window->DestroyWindow();
}

BOOL CGridOverlay::Create(CDesignView* view, const FrameRoles& roles) {
  m_view = view;
  if (!view || !view->GetSafeHwnd()) return FALSE;
  // Must come before the loop: the button makes its slider while its window is being created and
  // needs the roles by then.
  m_trackButton.GiveRoles(roles);
  for (CGBtnBase* button : {static_cast<CGBtnBase*>(&m_trackButton), static_cast<CGBtnBase*>(&m_leftTop),
                            static_cast<CGBtnBase*>(&m_rightBottom)}) {
    if (!button->Create(view)) return FALSE;
    button->m_overlay = this;
  }
  return m_celofan.Create(view);
}

// ---- selection ----

void CGridOverlay::OnElementSelected(IHTMLElement* element) {
  // Both updates run for each report, since each one also hides its own controls when the element
  // is not its kind.
  UpdateTrackButton(element);
  UpdateCornerHandles(element);
}

void CGridOverlay::UpdateTrackButton(IHTMLElement* element) {
  const CElementPtr selected(element);
  if (!IsGuideCell(selected)) {
    ShowTrackButton(FALSE);
    return;
  }
  // The same guide cell again (the view reports after every message) keeps its slider as the
  // user left it; the button only follows the cell.
  const BOOL same = !m_guideCell.IsEmpty() && m_guideCell.m_element.IsEqualObject(element) &&
                    m_trackButton.GetSafeHwnd() && m_trackButton.IsWindowVisible();
  m_guideCell = selected;
  if (same) {
    RECT cell{};
    GetScreenRect(m_guideCell, cell);
    CMyRect place = m_trackButton.GetWindowRectangle();
    place.MoveCenterOnto(cell);
    m_trackButton.MoveTo(place);
    return;
  }
  ShowTrackButton(TRUE);
}

void CGridOverlay::UpdateCornerHandles(IHTMLElement* element) {
  const CElementPtr selected(element);
  if (!IsGridItem(selected)) {
    ShowCornerHandles(FALSE);
    return;
  }
  // Stays set after the handles are hidden, so it names the last selected item, not necessarily
  // the current selection.
  m_item = selected;
  ShowCornerHandles(TRUE);
}

BOOL CGridOverlay::IsGuideCell(const CElementPtr& element) {
  return !element.IsEmpty() && element.HasClassName(kGuideClass);
}

// An item is recognised by its surroundings: it is no guide cell itself, but at least one child of
// the same parent is.
BOOL CGridOverlay::IsGridItem(const CElementPtr& element) {
  if (element.IsEmpty() || IsGuideCell(element)) return FALSE;
  CComPtr<IHTMLElement> parent;
  element->get_parentElement(&parent);
  if (!parent) return FALSE;
  CElementPtrA siblings;
  CElementPtr(parent.p).GetChildren(siblings);
  for (const CElementPtr& sibling : siblings)
    if (IsGuideCell(sibling)) return TRUE;
  return FALSE;
}

// Turns the one-based placement into a zero-based index: row 1 gives 0, and a placement that reads
// as 0 gives -1.
int CGridOverlay::GetGuideRow() const { return ReadInt(m_guideCell, u"-ms-grid-row") - 1; }

int CGridOverlay::GetGuideColumn() const { return ReadInt(m_guideCell, u"-ms-grid-column") - 1; }

void CGridOverlay::GetContainer(CElementPtr& container) const {
  // Cleared first, so a caller's old container does not survive when there is no guide cell.
  container = static_cast<IHTMLElement*>(nullptr);
  if (m_guideCell.IsEmpty()) return;
  CComPtr<IHTMLElement> parent;
  m_guideCell->get_parentElement(&parent);
  container = parent.p;
}

CString CGridOverlay::GetRowList() const {
  CString list;
  CElementPtr container;
  GetContainer(container);
  if (!container.IsEmpty()) container.GetStyleValue(u"-ms-grid-rows", list);
  return list;
}

CString CGridOverlay::GetColumnList() const {
  CString list;
  CElementPtr container;
  GetContainer(container);
  if (!container.IsEmpty()) container.GetStyleValue(u"-ms-grid-columns", list);
  return list;
}

void CGridOverlay::GetScreenRect(const CElementPtr& element, RECT& rect) const {
  // Leaves rect untouched, so callers start from a zeroed one.
  if (element.IsEmpty()) return;
  element.GetRect(rect);
  // Page coordinates are the client coordinates of the window that shows the page.
  HWND page = element.GetDocumentHwnd();
  if (!page && m_view) page = m_view->GetSafeHwnd();
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ::ClientToScreen(page, &corners[0]);
  ::ClientToScreen(page, &corners[1]);
  rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// ---- the buttons ----

void CGridOverlay::SetTrackOrientation() {
  CString column;
  m_guideCell.GetStyleValue(u"-ms-grid-column", column);
  column.Trim();
  // The cell at row 1, column 1 meets both conditions and is treated as a row.
  m_trackButton.SetOrientation(column == u"1" ? 1 : 0);
}

void CGridOverlay::ShowTrackButton(BOOL show) {
  if (!show) {
    m_trackButton.ShowSlider(FALSE);
    return;
  }
  RECT cell{};
  GetScreenRect(m_guideCell, cell);
  // Orientation and place come before ShowSlider, which binds the track by the one and puts the
  // slider beside the other.
  SetTrackOrientation();
  CMyRect place = m_trackButton.GetWindowRectangle();
  place.MoveCenterOnto(cell);
  m_trackButton.MoveTo(place);
  m_trackButton.ShowSlider(TRUE);
}

void CGridOverlay::ShowCornerHandles(BOOL show) {
  if (!show) {
    for (CGBtnBase* handle : {static_cast<CGBtnBase*>(&m_leftTop), static_cast<CGBtnBase*>(&m_rightBottom)})
      if (handle->GetSafeHwnd()) handle->ShowWindow(SW_HIDE);
    return;
  }
  RECT item{};
  GetScreenRect(m_item, item);
  const struct {
    CGBtnBase* handle;
    int flags;
  } places[] = {{&m_leftTop, 1 | 2}, {&m_rightBottom, 4 | 8}};
  for (const auto& p : places) {
    if (!p.handle->GetSafeHwnd()) continue;
    CMyRect place = p.handle->GetWindowRectangle();
    place.AlignTo(item, p.flags);
    // Moved before it is shown, so a hidden handle does not appear at its old place first.
    p.handle->MoveTo(place);
    if (!p.handle->IsWindowVisible()) p.handle->ShowWindow(SW_SHOWNA);
  }
}

// ---- cells ----

void CGridOverlay::CollectGuides(BOOL rows, CElementPtrA& guides) const {
  guides.RemoveAll();
  if (m_item.IsEmpty()) return;
  CComPtr<IHTMLElement> parent;
  m_item->get_parentElement(&parent);
  if (!parent) return;
  CElementPtrA children;
  CElementPtr(parent.p).GetChildren(children);
  for (const CElementPtr& child : children) {
    const int row = ReadInt(child, u"-ms-grid-row");
    const int column = ReadInt(child, u"-ms-grid-column");
    const int along = rows ? column : row;  // must be 1
    const int index = rows ? row : column;  // the track the guide stands for
    if (along != 1 || index <= 0) continue;
    if (guides.GetSize() < index) guides.SetSize(index);
    guides[index - 1] = child;
  }
}

void CGridOverlay::CollectRowGuides(CElementPtrA& guides) const { CollectGuides(TRUE, guides); }

void CGridOverlay::CollectColumnGuides(CElementPtrA& guides) const { CollectGuides(FALSE, guides); }

void CGridOverlay::MeasureGuides(const CElementPtrA& guides, CRectA& rects) {
  rects.RemoveAll();
  HWND page = guides.GetFirstDocumentHwnd();
  for (const CElementPtr& guide : guides) {
    CMyRect rect(0, 0, 0, 0);
    if (!guide.IsEmpty()) {
      RECT r{};
      guide.GetRect(r);
      POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
      ::ClientToScreen(page, &corners[0]);
      ::ClientToScreen(page, &corners[1]);
      rect = CMyRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    }
    // An empty guide adds a zero rectangle instead of being left out, so the rectangles keep the
    // guides' indices.
    rects.Add(rect);
  }
}

// The result is a snapshot in screen coordinates: once the page scrolls or its layout changes, it
// has to be measured again.
void CGridOverlay::BuildCellRects() {
  CElementPtrA rows, columns;
  CollectRowGuides(rows);
  CollectColumnGuides(columns);
  MeasureGuides(rows, m_rowGuides);
  MeasureGuides(columns, m_columnGuides);
}

namespace {

// The first guide whose span holds the coordinate; the empty entries (tracks without a
// guide, such as the guide track itself) are no cell.
int IndexAt(const CRectA& guides, int coordinate, bool horizontal) {
  for (int i = 0; i < guides.GetSize(); ++i) {
    const CMyRect& r = guides[i];
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) continue;
    const int from = horizontal ? r.left : r.top;
    const int to = horizontal ? r.right : r.bottom;
    // Both ends belong to the track, since right and bottom are the last pixels. Where two tracks
    // share an edge, as 0 to 100 and 100 to 200, coordinate 100 goes to the first.
    if (coordinate >= from && coordinate <= to) return i;
  }
  return -1;
}

}  // namespace

// Takes screen coordinates. The two directions are searched separately, so one result can be -1
// while the other is valid; callers need both to be 0 or more.
void CGridOverlay::HitTestCell(int x, int y, int& row, int& column) const {
  column = IndexAt(m_columnGuides, x, true);
  row = IndexAt(m_rowGuides, y, false);
}

// A cell is the crossing of its two guides: a column guide from 200 to 299 and a row guide from
// 100 to 149 give 200, 100, 299, 149. For a cell outside the guides rect keeps what the caller put
// in.
void CGridOverlay::GetCellRect(int row, int column, RECT& rect) const {
  if (row < 0 || column < 0 || row >= m_rowGuides.GetSize() || column >= m_columnGuides.GetSize()) return;
  rect.left = m_columnGuides[column].left;
  rect.right = m_columnGuides[column].right;
  rect.top = m_rowGuides[row].top;
  rect.bottom = m_rowGuides[row].bottom;
}

void CGridOverlay::ShowCell(int row, int column) {
  // Covers the -1 from HitTestCell: away from the cells the highlight disappears rather than
  // staying on the last one.
  if (row < 0 || column < 0) {
    HideCelofan();
    return;
  }
  RECT cell{};
  GetCellRect(row, column, cell);
  if (!m_celofan.GetSafeHwnd()) return;
  // The rectangles hold their last pixels; the window covers them.
  m_celofan.SetWindowPos(nullptr, cell.left, cell.top, cell.right - cell.left + 1, cell.bottom - cell.top + 1,
                         SWP_NOZORDER | SWP_NOACTIVATE);
  m_celofan.ShowWindow(SW_SHOWNA);
}

void CGridOverlay::ShowCellRange(int row1, int column1, int row2, int column2) {
  if (row1 < 0 || column1 < 0) {
    HideCelofan();
    return;
  }
  RECT first{}, second{};
  GetCellRect(row1, column1, first);
  GetCellRect(row2, column2, second);
  // The union makes the order of the two corner cells irrelevant, so a range can be drawn upwards
  // or to the left.
  CMyRect all(first);
  all.UnionWith(second);
  if (!m_celofan.GetSafeHwnd()) return;
  // Columns from 200 to 299 and 300 to 399 give 399 - 200 + 1 = 200 pixels.
  m_celofan.SetWindowPos(nullptr, all.left, all.top, all.right - all.left + 1, all.bottom - all.top + 1,
                         SWP_NOZORDER | SWP_NOACTIVATE);
  m_celofan.ShowWindow(SW_SHOWNA);
}

void CGridOverlay::HideCelofan() {
  if (m_celofan.GetSafeHwnd()) m_celofan.ShowWindow(SW_HIDE);
}

// Expects the item's new placement to be in the page already, because the commit and the handles
// both take the item as it is now. Without a sync role there is no commit, but the handles still
// follow.
void CGridOverlay::NotifyItemChanged() {
  if (m_item.IsEmpty()) return;
  // The design page moved the item: its source follows as one edit, and the source selection
  // goes onto the rewritten text, whose old offsets are gone.
  if (IViewSync* sync = m_view ? m_view->Roles().sync : nullptr)
    sync->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, m_item, u"グリッドの配置", true});
  // The handles go with the item to its new cells.
  ShowCornerHandles(TRUE);
}
