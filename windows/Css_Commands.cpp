// The CSS window's commands on its lists: related-rule selection, gathering and clearing rows,
// the link chooser, comments, find, new rows, rows from inline styles and from a CSS file, and
// the class rename.
#include "foundation/HtmlFile.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "css/SelAndStr.h"
#include "design/DesignView.h"
#include "design/Paste.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/WinApp.h"
#include "resources/CommandIds.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/MessageBox.h"
#include "text/HtmlStr.h"
#include "text/IntArray.h"
#include "windows/ClassNameChangeDlg.h"
#include "windows/Css.h"
#include "windows/CssFind.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/HrefDlg.h"

// ---- related-rule selection ------------------------------------------------------------------------

void CCss::RotateReflectButton() {
  // The first button shows the command that turns the state over: 32877 while off, 32888 on.
  const int index = m_toolBar.CommandToIndex(m_reflect ? command::kCssReflectOn : command::kCssReflectOff);
  // The lookup uses the command the button carried before the state changed. If the button already
  // shows the command for the present state, as after a second call with m_reflect unchanged,
  // nothing is found and it stays as it is.
  if (index < 0) return;
  m_toolBar.SetButtonInfo(index, m_reflect ? command::kCssReflectOff : command::kCssReflectOn, BTNS_BUTTON,
                          m_reflect ? 17 : 0);
}

void CCss::OnReflectOn() {
  m_reflect = 1;
  // Called after m_reflect is set, because the method reads the new state to choose both the
  // command it looks up and the one it puts in.
  RotateReflectButton();
}

void CCss::OnReflectOff() {
  m_reflect = 0;
  RotateReflectButton();
}

// ---- gathering and clearing --------------------------------------------------------------------------

void CCss::OnGather() {
  CCssListView1* upper = GetUpperList();
  CCssListView1* lower = GetLowerList();
  if (!upper || !lower) return;
  // The group is on the lower list, the one that changes; the upper is just read. It lives to the
  // end of the method and so spans the whole loop of copies.
  CHisGroup group(*lower);
  CArray<int> rows;
  upper->GetSelectedRows(rows);
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) CopyRowToList(upper->GetListCtrl(), rows[i], *lower);
}

void CCss::OnClearSelected() {
  if (CCssListView1* lower = GetLowerList()) {
    CHisGroup group(*lower);
    lower->DeleteSelectedRows();
  }
}

void CCss::OnClearAll() {
  if (CCssListView1* lower = GetLowerList()) {
    CHisGroup group(*lower);
    lower->GetListCtrl().DeleteAllItems();
  }
}

void CCss::OnShowHref() {
  CCssListView1* upper = GetUpperList();
  if (!upper || !upper->GetHrefDlg()) return;
  CHisGroup group(*upper);
  upper->GetHrefDlg()->Show();
}

void CCss::OnFind() {
  int index = -1;
  if (CCssListView1* list = GetActiveListSelection(index))
    if (list->GetFindDlg()) list->GetFindDlg()->Show();
}

void CCss::OnInsertRow() {
  CCssListView1* upper = GetUpperList();
  if (!upper) return;
  CHisGroup group(*upper);
  CListCtrl& list = upper->GetListCtrl();
  // With five rows and row 2 selected, the new row becomes row 2 and the old one moves to 3. With
  // no selection the index is 5, which appends it.
  const int first = upper->GetFirstSelectedRow();
  list.InsertItem(first >= 0 ? first : list.GetItemCount(), u"＃＃ 新しいアイテム ここを編集 ＃＃");
}

// ---- comments -----------------------------------------------------------------------------------------

void CCss::OnLoadComments() { LoadComments(); }

// Has to run before ApplyComments, which appends to the cell: without it, loading twice would show
// each comment twice.
void CCss::ClearCommentColumn() {
  if (CCssListView1* upper = GetUpperList()) {
    CListCtrl& list = upper->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemText(row, kColComment, u"");
  }
}

// The two arrays run in parallel: the text at i belongs to the rule number at i. Entries past the
// end of the shorter array are left out.
void CCss::BuildCommentRecords(const CStrArray& texts, const CIntArray& numbers, com_array& records) {
  for (INT_PTR i = 0; i < texts.GetSize() && i < numbers.GetSize(); ++i) records.Add(comment{texts[i], numbers[i]});
}

// The href must come in trimmed, as LoadComments passes it, because the row's href is trimmed and
// then compared exactly. An empty href picks the rows with a blank href cell, which take the
// comments of the page's internal styles.
void CCss::ApplyComments(const CString& href, const com_array& records) {
  CCssListView1* upper = GetUpperList();
  if (!upper) return;
  CListCtrl& list = upper->GetListCtrl();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    CString rowHref = list.GetItemText(row, kColHref);
    rowHref.Trim();
    if (rowHref != href) continue;
    const int number = static_cast<int>(CCssListView1::DecimalValue(list.GetItemText(row, kColEachNum)));
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
      if (records[i].number == number) list.SetItemText(row, kColComment, list.GetItemText(row, kColComment) + records[i].text);
  }
}

void CCss::LoadComments() {
  CCssListView1* upper = GetUpperList();
  if (!upper) return;
  CHisGroup group(*upper);
  ClearCommentColumn();
  CStrArray hrefs;
  upper->CollectHrefs(hrefs);
  bool internalDone = false;
  CStrArray done;
  for (INT_PTR i = 0; i < hrefs.GetSize(); ++i) {
    CString href = hrefs[i];
    href.Trim();
    // Two hrefs that differ only by outer blanks name one sheet: its comments come once.
    if (done.Find(href) >= 0) continue;
    // Noted before the read, so a sheet that cannot be read is not tried again for a later href
    // that trims to the same text.
    done.Add(href);
    CString text;
    if (!href.IsEmpty()) {
      CHtmlFile file(m_roles.views);
      // The resolved address serves for reading alone; ApplyComments gets the href as the rows
      // hold it. When the read fails, the sheet's rows keep the comment cells emptied above.
      if (!file.ReadTextFromHref(text, ResolveSheetHref(href), this)) continue;
    } else if (!internalDone) {
      internalDone = true;
      GetInternalStyleText(text);
    } else {
      continue;
    }
    CStrArray texts;
    CIntArray numbers;
    CHtmlStr(text).ListCssRulesAndComments(texts, numbers);
    com_array records;
    BuildCommentRecords(texts, numbers, records);
    ApplyComments(href, records);
  }
}

// ---- rows from inline styles and from a CSS file ------------------------------------------------------

void CCss::InsertStyleRows(const CStrArray& styles) {
  int first = -1;
  CCssListView1* list = GetActiveListSelection(first);
  if (!list || styles.IsEmpty()) return;
  CHisGroup group(*list);
  CListCtrl& rows = list->GetListCtrl();
  // Insertion starts at the first selected row, or at the end when none is selected.
  int at = first >= 0 ? first : rows.GetItemCount();
  for (INT_PTR i = 0; i < styles.GetSize(); ++i) {
    const int row = rows.InsertItem(at, u"");
    if (row < 0) continue;
    rows.SetItemText(row, kColRule, styles[i]);
    // Moving on past the new row keeps the styles in their order: three styles put in at row 2
    // become rows 2, 3 and 4, and the old row 2 becomes 5. With a fixed index they would come out
    // reversed. A failed insertion leaves the index where it was.
    at = row + 1;
  }
}

void CCss::OnInlineCopy() {
  CComPtr<IHTMLDocument2> document;
  IPageViews* frame = m_roles.views;
  if (!frame || !GetDocument(&document)) return;
  CDocHelper helper;
  CComPtr<IHTMLDocument2> held = document;
  // The second pointer gives the helper a reference of its own, so that document can still release
  // the one it holds when the method ends.
  helper.Attach(held.Detach());
  CMarkupPtr start, end;
  if (start.CreateForViewDirect(frame->GetDesignView()) != 0 || end.CreateForViewDirect(frame->GetDesignView()) != 0)
    return;
  helper.GetDesignSelectionPointers(start, end);
  CStrArray styles;
  BOOL same = FALSE;
  start->IsEqualTo(end, &same);
  // Equal pointers mean a caret without a selected range: the style comes from the element the
  // caret stands in. Otherwise the styles between the two pointers are collected. If the
  // comparison fails, same stays FALSE and the range path is taken.
  if (same) {
    CComPtr<IHTMLElement> scope;
    start->CurrentScope(&scope);
    if (!scope) return;
    CElementPtr element(scope);
    CString text;
    element.GetStyleText(text);
    // Trim changes the string it is called on, so the blank test works on a copy and the row gets
    // the style text with its own blanks.
    CString trimmed = text;
    if (trimmed.Trim().IsEmpty()) return;
    styles.Add(text);
  } else {
    CPaste paste;
    paste.CopyInlineStylesBetween(start, end, styles);
  }
  InsertStyleRows(styles);
}

BOOL CCss::InsertCssFile(const CString& path) {
  int first = -1;
  CCssListView1* list = GetActiveListSelection(first);
  if (!list || path.IsEmpty()) return FALSE;
  CHtmlStr fileUrl(path);
  fileUrl.PathToFileUrl();
  CString text;
  CHtmlFile file(m_roles.views);
  // The file is read before the group is opened and a row is added, so a failed read leaves the
  // list untouched.
  if (!file.ReadTextFromHref(text, fileUrl.GetText(), this)) return FALSE;
  CStrArray strings;
  CHtmlStr(text).ListCssStatements(strings);
  CString href = fileUrl.GetText();
  const CString page = PageUrl();
  CString relative;
  // The rows name the sheet relative to the page where such a reference can be made; with no page
  // URL, or when making it fails, they keep the full file URL.
  if (!page.IsEmpty() && CHtmlStr().MakeRelativeFileReference(page, fileUrl.GetText(), relative)) href = relative;
  CHisGroup group(*list);
  int counter = first >= 0 ? first : list->GetListCtrl().GetItemCount();
  AddRuleRows(strings, href, counter, list);
  return TRUE;
}

void CCss::OnOpenCssFile() {
  CString path;
  CComPtr<IHTMLDocument2> document;
  if (GetDocument(&document)) {
    CComBSTR url;
    document->get_URL(&url);
    CHtmlStr start(url.m_str ? CString(url.m_str) : CString());
    start.FileUrlToPath();
    // The dialog starts from the page's own path, and the same variable then receives the chosen
    // file. Without a document it starts empty.
    path = start.GetText();
  }
  CHtmlFile file;
  // A cancelled dialog ends the command: there is no file to read.
  if (!file.ExistingCssFileDialog(path, u"挿入する外部ＣＳＳファイルを指定します") || path.IsEmpty()) return;
  InsertCssFile(path);
}

// ---- the class rename --------------------------------------------------------------------------------

void CCss::OnRenameClass() {
  CClassNameChangeDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  RenameClass(dialog.m_oldName, dialog.m_newName);
}

void CCss::RenameClass(LPCWSTR oldName, LPCWSTR newName) {
  RenameClassInList(oldName, newName);
  // The run returned holds the page elements watched before their classes were renamed; the commit
  // below works from it.
  const CElementEditRun run = RenameClassInPage(oldName, newName);
  // Only the class attributes that changed reach the source, as one undo step.
  if (m_roles.pageEdits)
    run.Commit([this](const CEditCommit& edit) { m_roles.pageEdits->CommitEdit(edit); }, u"クラス名の変更");
}

void CCss::RenameClassInList(LPCWSTR oldName, LPCWSTR newName) {
  CCssListView1* upper = GetUpperList();
  if (!upper || !oldName || !*oldName) return;
  CHisGroup group(*upper);
  CListCtrl& list = upper->GetListCtrl();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    // Keyframe selectors and the empty selectors of at-rules name no class.
    if (CCssListText::KindOf(list.GetItemText(row, kColAt)) == CCssListText::kKeyframesRow) continue;
    const CString text = list.GetItemText(row, kColSel);
    CSelAndStr before, after;
    before.SetText(text);
    before.RegenerateText();
    after.SetText(text);
    // Only this copy is renamed, but both are regenerated. Regenerating may respace a selector, so
    // comparing the result with the cell's text could take a mere change of spacing for a rename;
    // comparing the two regenerated texts shows the rename alone.
    after.m_sel.RenameClass(oldName, newName);
    after.RegenerateText();
    // Only selectors that named the class change, and they keep the blanks and line breaks
    // around them; the others keep the text they were written in.
    if (after.m_str == before.m_str) continue;
    CString renamed = after.m_str;
    list.SetItemText(row, kColSel, CCssListText::InBlanksOf(text, renamed.Trim()));
  }
  // Runs once after the loop, when the selector cells have their final text.
  ReparseRuleSelectors();
}

CElementEditRun CCss::RenameClassInPage(LPCWSTR oldName, LPCWSTR newName) {
  CElementEditRun run;
  CComPtr<IHTMLDocument2> document;
  // A null or empty old name, or no document, gives back a run that watches nothing.
  if (!oldName || !*oldName || !GetDocument(&document)) return run;
  CDocHelper helper;
  CComPtr<IHTMLDocument2> held = document;
  helper.Attach(held.Detach());
  CElementPtr html;
  helper.GetHtmlElement(html);
  if (html.IsEmpty()) return run;
  CElementPtrA named;
  // The root element is tested by itself, apart from the collection taken from it, so that a class
  // on it is renamed too.
  if (html.HasClassName(oldName)) named.Add(html);
  CComPtr<IHTMLElementCollection> all = engine_com::AllOf(html);
  const LONG length = engine_com::CollectionLength(all);
  for (LONG i = 0; i < length; ++i)
    if (CComPtr<IHTMLElement> e = engine_com::CollectionElement(all, i); e && CElementPtr(e.p).HasClassName(oldName))
      named.Add(CElementPtr(e.p));
  // Two separate loops over a list gathered beforehand: each element is watched before the first
  // rename, so the run meets them with their old class, and the collection is no longer being
  // walked when attributes change.
  for (INT_PTR i = 0; i < named.GetSize(); ++i) run.Watch(named[i]);
  for (INT_PTR i = 0; i < named.GetSize(); ++i) named[i].RenameClass(oldName, newName);
  return run;
}
