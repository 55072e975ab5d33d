#include "panels/TB_GridLayout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "foundation/IPageEdits.h"
#include "element/ElementPtrA.h"
#include "panels/Complex.h"
#include "panels/DlgCombo.h"
#include "panels/TB_Slider.h"
#include "platform/com/ComBSTR.h"
#include "platform/win/Controls.h"
#include "tables/GridAnal.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

IMPLEMENT_DYNAMIC(CTB_GridLayout, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_GridLayout, CTB_Base)
  ON_BN_CLICKED(CTB_GridLayout::IDC_CREATE, OnCreate)
  ON_BN_CLICKED(CTB_GridLayout::IDC_END, OnEndEditing)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kGuideTrack = u"20px";
constexpr int kRowHeight = 50;

// Rows or columns typed beyond this would make a grid of more cells (rows times columns) than
// the page or the editor can carry: a typed 100000 asks for hundreds of thousands of cells.
constexpr int kMaxTracks = 100;

// The text read as a decimal integer; 0 when it does not start with one. Full-width digits
// count; a number beyond the range of int stops at its end.
int ReadInt(const CString& text) {
  CString trimmed = text;
  for (int i = 0; i < trimmed.GetLength(); ++i) trimmed.SetAt(i, CComplex::HalfWidthNumberChar(trimmed[i]));
  trimmed.Trim();
  const long value = std::strtol(trimmed.ToUtf8().c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

CString FormatInt(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

// The list without its first track: the text after its first blank or no-break space.
CString DropFirstTrack(const CString& list) {
  for (int i = 0; i < list.GetLength(); ++i)
    if (list[i] == u' ' || list[i] == u'\u00a0') return list.Mid(i + 1);
  return list;
}

}  // namespace

CTB_GridLayout::CTB_GridLayout(CWnd* parent) : CTB_Base(IDD, parent) {}

CTB_GridLayout::~CTB_GridLayout() = default;

BOOL CTB_GridLayout::OnInitDialog() {
  CTB_Base::OnInitDialog();
  for (int id : {IDC_ROWS, IDC_COLUMNS}) {
    CDlgCombo list(*this, id);
    if (!list) continue;
    for (int n = 2; n <= 9; ++n) list->AddString(FormatInt(n));
  }
  return TRUE;
}

BOOL CTB_GridLayout::IsGrid(const CElementPtr& element) {
  if (element.IsEmpty()) return FALSE;
  CString display;
  element.GetInlineStyleValue(u"display", display);
  display.Trim();
  return display.CompareNoCase(u"-ms-grid") == 0;
}

BOOL CTB_GridLayout::HasGuideCells(const CElementPtr& element) {
  CElementPtrA children;
  element.GetChildren(children);
  for (const CElementPtr& child : children)
    if (child.HasClassName(kGuideClass)) return TRUE;
  return FALSE;
}

void CTB_GridLayout::ShiftCells(const CElementPtr& element, int columns, int rows) {
  CElementPtrA children;
  element.GetChildren(children);
  for (const CElementPtr& child : children) {
    const struct {
      const char16_t* property;
      int by;
    } moves[] = {{u"-ms-grid-column", columns}, {u"-ms-grid-row", rows}};
    for (const auto& move : moves) {
      CString value;
      child.GetStyleValue(move.property, value);
      const int number = ReadInt(value);
      // A line before the first would put the cell nowhere: it stays on the first.
      if (number > 0) child.SetStyleValueChecked(move.property, FormatInt(std::max(1, number + move.by)));
    }
  }
}

CString CTB_GridLayout::TrackList(const CString& count, const CString& current) {
  const int n = std::min(ReadInt(count), kMaxTracks);
  if (n <= 0) return CString(kGuideTrack) + u" " + current;
  CString list = kGuideTrack;
  for (int i = 0; i < n; ++i) list += u" 10fr";
  return list;
}

void CTB_GridLayout::SetGrid(BOOL guideTrackPresent) {
  m_element.SetStyleValueChecked(u"display", u"-ms-grid");
  const struct {
    const char16_t* property;
    int combo;
  } lists[] = {{u"-ms-grid-columns", IDC_COLUMNS}, {u"-ms-grid-rows", IDC_ROWS}};
  for (const auto& list : lists) {
    CString typed, current;
    GetDlgItemText(list.combo, typed);
    // The panel shows how many it made.
    if (ReadInt(typed) > kMaxTracks) {
      typed = FormatInt(kMaxTracks);
      SetDlgItemText(list.combo, typed);
    }
    m_element.GetInlineStyleValue(list.property, current);
    // A list that already starts with its guide track keeps it when nothing was typed; a
    // second guide track would make an empty row or column of the page's own.
    if (ReadInt(typed) <= 0 && guideTrackPresent && !current.IsEmpty()) continue;
    m_element.SetStyleValueChecked(list.property, TrackList(typed, current));
  }
}

void CTB_GridLayout::AddGuideCells() {
  CStrArray pairs;
  for (const char16_t* text : {u"background-color", u"gray", u"border-style", u"dotted", u"border-width", u"0.7px",
                               u"-ms-grid-column-align", u"stretch", u"-ms-grid-row-align", u"stretch"})
    pairs.Add(text);
  CString columns, rows;
  m_element.GetStyleValue(u"-ms-grid-columns", columns);
  m_element.GetStyleValue(u"-ms-grid-rows", rows);
  CStrArray columnPieces, rowPieces;
  CHtmlStr(columns).SplitOutsideBrackets(u" ", columnPieces);
  CHtmlStr(rows).SplitOutsideBrackets(u" ", rowPieces);
  for (int i = 2; i <= columnPieces.GetSize(); ++i) m_element.AppendGridCell(1, i, kGuideClass, pairs);
  for (int i = 2; i <= rowPieces.GetSize(); ++i) m_element.AppendGridCell(i, 1, kGuideClass, pairs);
}

void CTB_GridLayout::FillCells() {
  CGridAnal grid;
  grid = m_element;
  grid.Analyze();
  const int columns = grid.GetColumnCount();
  const int rows = grid.GetRowCount();
  for (int c = 2; c <= columns; ++c) {
    for (int r = 2; r <= rows; ++r) {
      m_element.AppendNewChildren(u"div", 1);
      CElementPtr cell;
      m_element.GetLastChild(cell);
      if (cell.IsEmpty()) return;
      cell.SetStyleValue(u"-ms-grid-column", FormatInt(c));
      cell.SetStyleValue(u"-ms-grid-row", FormatInt(r));
      CString label;
      label.Format(u"(%d, %d)", r - 1, c - 1);
      cell->put_innerText(CComBSTR(label));
    }
  }
}

void CTB_GridLayout::FitHeight() {
  CGridAnal grid;
  grid = m_element;
  grid.Analyze();
  const int wanted = grid.GetRowCount() * kRowHeight;
  RECT offset{};
  m_element.GetOffsetRect(offset);
  if (offset.bottom - offset.top + 1 < wanted) m_element.SetStyleValueChecked(u"height", FormatInt(wanted) + u"px");
}

void CTB_GridLayout::Written() {
  // Hiding the panel then records the change for undo, as every editing panel does.
  SetDirty();
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

void CTB_GridLayout::OnCreate() {
  if (m_element.IsEmpty()) return;
  if (IsGrid(m_element)) {
    // A grid being edited already has its guide row and column: its cells stay where they
    // are. A grid without them moves its cells out of the new guide row and column.
    const BOOL guided = HasGuideCells(m_element);
    if (!guided) ShiftCells(m_element, 1, 1);
    m_element.RemoveChildrenWithClass(kGuideClass);
    SetGrid(guided);
    AddGuideCells();
    Written();
    return;
  }
  m_element.AppendNewChildren(u"div", 1);
  CElementPtr grid;
  m_element.GetLastChild(grid);
  if (grid.IsEmpty()) return;
  grid.SetStyleValue(u"display", u"-ms-grid");
  m_element = grid;
  SetGrid(FALSE);
  AddGuideCells();
  FillCells();
  FitHeight();
  Written();
}

void CTB_GridLayout::OnEndEditing() {
  if (m_element.IsEmpty()) return;
  // Without guide cells there is no guide track either: dropping "the first track" would
  // throw away one of the page's own and move every cell onto it.
  if (!HasGuideCells(m_element)) return;
  m_element.RemoveChildrenWithClass(kGuideClass);
  for (const char16_t* property : {u"-ms-grid-columns", u"-ms-grid-rows"}) {
    CString list;
    m_element.GetStyleValue(property, list);
    m_element.SetStyleValueChecked(property, DropFirstTrack(list));
  }
  ShiftCells(m_element, -1, -1);
  Written();
}

void CTB_GridLayout::OnShowWindow(BOOL show, UINT status) {
  const BOOL wasVisible = IsWindowVisible();
  CTB_Base::OnShowWindow(show, status);
  if (show && !wasVisible) {
    m_element = static_cast<IHTMLElement*>(nullptr);
    GetDesignTarget(m_element);
  } else if (!show && wasVisible) {
    m_element = static_cast<IHTMLElement*>(nullptr);
  }
}
