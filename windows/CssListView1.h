#pragma once
// CCssListView1: the view of both panes of the CSS window. Each row is one rule or at-rule
// statement in seven columns (selector, rule, href, description order, order within its sheet,
// comment, at-rule). The view sorts by a clicked column, shows a row as text in its tip, edits
// a cell through the dialog that suits it, undoes and redoes every change (CHisListView), and
// moves rows through the clipboard and by drag and drop (CssListView1_Clipboard.cpp).
//
// Threads: UI thread only.
#include <memory>

#include "platform/com/DragDrop.h"
#include "windows/HisListView.h"
#include "windows/IAtRuleRows.h"

class CCss;
class IPageViews;
class CCssFind;
class CCommentInput;
class CDataObjReader;
class CHrefDlg;
class CSpecRule;
class CStrArray;
class CCmdUI;
class CCssListDropTarget;

class CCssListView1 : public CHisListView, public IAtRuleRows {
  DECLARE_DYNCREATE(CCssListView1)

 public:
  CCssListView1();
  ~CCssListView1() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The columns, styles, drop target and dialogs of a new list; once.
  void Initialise();

  // ---- operations the frame uses ----
  // The selected rows, deleted from the last to the first.
  void DeleteSelectedRows();
  // Every row's href cell, top to bottom, each text once.
  void CollectHrefs(CStrArray& hrefs);
  // The selected rows, top to bottom.
  void GetSelectedRows(CArray<int>& rows) const;
  int GetFirstSelectedRow() const;
  CHrefDlg* GetHrefDlg() const { return m_hrefDlg.get(); }
  CCommentInput* GetCommentDlg() const { return m_commentDlg.get(); }
  CCssFind* GetFindDlg() const { return m_findDlg.get(); }
  CSpecRule* GetAtRuleDlg() const { return m_atRuleDlg.get(); }
  // The CSS window this view is a pane of; null for a view elsewhere.
  CCss* GetCss() const;
  // The views of the page the CSS window edits; null outside one.
  IPageViews* PageViews() const;

  // ---- sorting ----
  // Sorts every row by the column; the direction turns after every sort, whatever the column.
  void SortByColumn(int column);
  // <0, 0, >0 as a sorts before, with, after b in the column's ascending order.
  static int CompareCells(int column, const CString& a, const CString& b);
  // The decimal reading of the order columns: leading blanks and a sign, then digits up to the
  // first other character; no digits read as 0.
  static long long DecimalValue(const CString& text);

  // ---- the row tip and cell editing ----
  static CString BuildTip(const CString cells[7]);
  // The editor of the clicked column for the row, as a double click runs it.
  void EditCell(int row, int column);
  static CString RuleToEditorText(const CString& rule);
  static CString EditorTextToRule(const CString& text);

  // ---- what the at-rule dialog writes through ----
  int GetNextSelectedRow(int row) const override;
  void SetAtRuleText(int row, const CString& text) override;
  void MarkGroupEnd() override { CHisListView::MarkGroupEnd(); }

  // ---- clipboard and drag and drop (CssListView1_Clipboard.cpp) ----
  void CopySelectedRows();
  void CutSelectedRows();
  void Paste();
  // Inserts what the reader's data offers at the row, in the order of preference: the row
  // text, Unicode CSS text, ANSI CSS text, then (drops only) style sheet files. Answers the
  // number of rows inserted.
  int InsertFromData(CDataObjReader& reader, int row, BOOL files);
  int InsertXmlRows(LPCWSTR xml, int row);
  int InsertCssText(LPCWSTR css, int row);
  int InsertDroppedFiles(const CStrArray& paths, int row);
  // The drop effect a drag over this list gets for the data and the keys held.
  DWORD DropEffectFor(CDataObjReader& reader, DWORD keyState);
  // Runs the drag of the selected rows; answers the effect the drop took.
  DWORD DragSelectedRows();
  // A drag at a screen point within a row's height of the rows' top or bottom edge scrolls the
  // list a row that way, at once and then on a timer while the drag stays there; answers
  // whether it scrolled.
  BOOL ScrollForDragAt(POINT screen);
  void StopDragScroll();

  int m_sortColumn = 0;
  int m_sortDirection = 1;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnHeaderClick(NMHDR* header, LRESULT* result);
  void OnGetInfoTip(NMHDR* header, LRESULT* result);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnBeginDrag(NMHDR* header, LRESULT* result);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnTimer(UINT_PTR id);
  void OnUndo() { Undo(); }
  void OnRedo() { Redo(); }
  void OnUpdateUndo(CCmdUI* cmdUI);
  void OnUpdateRedo(CCmdUI* cmdUI);
  void OnUpdateHasSelection(CCmdUI* cmdUI);
  void OnUpdatePaste(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CCssListDropTarget;
  void RegisterDropTarget();
  void RevokeDropTarget();
  // The row under a screen point, given the drop highlight (taken from every other row).
  int HighlightDropRow(POINT screen);
  void ClearDropHighlight();
  std::unique_ptr<CHrefDlg> m_hrefDlg;
  std::unique_ptr<CCommentInput> m_commentDlg;
  std::unique_ptr<CCssFind> m_findDlg;
  std::unique_ptr<CSpecRule> m_atRuleDlg;
  CCssListDropTarget* m_dropTarget = nullptr;
  POINT m_dragScrollAt{0, 0};  // where the drag that scrolls the list last was, on the screen
  bool m_initialised = false;
};
