#include "windows/CssListView1.h"

#include <algorithm>
#include <vector>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "windows/CommentInput.h"
#include "windows/Css.h"
#include "windows/CssFind.h"
#include "windows/CssListText.h"
#include "windows/HrefDlg.h"
#include "windows/IStyleEditors.h"
#include "windows/SelectorDlg.h"
#include "windows/SpecRule.h"

IMPLEMENT_DYNCREATE(CCssListView1, CHisListView)

BEGIN_MESSAGE_MAP(CCssListView1, CHisListView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CHAR()
  ON_WM_TIMER()
  ON_NOTIFY(HDN_ITEMCLICKA, 0, OnHeaderClick)
  ON_NOTIFY(HDN_ITEMCLICKW, 0, OnHeaderClick)
  ON_NOTIFY_REFLECT(LVN_GETINFOTIPW, OnGetInfoTip)
  ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
  ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
  ON_COMMAND(command::kCssUndo, OnUndo)
  ON_COMMAND(command::kCssRedo, OnRedo)
  ON_COMMAND(command::kCssCopy, CopySelectedRows)
  ON_COMMAND(command::kCssCut, CutSelectedRows)
  ON_COMMAND(command::kCssPaste, Paste)
  ON_UPDATE_COMMAND_UI(command::kCssUndo, OnUpdateUndo)
  ON_UPDATE_COMMAND_UI(command::kCssRedo, OnUpdateRedo)
  ON_UPDATE_COMMAND_UI(command::kCssCopy, OnUpdateHasSelection)
  ON_UPDATE_COMMAND_UI(command::kCssCut, OnUpdateHasSelection)
  ON_UPDATE_COMMAND_UI(command::kCssPaste, OnUpdatePaste)
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kTitles[kCssColumns] = {u"文脈(selector text)", u"規則列(rule)", u"由来(href, import)",
                                                  u"記述順", u"各記述順", u"コメント", u"@特殊規則"};

}  // namespace

long long CCssListView1::DecimalValue(const CString& text) {
  int i = 0;
  const int n = text.GetLength();
  while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
    if (value < 1000000000000LL) value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

namespace {

int CompareUnits(const CString& a, const CString& b) {
  const std::u16string_view x(a.GetString(), static_cast<size_t>(a.GetLength()));
  const std::u16string_view y(b.GetString(), static_cast<size_t>(b.GetLength()));
  return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

CCssListView1::CCssListView1() = default;
CCssListView1::~CCssListView1() = default;

BOOL CCssListView1::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS;
  return CHisListView::PreCreateWindow(cs);
}

CCss* CCssListView1::GetCss() const { return dynamic_cast<CCss*>(GetParentFrame()); }

IPageViews* CCssListView1::PageViews() const {
  CCss* css = GetCss();
  return css ? css->Roles().views : nullptr;
}

int CCssListView1::OnCreate(LPCREATESTRUCT cs) {
  if (CHisListView::OnCreate(cs) == -1) return -1;
  Initialise();
  return 0;
}

void CCssListView1::Initialise() {
  // A control's window is taken over only after it is made, so its creation message may never
  // reach the view: the frame calls this once the pane exists, and it runs once.
  if (m_initialised || !m_hWnd) return;
  m_initialised = true;
  CListCtrl& list = GetListCtrl();
  CRect client;
  if (CFrameWnd* frame = GetParentFrame())
    frame->GetClientRect(&client);
  else
    GetClientRect(&client);
  // The at-rule, selector and rule columns share what the four narrow ones (320 pixels), the
  // scroll bar and the edges leave of the window's width, so that all seven show at once.
  const int third = std::max(60, (client.Width() - 360) / 3);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT |
                        LVS_EX_INFOTIP | LVS_EX_LABELTIP);
  const int widths[kCssColumns] = {third, third, third, 60, 60, 100, 100};
  for (int c = 0; c < kCssColumns; ++c) list.InsertColumn(c, kTitles[c], LVCFMT_LEFT, widths[c]);
  if (CHeaderCtrl* header = list.GetHeaderCtrl()) header->ModifyStyle(0, HDS_BUTTONS);
  if (HWND tips = list.GetToolTips()) {
    // The tip of a long rule stays until the pointer leaves the row.
    ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 32767);
    ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
    ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_RESHOW, 0);
  }
  RegisterDropTarget();
  m_hrefDlg = std::make_unique<CHrefDlg>();
  m_hrefDlg->Create(186, this);
  m_hrefDlg->SetOwnerList(this);
  m_commentDlg = std::make_unique<CCommentInput>();
  m_commentDlg->Create(187, this);
  m_commentDlg->SetList(this);
  m_atRuleDlg = std::make_unique<CSpecRule>(nullptr, PageViews());
  m_atRuleDlg->Create(CSpecRule::kTemplateId, this);
  m_atRuleDlg->SetListView(this);
  m_findDlg = std::make_unique<CCssFind>();
  m_findDlg->SetOwnerList(this);
  m_findDlg->Create(189, this);
}

void CCssListView1::OnDestroy() {
  RevokeDropTarget();
  for (CDialog* dialog : {static_cast<CDialog*>(m_hrefDlg.get()), static_cast<CDialog*>(m_commentDlg.get()),
                          static_cast<CDialog*>(m_atRuleDlg.get()), static_cast<CDialog*>(m_findDlg.get())})
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
  CHisListView::OnDestroy();
}

// ---- selection and rows -----------------------------------------------------------------------

void CCssListView1::GetSelectedRows(CArray<int>& rows) const {
  CListCtrl& list = GetListCtrl();
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    rows.Add(row);
}

int CCssListView1::GetFirstSelectedRow() const { return GetListCtrl().GetNextItem(-1, LVNI_SELECTED); }

int CCssListView1::GetNextSelectedRow(int row) const { return GetListCtrl().GetNextItem(row, LVNI_SELECTED); }

void CCssListView1::SetAtRuleText(int row, const CString& text) { GetListCtrl().SetItemText(row, kColAt, text); }

void CCssListView1::DeleteSelectedRows() {
  CArray<int> rows;
  GetSelectedRows(rows);
  for (INT_PTR i = rows.GetSize() - 1; i >= 0; --i) GetListCtrl().DeleteItem(rows[i]);
}

void CCssListView1::CollectHrefs(CStrArray& hrefs) {
  CListCtrl& list = GetListCtrl();
  for (int row = 0; row < list.GetItemCount(); ++row) hrefs.AddUnique(list.GetItemText(row, kColHref));
}

// ---- sorting ------------------------------------------------------------------------------------

int CCssListView1::CompareCells(int column, const CString& a, const CString& b) {
  if (column == kColNum || column == kColEachNum) {
    const long long x = DecimalValue(a), y = DecimalValue(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (column != kColSel) return CompareUnits(a, b);
  // Word by word at single blanks: "div p" before "div.x", as "div" is shorter than "div.x".
  CStrArray x(a.GetString(), u' '), y(b.GetString(), u' ');
  for (INT_PTR i = 0;; ++i) {
    const bool endX = i >= x.GetSize(), endY = i >= y.GetSize();
    if (endX || endY) return endX && endY ? 0 : (endX ? -1 : 1);
    if (const int c = CompareUnits(x[i], y[i])) return c;
  }
}

void CCssListView1::OnHeaderClick(NMHDR* header, LRESULT* result) {
  SortByColumn(reinterpret_cast<const NMHEADERW*>(header)->iItem);
  *result = 0;
}

void CCssListView1::SortByColumn(int column) {
  if (column < 0 || column >= kCssColumns) return;
  // Sorting moves every row: recorded row indices would no longer name the rows they did.
  ClearHistory();
  m_sortColumn = column;
  CListCtrl& list = GetListCtrl();
  struct Entry {
    CssRow cells;
    UINT state;
  };
  std::vector<Entry> rows;
  for (int r = 0; r < list.GetItemCount(); ++r)
    rows.push_back({CCssListText::ReadRow(list, r), list.GetItemState(r, LVIS_SELECTED | LVIS_FOCUSED)});
  const int direction = m_sortDirection;
  std::stable_sort(rows.begin(), rows.end(), [&](const Entry& a, const Entry& b) {
    return CompareCells(column, a.cells[column], b.cells[column]) * direction < 0;
  });
  const int wasSuspended = m_suspended;
  m_suspended = 1;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < kCssColumns; ++c) list.SetItemText(r, c, rows[r].cells[c]);
    list.SetItemState(r, rows[r].state, LVIS_SELECTED | LVIS_FOCUSED);
  }
  m_suspended = wasSuspended;
  m_sortDirection = -m_sortDirection;
}

// ---- the row tip ----------------------------------------------------------------------------------

CString CCssListView1::BuildTip(const CString cells[7]) {
  CString tip = cells[kColSel];
  tip += u"\r\n{\r\n";
  // One declaration a line, each keeping its ";".
  const CString& rule = cells[kColRule];
  int from = 0;
  bool anyPiece = false;
  for (int i = 0; i < rule.GetLength(); ++i)
    if (rule[i] == u';') {
      if (anyPiece) tip += u"\r\n";
      tip += rule.Mid(from, i - from + 1);
      from = i + 1;
      anyPiece = true;
    }
  if (anyPiece) tip += u"\r\n";
  tip += rule.Mid(from);
  tip += u"\r\n}\r\n";
  const CString separator = u"\r\n-------------\r\n";
  tip += separator + cells[kColHref];
  tip += separator + cells[kColNum] + u"     ";
  tip += separator + cells[kColEachNum];
  tip += separator + cells[kColComment];
  tip += separator + cells[kColAt];
  return tip;
}

void CCssListView1::OnGetInfoTip(NMHDR* header, LRESULT* result) {
  auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(header);
  *result = 0;
  if (!tip->pszText || tip->cchTextMax <= 0) return;
  tip->pszText[0] = 0;
  if (tip->iItem < 0 || tip->iItem >= GetListCtrl().GetItemCount()) return;
  const CssRow row = CCssListText::ReadRow(GetListCtrl(), tip->iItem);
  const CString text = CCssListText::TipLines(BuildTip(row.data()));
  const int n = std::min(text.GetLength(), tip->cchTextMax - 1);
  std::copy_n(text.GetString(), n, tip->pszText);
  tip->pszText[n] = 0;
}

// ---- editing a cell -------------------------------------------------------------------------------

CString CCssListView1::RuleToEditorText(const CString& rule) {
  // One declaration a line without its semicolon. A rule read from a sheet holds the sheet's
  // layout (a declaration a line, indented, blank lines); the editor gets the same lines as for
  // a rule written on one line, and a declaration written over several lines becomes one,
  // since each line the editor gives back ends a declaration.
  CString text;
  int start = 0;
  const int n = rule.GetLength();
  for (int i = 0; i <= n; ++i) {
    if (i < n && rule[i] != u';') continue;
    // Blanks that hold a line break become one blank; others stay as written.
    CString declaration;
    for (int j = start; j < i;) {
      int k = j;
      bool lineBreak = false;
      while (k < i && (rule[k] == u' ' || rule[k] == u'\t' || rule[k] == u'\r' || rule[k] == u'\n')) {
        lineBreak = lineBreak || rule[k] == u'\r' || rule[k] == u'\n';
        ++k;
      }
      if (k == j) {
        declaration += rule[j++];
        continue;
      }
      if (j > start && k < i) declaration += lineBreak ? CString(u" ") : rule.Mid(j, k - j);
      j = k;
    }
    if (!declaration.IsEmpty()) {
      if (!text.IsEmpty()) text += u"\r\n";
      text += declaration;
    }
    start = i + 1;
  }
  return text;
}

CString CCssListView1::EditorTextToRule(const CString& text) {
  CString joined = text;
  joined.Remove(u'\r');
  joined.Replace(u"\n", u";");
  CHtmlStr rule(joined);
  rule.StripControlChars();
  rule.RemoveEmptyDeclarations();
  return rule.GetText();
}

void CCssListView1::OnDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  LVHITTESTINFO hit{};
  hit.pt = click->ptAction;
  GetListCtrl().SubItemHitTest(&hit);
  EditCell(click->iItem, hit.iSubItem);
}

void CCssListView1::EditCell(int row, int column) {
  CListCtrl& list = GetListCtrl();
  // Below the last row there is no cell to edit.
  if (row < 0 || row >= list.GetItemCount()) return;
  CHisGroup group(*this);
  switch (column) {
    case kColRule: {
      IStyleEditors* editors = g_styleEditors.Get();
      if (!editors) return;
      CString result;
      if (editors->EditStyleText(this, GetCss() ? GetCss()->Roles().bars : nullptr, RuleToEditorText(list.GetItemText(row, kColRule)), result) == IDOK)
        list.SetItemText(row, kColRule, EditorTextToRule(result));
      break;
    }
    case kColHref:
      if (m_hrefDlg) m_hrefDlg->Show();
      break;
    case kColComment:
      if (m_commentDlg) m_commentDlg->SetInitialText(list.GetItemText(row, kColComment));
      break;
    case kColAt:
      // Modeless: it writes into the selected rows itself when the user confirms it.
      if (m_atRuleDlg && m_atRuleDlg->m_hWnd) {
        m_atRuleDlg->m_strText = list.GetItemText(row, kColAt);
        m_atRuleDlg->ShowWithText();
      }
      break;
    default: {
      // The selector and both order cells: the order of a rule is no text to edit, and the
      // selector is what a person looking at that row most likely means to change.
      CSelectorDlg dialog(this, PageViews());
      dialog.m_strSelector = list.GetItemText(row, kColSel);
      if (dialog.DoModal() != IDOK) break;
      CString selector = dialog.m_strResult;
      selector.Trim();
      // A rule without a selector is dropped by every reader of the sheet, and its
      // declarations with it: the row keeps the selector it had.
      if (selector.IsEmpty()) {
        AfxMessageBox(u"セレクタが空です。空のセレクタの規則は読み込まれないため、元のセレクタのままにします。",
                      MB_ICONEXCLAMATION);
        break;
      }
      // The cell keeps the blanks around its selector, which are the sheet's layout.
      const CString cell = list.GetItemText(row, kColSel);
      CString was = cell;
      if (was.Trim() != selector) list.SetItemText(row, kColSel, CCssListText::InBlanksOf(cell, selector));
      break;
    }
  }
}

// ---- commands ---------------------------------------------------------------------------------------

void CCssListView1::OnUpdateUndo(CCmdUI* cmdUI) { cmdUI->Enable(CanUndo()); }
void CCssListView1::OnUpdateRedo(CCmdUI* cmdUI) { cmdUI->Enable(CanRedo()); }
void CCssListView1::OnUpdateHasSelection(CCmdUI* cmdUI) { cmdUI->Enable(GetListCtrl().GetSelectedCount() > 0); }
void CCssListView1::OnUpdatePaste(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CCssListView1::OnChar(UINT ch, UINT, UINT) {
  switch (ch) {
    case 3: CopySelectedRows(); return;
    case 24: CutSelectedRows(); return;
    case 22: Paste(); return;
    default: Default();
  }
}
