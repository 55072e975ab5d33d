#pragma once
// CCss ("内部・外部ＣＳＳ編集"): the CSS window. It lists every statement of every style sheet
// of the page in the design view, one row per rule or at-rule, in an upper list that is saved,
// searched and renamed in, and a lower work list to gather rows in. Edits of the lists stay in
// the lists until the save command writes them to the sheet files and the page; the class
// rename and the inline style suction change the page's elements at once.
//
// The main frame makes the object on first demand and keeps it for its own life; the window
// is made by the CSS window command and then only shown and hidden. The object also offers
// services that need no window: the page's sheet model, class names in use, fresh class and
// @keyframes names, and the suction.
//
// Threads: UI thread only.
#include <utility>
#include <vector>

#include "css/Cascade.h"
#include "platform/base/ServiceSlot.h"
#include "css/SelStrArray.h"
#include "dialogs/ElementEditRun.h"
#include "foundation/FrameRoles.h"
#include "panels/CaretFollower.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/mfc/ToolBar.h"
#include "text/StrArray.h"
#include "windows/CssSheetSplice.h"
#include "windows/IStyleSuctionDialog.h"

class CCssListView1;
class CHisListView;
class CListCtrl;
struct IHTMLDocument2;
struct IHTMLElement;
struct IHTMLStyleSheetsCollection;

class CCss : public CFrameWnd {
  DECLARE_DYNCREATE(CCss)

 public:
  // One comment of a sheet and the number of the statement it belongs to.
  struct comment {
    CString text;
    int number = 0;
  };
  using com_array = CArray<comment>;

  // The window reads the page and writes it through the frame's roles (any may be null).
  explicit CCss(const FrameRoles& roles = {});
  ~CCss() override;
  const FrameRoles& Roles() const { return m_roles; }

  // ---- the window ----
  // Makes the window over the owner (its upper-left quarter, then the remembered size).
  BOOL CreateOver(CWnd* owner);
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  void PostNcDestroy() override {}
  // Re-reads every sheet of the page into the upper list; both histories start afresh.
  void Refresh();
  CCssListView1* GetUpperList() const;
  CCssListView1* GetLowerList() const;
  // The active list (one of the two) and its first selected row (-1 for none).
  CCssListView1* GetActiveListSelection(int& index) const;
  CToolBar& GetToolBar() { return m_toolBar; }

  int m_shown = 0;        // 1 while the main frame regards the window as open
  int m_initialised = 0;  // 1 after the first showing, which runs Refresh
  int m_reflect = 0;      // 1 while the upper list follows the current element

  // ---- services ----
  void ReloadCascades();
  int LoadCascades(IHTMLStyleSheetsCollection* sheets, int flag);
  void HighlightRulesFor(IHTMLElement* element);
  // While the window is shown and follows the current element: when the main window's current
  // element changed since the last look (the caret moved by a key or a click in either view),
  // its rules are selected. Run by the window's timer.
  void FollowMainWindow();
  void ReparseRuleSelectors();
  void CollectClassNames(CStrArray& names);
  static void NewClassName(CString& name, CStrArray& names);
  void CollectPropertyValues(LPCWSTR property, CStrArray& values);
  void NewKeyframesName(CString& name, LPCWSTR base);
  void GetInternalStyleText(CString& text);
  void FillRuleRows(const CStrArray& hrefs);
  // Rows of four strings per statement (at-rule, selector, block with braces, comment) at the
  // counter, into the list (the upper list when none); the counter ends past the last row.
  void AddRuleRows(const CStrArray& strings, LPCWSTR href, int& counter, CHisListView* list);
  static void AddRuleRowsTo(CListCtrl& list, const CStrArray& strings, LPCWSTR href, int& counter);
  void CollectSheetHrefs(CStrArray& hrefs);
  // The href of every sheet of the page as the page reaches it: a sheet that another sheet
  // imports is named relative to the page, not to the sheet that imports it (which, for a
  // linked sheet in another folder, is not the page's folder).
  void CollectHrefs(CStrArray& hrefs) const;
  // The same for one sheet and the sheets it imports; `importer` is the URL of the sheet that
  // imports it (empty for the page's own sheets).
  void CollectReachedHrefs(const CCascade& sheet, const CString& importer, const CString& page, CStrArray& hrefs) const;
  static void CopyRowToList(CListCtrl& from, int row, CHisListView& to);
  const cascades& Sheets() const { return m_sheets; }
  // The URL of the page in the design view as a URL (a page opened from a path gives its file
  // URL); empty without a page.
  CString PageUrl() const;
  // A sheet's href as the place to read and write it: URLs as they are, anything else relative
  // to the page.
  CString ResolveSheetHref(const CString& href) const;

  // ---- commands ----
  void OnReflectOn();
  void OnReflectOff();
  void OnRefresh() { Refresh(); }
  void OnGather();
  void OnClearSelected();
  void OnClearAll();
  void OnShowHref();
  void OnLoadComments();
  void OnFind();
  void OnInsertRow();
  void OnInlineCopy();
  void OnOpenCssFile();
  void OnSaveToCssFile();
  void OnRenameClass();
  void OnSuckAtCaret();
  // Inserts the rows of the CSS file into the active list at its first selected row.
  BOOL InsertCssFile(const CString& path);
  void InsertStyleRows(const CStrArray& styles);

  // ---- comments ----
  void LoadComments();
  void ClearCommentColumn();
  static void BuildCommentRecords(const CStrArray& texts, const CIntArray& numbers, com_array& records);
  void ApplyComments(const CString& href, const com_array& records);

  // ---- the class rename ----
  void RenameClass(LPCWSTR oldName, LPCWSTR newName);
  void RenameClassInList(LPCWSTR oldName, LPCWSTR newName);
  // Renames the class on every element of the page that has it; gives the run that carries
  // those elements' changes to the source.
  CElementEditRun RenameClassInPage(LPCWSTR oldName, LPCWSTR newName);

  // ---- saving ----
  // Writes each external sheet's rows into its file and replaces the page's sheets by an
  // import STYLE and a STYLE of the page's own rows; the source takes that change in the
  // elements that hold them, the rest of the page keeps its text. STYLE elements for
  // different media keep their own texts instead (WriteEachPageStyle). FALSE (and the page as
  // it was) when a sheet could not be written; the user has been told which and why.
  BOOL SaveToCssFiles();
  // TRUE (with a line per sheet in failures) when writing a changed sheet would lose part of
  // its text: a statement the lists cannot hold where the sheet must be written from its rows,
  // or bytes its charset does not decode (its rows show "(?)" for them). Then nothing is
  // written. `pageCss` gets the text the page's STYLE elements are written with.
  // With `pageAsOne` false the page's STYLE elements are not written as one, and not checked.
  BOOL FindSheetsThatWouldLose(CString& failures, CString& pageCss, bool pageAsOne);
  // The page's STYLE elements each with its own text, where they apply to different media and
  // cannot become one: the page's rows, edited in their selectors and declarations only, go
  // into the texts of the STYLE elements they were read from (`written` gets each STYLE whose
  // text changed, with that text). FALSE when the rows changed otherwise (added, removed or
  // moved), which these STYLE elements cannot take.
  BOOL SpliceEachPageStyle(std::vector<std::pair<CElementPtr, CString>>& written);
  // Writes those texts into their STYLE elements, as one undo step; with `rowsKept` false
  // (the rows could not go into them, STYLE elements for different media) nothing of the page
  // is written and the user is told which part of the save was left and why. FALSE then.
  BOOL WriteEachPageStyle(const std::vector<std::pair<CElementPtr, CString>>& styleTexts, bool rowsKept);
  BOOL WriteExternalSheets(CString& failures);
  // The text a changed sheet (href, "" for the page's STYLE elements) is written with: the
  // text it was read with, `existing`, with the edited selectors and declarations put in place
  // and the statements of removed rows taken out when its rows changed no more (`spliced` then
  // true); else the text of its rows.
  CString SheetTextToWrite(const CString& href, const CArray<int>& rows, const CString& existing,
                           const CString& lineEnd, bool& spliced);
  // A sheet's text written from its rows (which are in the upper list), with what its file
  // `existing` holds that no row does, in the file's line ends.
  CString SheetTextFromRows(const CString& href, const CArray<int>& rows, const CString& existing,
                            const CString& lineEnd);
  void RemovePageStyleSheets();
  // A STYLE element that imports the listed sheets, each for the media the page's LINK element
  // or @import gave it (`media` of the same place in `mediaHrefs`).
  void AddImportStyle(const CStrArray& mediaHrefs, const CStrArray& media);
  // A STYLE element with the text at the end of the head, for the media (all when empty);
  // none for a text of blanks only.
  void AddInternalStyle(const CString& css, const CString& media);
  // The media the page's STYLE elements with rules of their own apply to (empty for all), or
  // FALSE when they differ: written as one STYLE, some would lose their condition.
  BOOL GetPageStyleMedia(CString& media);
  // Notes the comments of a sheet's text (read for href) that neither its rows [firstRow,
  // endRow) of the upper list nor, for a file, its kept head hold.
  void NoteUnlistedComments(const CString& href, const CString& text, int firstRow, int endRow);
  // Keeps a sheet's text as it was read or written, for the next save to splice into.
  void NoteSheetText(const CString& href, const CCssSheetSplice& sheet);
  // Appends to the CSS text written for href the comments noted for it that it does not hold.
  void AppendUnlistedComments(const CString& href, CString& css) const;
  // The charset of a sheet from its first row's @charset, else the charset its file was read
  // in (`read`, empty for a sheet not yet on disk), else the page's declared charset, else the
  // user's choice; empty when the user cancelled.
  CString GetSheetCharset(int firstRow, const CString& read);
  void FindRowsOfHref(const CString& href, CArray<int>& rows);
  // The text of a sheet's rows as the lists hold them (every cell but the two order numbers),
  // to tell whether they still are as they were read or last written.
  CString SheetRowsText(const CString& href);

  // ---- the inline style suction ----
  void SuckInlineStyles(IHTMLElement* element);
  // The changes of one suction: the element's style goes, the class comes, the rule is added
  // to the page (a STYLE element of its own when the page has no sheet).
  void ApplySuction(IHTMLElement* element, const CString& className, const CString& styleText);

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnShowWindow(BOOL show, UINT status);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnUpdateAlways(CCmdUI* cmdUI);
  void OnUpdateLowerHasRows(CCmdUI* cmdUI);
  void OnUpdateUpperHasRows(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL GetDocument(IHTMLDocument2** document) const;
  void RotateReflectButton();

  CSplitterWnd m_splitter;
  CToolBar m_toolBar;
  cascades m_sheets;
  CSelStrArray m_selectors;
  // Per external sheet (parallel arrays), SheetRowsText as the sheet was read or last written:
  // a save leaves a sheet whose rows did not change as it is on disk, byte for byte, since
  // writing it from its rows would drop what the rows do not hold (comments before a sheet's
  // first rule, its layout).
  CStrArray m_unchangedHrefs;
  CStrArray m_unchangedRows;
  // SheetRowsText of the page's own rows as they were read or last written. UI thread only.
  CString m_pageRowsRead;
  // Per sheet as it was read (parallel arrays; "" for the page's STYLE elements): the comments
  // of its text that no row holds, one a line (a comment after a @media block or before the
  // first rule of a STYLE element lists nowhere). Writing the sheet from its rows keeps them
  // at its end rather than losing them.
  CStrArray m_unlistedHrefs;
  CStrArray m_unlistedComments;
  // Per sheet (parallel arrays; "" for the page's STYLE elements): its text as it was read or
  // last written, which a save changes only where the rows were edited when it can (see
  // CCssSheetSplice).
  CStrArray m_readHrefs;
  std::vector<CCssSheetSplice> m_readSheets;
  FrameRoles m_roles;
  CCaretFollower m_follower{m_roles.views};
};
