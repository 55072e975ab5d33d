#include "panels/EditTableLive.h"

#include <algorithm>

#include "foundation/IMainFrameHost.h"
#include "design/DesignView.h"
#include "panels/TL_CellSpDn.h"
#include "panels/TL_CellSpUp.h"
#include "panels/TL_CellStyle.h"
#include "panels/TL_Cut.h"
#include "panels/TL_EnlargeTable.h"
#include "panels/TL_Paste.h"
#include "panels/TableBarAssists.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/Window.h"
#include "tables/Grid.h"
#include "tables/TableBA.h"

IMPLEMENT_DYNAMIC(CEditTableLive, CButtonsWnd)

namespace {

constexpr const char16_t* kTips[] = {
    u"101,セルの切り取り", u"102,セルのコピー",     u"103,セルの貼付け",       u"104,元に戻す",
    u"105,もう一度行う",   u"106,欄の挿入",         u"107,行の挿入",           u"108,セルの内容の消去",
    u"109,左右のセルの結合", u"110,上下のセルの結合", u"111,セルのスタイルの消去", u"112,表全体のスタイルの消去",
    u"113,欄の除去",       u"114,行の除去",         u"115,表の拡張",           u"116,セルのスタイル",
    u"117,セル結合の解除", u"118,境界線の間隔↓",   u"119,境界線の間隔↑",     u"120,セルのサイズ属性の消去",
    u""};

// A size or width chosen from the panel's lists is a bare number; CSS takes a length only with
// its unit, the one the panel shows beside the list.
CString WithUnit(const CString& value, const char16_t* unit) {
  if (value.IsEmpty()) return value;
  for (int i = 0; i < value.GetLength(); ++i)
    if (value[i] < u'0' || value[i] > u'9') return value;
  return value + unit;
}

std::unique_ptr<ITableBar> MakeTableBar(IMainFrameHost* frame) {
  auto bar = std::make_unique<CEditTableLive>(frame);
  if (!bar->CreateBar(AfxGetMainWnd())) return nullptr;
  return bar;
}

}  // namespace

void RegisterTableBar() {
  if (!g_tableBarMaker.Get()) g_tableBarMaker.Set(&MakeTableBar);
}

CEditTableLive::CEditTableLive(IMainFrameHost* frame) : CButtonsWnd(IDD, nullptr), m_frame(frame) {}

// The frame and its view may be gone already: the view's behaviour set detaches itself.
CEditTableLive::~CEditTableLive() {
  if (m_hWnd) DestroyWindow();
}

BOOL CEditTableLive::CreateBar(CWnd* owner) {
  if (!Create(IDD, owner)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CEditTableLive::OnInitDialog() {
  CButtonsWnd::OnInitDialog();
  CreateAssistList();
  InitLayoutRect();
  CreateButtons(kBitmap, kButtonCount, kButtonSize, kButtonSize, 0, 0, 0, 0, kFirstId, nullptr);
  LoadTips();
  CreateAssists();
  CreateTips();
  // The window takes the size of its row of buttons before it is first seen.
  FitToButtons();
  m_fitPending = 0;
  return FALSE;
}

void CEditTableLive::LoadTips() { m_tips.LoadFromTable(kTips); }

void CEditTableLive::CreateAssistList() {
  if (!m_assists) m_assists = new CTableBarAssists(this, m_roles);
}

CTableBA* CEditTableLive::GetTableBA() const {
  CDesignView* view = m_frame ? m_frame->GetDesignView() : nullptr;
  return view ? dynamic_cast<CTableBA*>(view->GetTableBehaviors()) : nullptr;
}

template <class Panel>
Panel* CEditTableLive::Assist(int commandId) const {
  return m_assists ? dynamic_cast<Panel*>(m_assists->FindPanel(commandId)) : nullptr;
}

// ---- showing ----

void CEditTableLive::ShowBar() {
  if (m_shown) return;
  m_shown = 1;
  if (CTableBA* set = GetTableBA()) set->AttachAll();
  if (!m_hWnd) return;
  PlaceFirstTime();
  m_barShown = 1;
  EnableWindow(TRUE);
  // Without taking the activation: the keys stay with the page, whose cells they select.
  ShowWindow(SW_SHOWNA);
}

void CEditTableLive::HideBar() {
  if (!m_shown) return;
  m_shown = 0;
  if (CTableBA* set = GetTableBA()) set->DetachAll();
  if (!m_hWnd) return;
  HideAssists();
  CButtonsWnd::HideBar();
}

void CEditTableLive::OnCancel() { HideBar(); }

void CEditTableLive::PlaceFirstTime() {
  if (m_placed) return;
  m_placed = 1;
  CDesignView* view = m_frame ? m_frame->GetDesignView() : nullptr;
  if (!view || !view->GetSafeHwnd()) return;
  RECT area{}, bar{};
  view->GetWindowRect(&area);
  GetWindowRect(&bar);
  // At the view's top right corner, where it covers the least of a page's text and tables.
  const LONG width = bar.right - bar.left, height = bar.bottom - bar.top;
  const LONG x = std::max(area.left, area.right - width - 24), y = area.top + 8;
  MoveWindow(x, y, width, height, FALSE);
}

// ---- commands ----

BOOL CEditTableLive::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id > kFirstId && id <= kFirstId + kButtonCount) RunCommand(id);
  return CButtonsWnd::OnCommand(wParam, lParam);
}

void CEditTableLive::OnCommand(UINT id) {
  if (id > kFirstId && id <= kFirstId + kButtonCount) RunCommand(id);
}

void CEditTableLive::RunCommand(UINT id) {
  CTableBA* set = GetTableBA();
  if (!set) return;
  if (id == 102) {
    set->CopyCells();
    return;
  }
  // A spacing step of 0 (a panel that holds no number) changes nothing, not even the border
  // model: the page and its mark stay as they were.
  if ((id == 118 || id == 119) && SpacingStep(id) == 0) return;
  // The table the command will work on, found without a word: without one the command tells
  // the user and nothing changed, so the page is not marked modified either.
  int index = set->FindTargetTableQuiet();
  if ((id == 104 || id == 105) && index < 0 && set->m_lastTarget >= 0 && set->m_lastTarget < set->GetSize())
    index = set->m_lastTarget;
  const bool snapshot = id != 104 && id != 105 && id != 120;
  if (snapshot) set->RecordSnapshot();
  CComPtr<IHTMLElement> target;
  set->GetTargetTableElement(&target);
  if (!target && index >= 0) target = set->ElementAt(index).m_table.m_element;
  if (id == 120) set->RecordSnapshot();
  switch (id) {
    case 101: {
      const CTL_Cut* panel = Assist<CTL_Cut>(101);
      set->CutCells(panel ? panel->GetShiftMode() : 1);
      break;
    }
    case 103: {
      const CTL_Paste* panel = Assist<CTL_Paste>(103);
      set->PasteCells(panel ? panel->GetPasteMode() : 1);
      break;
    }
    case 104: set->Undo(); break;
    case 105: set->Redo(); break;
    case 106: {
      CWaitCursor wait;
      set->InsertColumn();
      break;
    }
    case 107: {
      CWaitCursor wait;
      set->InsertRow();
      break;
    }
    case 108: set->ClearCellContents(2); break;
    case 109: set->MergeCellsHorizontally(); break;
    case 110: set->MergeCellsVertically(); break;
    case 111: set->ClearCellStyle(); break;
    case 112: set->ClearTableStyle(); break;
    case 113: set->DeleteColumn(); break;
    case 114: set->DeleteRow(); break;
    case 115: {
      const CTL_EnlargeTable* panel = Assist<CTL_EnlargeTable>(115);
      set->EnlargeTable(panel ? panel->GetRowCount() : 1, panel ? panel->GetColumnCount() : 1);
      break;
    }
    case 116: {
      CWaitCursor wait;
      RunCellStyle(*set, Assist<CTL_CellStyle>(116));
      break;
    }
    case 117: set->UnmergeCells(); break;
    case 118: set->DecreaseCellSpacing(SpacingStep(id)); break;
    case 119: set->IncreaseCellSpacing(SpacingStep(id)); break;
    case 120: set->ClearCellSizeAttributes(); break;
    default: break;
  }
  if (index >= 0) NotifyChanged(target);
}

int CEditTableLive::SpacingStep(UINT id) const {
  if (id == 118) {
    const CTL_CellSpDn* panel = Assist<CTL_CellSpDn>(118);
    return panel ? panel->GetStep() : -1;
  }
  const CTL_CellSpUp* panel = Assist<CTL_CellSpUp>(119);
  return panel ? panel->GetStep() : 1;
}

void CEditTableLive::RunCellStyle(CTableBA& set, CTL_CellStyle* panel) {
  // One look for the target: without one the user hears of it once, not once per step.
  CGrid grid;
  if (!set.BuildTargetGrid(grid) || !panel) return;
  CString color, size, font, horizontal, vertical, background;
  panel->GetTextColor(color);
  panel->GetFontSize(size);
  panel->GetFontName(font);
  panel->GetHorizontalAlign(horizontal);
  panel->GetVerticalAlign(vertical);
  panel->GetBackgroundColor(background);
  CString style[7], colour[7], width[7];
  for (int entry = 1; entry <= 6; ++entry) {
    panel->GetBorderSpec(entry, style[entry], colour[entry], width[entry]);
    width[entry] = WithUnit(width[entry], u"px");
  }
  set.SetCellTextStyle(color, WithUnit(size, u"pt"), font, horizontal, vertical, background);
  set.SetCellBorderLeft(width[1], colour[1], style[1], grid);
  set.SetCellBorderTop(width[2], colour[2], style[2], grid);
  set.SetCellBorderRight(width[3], colour[3], style[3], grid);
  set.SetCellBorderBottom(width[4], colour[4], style[4], grid);
  set.SetCellBordersTopBottom(width[5], colour[5], style[5], grid);
  set.SetCellBordersLeftRight(width[6], colour[6], style[6], grid);
}

void CEditTableLive::NotifyChanged(IHTMLElement* table) {
  if (m_frame) m_frame->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, table, u"スタイル"});
}
