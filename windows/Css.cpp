/*
 * Lists the rules of the page's style sheets as rows in the upper of two list panes, and gathers
 * class names, property values and keyframe names from the same sheets. Refresh sets the order:
 * the sheets are loaded into m_sheets, their hrefs, imports included, are collected from there,
 * and FillRuleRows reads each text and turns it into rows. An empty href stands for the page's own
 * STYLE elements. The first showing runs Refresh, and closing only hides the window. While it is
 * shown, a timer lets the row selection follow the main window's current element.
 */
#include "windows/Css.h"

#include <algorithm>

#include "foundation/HtmlFile.h"
#include "foundation/IPageViews.h"
#include "foundation/Settings.h"
#include "css/Anime.h"
#include "css/MildCss.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "text/HtmlStr.h"
#include "dialogs/ClassCollectors.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"

IMPLEMENT_DYNCREATE(CCss, CFrameWnd)

BEGIN_MESSAGE_MAP(CCss, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_SHOWWINDOW()
  ON_WM_SYSCOMMAND()
  ON_WM_TIMER()
  ON_COMMAND(command::kCssReflectOn, OnReflectOn)
  ON_COMMAND(command::kCssReflectOff, OnReflectOff)
  ON_COMMAND(command::kCssRefresh, OnRefresh)
  ON_COMMAND(command::kCssGather, OnGather)
  ON_COMMAND(command::kCssClearSelected, OnClearSelected)
  ON_COMMAND(command::kCssClearAll, OnClearAll)
  ON_COMMAND(command::kCssShowHref, OnShowHref)
  ON_COMMAND(command::kCssLoadComments, OnLoadComments)
  ON_COMMAND(command::kCssFind, OnFind)
  ON_COMMAND(command::kCssInsertRow, OnInsertRow)
  ON_COMMAND(command::kCssSave, OnSaveToCssFile)
  ON_COMMAND(command::kCssOpenFile, OnOpenCssFile)
  ON_COMMAND(command::kCssInlineCopy, OnInlineCopy)
  ON_COMMAND(command::kCssSuckInline, OnSuckAtCaret)
  ON_COMMAND(command::kCssRenameClass, OnRenameClass)
  ON_UPDATE_COMMAND_UI(command::kCssReflectOn, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssReflectOff, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssRefresh, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssGather, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssClearSelected, OnUpdateLowerHasRows)
  ON_UPDATE_COMMAND_UI(command::kCssClearAll, OnUpdateLowerHasRows)
  ON_UPDATE_COMMAND_UI(command::kCssLoadComments, OnUpdateUpperHasRows)
  ON_UPDATE_COMMAND_UI(command::kCssInsertRow, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssSave, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssOpenFile, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssInlineCopy, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssSuckInline, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(command::kCssRenameClass, OnUpdateAlways)
END_MESSAGE_MAP()

namespace {

constexpr UINT kCssToolBarId = 158;
// The window's first size: each of the three wide columns gets about 190 pixels.
constexpr int kFirstWidth = 900, kFirstHeight = 560;
constexpr UINT kCssMenuId = 160;
constexpr const char16_t* kTitle = u"内部・外部ＣＳＳ編集";

}  // namespace

CCss::CCss(const FrameRoles& roles) : m_roles(roles) {}
CCss::~CCss() {
  // The window goes first, while the splitter, tool bar and other members it uses still exist.
  if (m_hWnd) DestroyWindow();
}

BOOL CCss::GetDocument(IHTMLDocument2** document) const {
  *document = nullptr;
  // Success needs a views role, a zero result and a non-null document. The out pointer was cleared
  // above, so a missing role leaves it null.
  return m_roles.views && m_roles.views->GetDesignDocument(document) == 0 && *document;
}

CString CCss::PageUrl() const {
  CComPtr<IHTMLDocument2> document;
  if (!GetDocument(&document)) return CString();
  CComBSTR url;
  document->get_URL(&url);
  CString text = url.m_str ? CString(url.m_str) : CString();
  // A URL with neither "://" nor a leading "file:" is taken for a plain path, such as
  // C:\site\a.htm, and converted. The "file:" test keeps forms like file:/C:/a.htm, which lack the
  // double slash, from being converted again.
  if (!text.IsEmpty() && text.Find(u"://") < 0 && text.Left(5).CompareNoCase(u"file:") != 0) {
    CHtmlStr path(text);
    path.PathToFileUrl();
    text = path.GetText();
  }
  return text;
}

// An absolute href comes back unchanged, as does one that cannot be combined because the page has
// no URL or the result is empty. Callers thus get the best reference there is, not an error.
CString CCss::ResolveSheetHref(const CString& href) const {
  if (href.Find(u"://") >= 0) return href;
  const CString page = PageUrl();
  if (page.IsEmpty()) return href;
  CString combined;
  CHtmlStr().CombineUrl(page, href, combined);
  return combined.IsEmpty() ? href : combined;
}

// ---- the window -----------------------------------------------------------------------------------

BOOL CCss::CreateOver(CWnd* owner) {
  CRect ownerRect(0, 0, 800, 600);
  if (owner) owner->GetWindowRect(&ownerRect);
  // At the owner's upper-left corner, wide enough for the seven columns of its lists (their
  // narrow four take 320 pixels) and no wider than the screen.
  const int width = std::min(std::max(ownerRect.Width() / 2, kFirstWidth), ::GetSystemMetrics(SM_CXSCREEN));
  // Half the owner's height, but at least kFirstHeight and at most the screen: an owner 1000
  // pixels tall gives max(500, 560) = 560.
  const int height = std::min(std::max(ownerRect.Height() / 2, kFirstHeight), ::GetSystemMetrics(SM_CYSCREEN));
  const CRect rect(ownerRect.left, ownerRect.top, ownerRect.left + width, ownerRect.top + height);
  // The style has no WS_VISIBLE, so the window is made hidden, and the first WM_SHOWWINDOW can do
  // the initial reading.
  if (!Create(nullptr, kTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, rect, owner,
              MAKEINTRESOURCEW(kCssMenuId), WS_EX_TOOLWINDOW))
    return FALSE;
  // The restored size may differ from the one just computed, so the layout is recalculated after
  // it.
  GetSettings().RestoreWindowSize(GetSafeHwnd());
  RecalcLayout();
  return TRUE;
}

int CCss::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  EnableDocking(CBRS_ALIGN_ANY);
  if (m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS,
                         RECT{0, 0, 0, 0}, kCssToolBarId)) {
    // The present extended style is read first and the drop-down arrow bit added to it, because
    // setting it with a zero mask replaces all the bits.
    const LRESULT extended = m_toolBar.SendMessage(TB_GETEXTENDEDSTYLE);
    m_toolBar.SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(extended) | TBSTYLE_EX_DRAWDDARROWS);
    m_toolBar.LoadToolBar(kCssToolBarId);
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar);
  }
  return 0;
}

BOOL CCss::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  CRect client;
  GetClientRect(&client);
  const CSize half(client.Width(), client.Height() / 2);
  if (!m_splitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) ||
      !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CCssListView1), half, context) ||
      !m_splitter.CreateView(1, 0, RUNTIME_CLASS(CCssListView1), half, context))
    return FALSE;
  // Both panes must exist before their lists are initialised; a failure above returns FALSE and
  // stops the creation of the window.
  GetUpperList()->Initialise();
  GetLowerList()->Initialise();
  m_splitter.SetActivePane(0, 0);
  return TRUE;
}

// Null until the splitter has its window, so callers test the result.
CCssListView1* CCss::GetUpperList() const {
  return m_splitter.GetSafeHwnd() ? dynamic_cast<CCssListView1*>(m_splitter.GetPane(0, 0)) : nullptr;
}

CCssListView1* CCss::GetLowerList() const {
  return m_splitter.GetSafeHwnd() ? dynamic_cast<CCssListView1*>(m_splitter.GetPane(1, 0)) : nullptr;
}

// When the active view is not one of the rule lists, the upper list stands in. The index stays -1
// if there is no list at all.
CCssListView1* CCss::GetActiveListSelection(int& index) const {
  index = -1;
  CCssListView1* list = dynamic_cast<CCssListView1*>(GetActiveView());
  if (!list) list = GetUpperList();
  if (list) index = list->GetFirstSelectedRow();
  return list;
}

void CCss::OnShowWindow(BOOL show, UINT status) {
  CFrameWnd::OnShowWindow(show, status);
  // The sheets are read at the first showing only; later showings keep the rows, with whatever was
  // edited in them, until Refresh is run.
  if (show && !m_initialised) {
    m_initialised = 1;
    Refresh();
  }
  m_follower.FollowWhileShown(*this, show);
}

void CCss::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of the command id internally, so they are masked off before the
  // comparison. Returning here keeps the default handling from closing the window, which would
  // destroy it and its rows.
  if ((id & 0xFFF0) == SC_CLOSE) {
    m_shown = 0;
    ShowWindow(SW_HIDE);
    return;
  }
  CFrameWnd::OnSysCommand(id, lParam);
}

void CCss::OnUpdateAlways(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CCss::OnUpdateLowerHasRows(CCmdUI* cmdUI) {
  CCssListView1* lower = GetLowerList();
  cmdUI->Enable(lower && lower->GetListCtrl().GetItemCount() > 0);
}

void CCss::OnUpdateUpperHasRows(CCmdUI* cmdUI) {
  CCssListView1* upper = GetUpperList();
  cmdUI->Enable(upper && upper->GetListCtrl().GetItemCount() > 0);
}

// ---- reading the page's sheets into rows -----------------------------------------------------------

void CCss::Refresh() {
  // Reads everything anew and replaces the upper rows. The cascades must be loaded first, since
  // CollectHrefs walks m_sheets; without a document that list is emptied, so the upper pane ends
  // up empty too. The lower list keeps its rows, but both lists start a new history.
  CWaitCursor wait;
  CComPtr<IHTMLDocument2> document;
  if (GetDocument(&document)) {
    CComPtr<IHTMLStyleSheetsCollection> sheets;
    document->get_styleSheets(&sheets);
    LoadCascades(sheets, 0);
  } else {
    m_sheets.RemoveAll();
  }
  CStrArray hrefs;
  CollectHrefs(hrefs);
  FillRuleRows(hrefs);
  for (CCssListView1* list : {GetUpperList(), GetLowerList()}) {
    if (!list) continue;
    list->ClearHistory();
    list->StartRecording();
  }
}

// Returns the length of the collection, not the number loaded: an item that is not a style sheet
// is skipped but still counted. A null collection leaves m_sheets empty and gives 0.
int CCss::LoadCascades(IHTMLStyleSheetsCollection* sheets, int flag) {
  m_sheets.RemoveAll();
  if (!sheets) return 0;
  LONG length = 0;
  sheets->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(i);
    CComVariant item;
    sheets->item(&index, &item);
    CComQIPtr<IHTMLStyleSheet> sheet(item.vt == VT_DISPATCH ? item.pdispVal : nullptr);
    if (!sheet) continue;
    CCascade cascade;
    cascade.Load(sheet, flag);
    m_sheets.Add(cascade);
  }
  return static_cast<int>(length);
}

// Brings m_sheets up to date without touching the rows. Unlike Refresh, it keeps the previous
// sheets when there is no document.
void CCss::ReloadCascades() {
  CComPtr<IHTMLDocument2> document;
  if (!GetDocument(&document)) return;
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  document->get_styleSheets(&sheets);
  LoadCascades(sheets, 0);
}

void CCss::CollectHrefs(CStrArray& hrefs) const {
  const CString page = PageUrl();
  for (const CCascade& sheet : m_sheets) CollectReachedHrefs(sheet, CString(), page, hrefs);
}

// Adds a sheet's href and then, depth first, those of the sheets it imports. The importer is empty
// for a sheet the page holds directly.
void CCss::CollectReachedHrefs(const CCascade& sheet, const CString& importer, const CString& page,
                               CStrArray& hrefs) const {
  CString href = sheet.href;
  // Where the sheet is, for the references of the sheets it imports: a STYLE element's sheet
  // is the page itself.
  CString url = page;
  if (!href.IsEmpty()) {
    if (!importer.IsEmpty() && href.Find(u"://") < 0) {
      CHtmlStr().CombineUrl(importer, href, url);
      CString relative;
      if (!url.IsEmpty()) href = !page.IsEmpty() && CHtmlStr().MakeRelativeFileReference(page, url, relative) ? relative : url;
    } else {
      url = ResolveSheetHref(href);
    }
  }
  hrefs.AddStr(href.GetString());
  // The resolved url is passed on, not the href, so nested imports are combined with an absolute
  // address at every depth.
  for (const CCascade& imported : sheet.imports) CollectReachedHrefs(imported, url, page, hrefs);
}

void CCss::CollectSheetHrefs(CStrArray& hrefs) {
  CComPtr<IHTMLDocument2> document;
  if (!GetDocument(&document)) return;
  CDocHelper helper;
  CComPtr<IHTMLDocument2> held = document;
  // Detach hands the extra reference in held over to the helper, while document keeps its own.
  helper.Attach(held.Detach());
  CElementPtr html;
  helper.GetHtmlElement(html);
  if (html.IsEmpty()) return;
  ReloadCascades();
  CollectHrefs(hrefs);
  // STYLE elements have entered empty hrefs; dropping them leaves just the external sheets. A
  // caller that needs the internal text as well gets it from GetInternalStyleText.
  hrefs.TrimAndRemoveEmpty();
}

// Joins the first text of the page's STYLE elements into one string, with nothing put between the
// parts. Elements with a foreign scope are left out.
void CCss::GetInternalStyleText(CString& text) {
  text.Empty();
  CComPtr<IHTMLDocument2> document;
  if (!GetDocument(&document)) return;
  CDocHelper helper;
  CComPtr<IHTMLDocument2> held = document;
  helper.Attach(held.Detach());
  CElementPtrA styles;
  helper.GetElementsByTagName(u"style", styles);
  for (INT_PTR i = 0; i < styles.GetSize(); ++i) {
    if (styles[i].HasForeignScope()) continue;
    CString part;
    styles[i].GetFirstText(part);
    text += part;
  }
}

void CCss::FillRuleRows(const CStrArray& hrefs) {
  CCssListView1* upper = GetUpperList();
  if (!upper) return;
  upper->GetListCtrl().DeleteAllItems();
  m_unlistedHrefs.RemoveAll();
  m_unlistedComments.RemoveAll();
  m_readHrefs.RemoveAll();
  m_readSheets.clear();
  // Runs on across all sheets, so it is both the next row index and the base of the overall rule
  // number.
  int counter = 0;
  bool internalDone = false;
  for (INT_PTR i = 0; i < hrefs.GetSize(); ++i) {
    const CString& href = hrefs[i];
    CString text;
    if (!href.IsEmpty()) {
      CHtmlFile file(m_roles.views);
      // A sheet that cannot be read gives no rows.
      if (!file.ReadTextFromHref(text, ResolveSheetHref(href), this)) continue;
    } else if (!internalDone) {
      // Every STYLE element of the page is listed once, at the place of the first.
      internalDone = true;
      GetInternalStyleText(text);
    } else {
      continue;
    }
    CStrArray strings;
    CHtmlStr(text).ListCssStatements(strings);
    // The rows this sheet adds run from firstRow up to, but not including, the new counter.
    const int firstRow = counter;
    AddRuleRows(strings, href, counter, upper);
    NoteUnlistedComments(href, text, firstRow, counter);
    NoteSheetText(href, CCssSheetSplice(text, strings));
  }
  // The row texts are recorded after all sheets are in the list. The page's own rows go to
  // m_pageRowsRead, external ones are paired by index in the two arrays, and an href that occurs
  // twice is recorded once.
  m_unchangedHrefs.RemoveAll();
  m_unchangedRows.RemoveAll();
  m_pageRowsRead = SheetRowsText(CString());
  for (INT_PTR i = 0; i < hrefs.GetSize(); ++i) {
    CString href = hrefs[i];
    href.Trim();
    if (href.IsEmpty() || m_unchangedHrefs.Find(href) >= 0) continue;
    m_unchangedHrefs.Add(href);
    m_unchangedRows.Add(SheetRowsText(href));
  }
}

// Each statement takes four strings: the text for the at column, the head, the block and the
// comment; an incomplete last group is ignored. With counter at 5, eight strings give two rows
// with overall numbers 6 and 7 and numbers 1 and 2 within the sheet. A failed insertion still
// advances n but not counter, so later rows keep their place number in the sheet.
void CCss::AddRuleRowsTo(CListCtrl& list, const CStrArray& strings, LPCWSTR href, int& counter) {
  int n = 0;
  for (INT_PTR k = 0; k + 3 < strings.GetSize(); k += 4, ++n) {
    const int at = list.InsertItem(counter, CCssListText::HeadCell(strings[k + 1]));
    if (at < 0) continue;
    const CString& block = strings[k + 2];
    CString number;
    list.SetItemText(at, kColRule, CCssListText::BlockToRule(block));
    list.SetItemText(at, kColHref, href);
    number.Format(u"%d", counter + 1);
    list.SetItemText(at, kColNum, number);
    number.Format(u"%d", n + 1);
    list.SetItemText(at, kColEachNum, number);
    list.SetItemText(at, kColComment, strings[k + 3]);
    list.SetItemText(at, kColAt, CCssListText::HeadCell(strings[k]));
    ++counter;
  }
}

void CCss::AddRuleRows(const CStrArray& strings, LPCWSTR href, int& counter, CHisListView* list) {
  CHisListView* target = list ? list : GetUpperList();
  if (target) AddRuleRowsTo(target->GetListCtrl(), strings, href, counter);
}

void CCss::CopyRowToList(CListCtrl& from, int row, CHisListView& to) {
  CListCtrl& list = to.GetListCtrl();
  // The target's column count governs the copy. Column 0 is filled by the insertion itself, so the
  // loop starts at 1.
  const int columns = to.ColumnCount();
  const int at = list.InsertItem(list.GetItemCount(), from.GetItemText(row, 0));
  if (at < 0) return;
  for (int c = 1; c < columns; ++c) list.SetItemText(at, c, from.GetItemText(row, c));
}

// ---- services ---------------------------------------------------------------------------------------

void CCss::HighlightRulesFor(IHTMLElement* element) {
  CCssListView1* upper = GetUpperList();
  // Highlighting needs an element, the reflect switch on and a visible window; otherwise the
  // present selection stays as it is.
  if (!element || !m_reflect || !upper || !IsWindowVisible()) return;
  m_selectors.SelectMatchingRows(upper->GetListCtrl(), kColSel, element);
}

void CCss::OnTimer(UINT_PTR id) {
  if (id == CCaretFollower::kLookTimer)
    FollowMainWindow();
  else
    CFrameWnd::OnTimer(id);
}

void CCss::FollowMainWindow() {
  CElementPtr element;
  // Look is called on every tick and told through its first argument whether following is active,
  // rather than being skipped while the window is hidden or the switch is off.
  if (m_follower.Look(m_reflect && IsWindowVisible(), element)) HighlightRulesFor(element);
}

void CCss::ReparseRuleSelectors() {
  if (CCssListView1* upper = GetUpperList()) m_selectors.ReparseFromList(upper->GetListCtrl());
}

void CCss::CollectClassNames(CStrArray& names) {
  CComPtr<IHTMLDocument2> document;
  if (!GetDocument(&document)) return;
  CDocHelper helper;
  CComPtr<IHTMLDocument2> held = document;
  helper.Attach(held.Detach());
  CElementPtr html;
  helper.GetHtmlElement(html);
  if (html.IsEmpty()) return;
  // The names come from two sources: the elements from the HTML element down, then the freshly
  // reloaded sheets. AddUnique keeps a class that is both used and styled from being entered a
  // second time.
  CComQIPtr<IHTMLDOMNode> root(html.m_element.p);
  ::CollectClassNames(root, names);
  ReloadCascades();
  CStrArray fromSheets;
  m_sheets.CollectClassNames(fromSheets);
  for (INT_PTR i = 0; i < fromSheets.GetSize(); ++i) names.AddUnique(fromSheets[i]);
  ReparseRuleSelectors();
  names.TrimAndRemoveEmpty();
}

// Takes the lowest free number and adds the name to the list, so repeated calls with the same list
// differ. With new_class1 and new_class3 present, the first call gives new_class2 and the next
// new_class4.
void CCss::NewClassName(CString& name, CStrArray& names) {
  for (int n = 1;; ++n) {
    name.Format(u"%s%d", u"new_class", n);
    bool used = false;
    for (INT_PTR i = 0; i < names.GetSize() && !used; ++i) used = names[i] == name;
    if (!used) break;
  }
  names.Add(name);
}

// Answers from m_sheets as last loaded; it does not reload them.
void CCss::CollectPropertyValues(LPCWSTR property, CStrArray& values) { m_sheets.CollectPropertyValues(property, values); }

void CCss::NewKeyframesName(CString& name, LPCWSTR base) {
  CStrArray hrefs;
  CollectSheetHrefs(hrefs);
  CAnime::FrameA frames;
  // Each text gets its own parser, but all of them add to the same frames, which thus gather the
  // keyframes of the whole page.
  auto extract = [&frames](const CString& text) {
    CMildCss2 parser;
    parser.Text().SetText(text);
    parser.ExtractKeyframes(frames);
  };
  CString internal;
  GetInternalStyleText(internal);
  extract(internal);
  for (INT_PTR i = 0; i < hrefs.GetSize(); ++i) {
    CString text;
    CHtmlFile file(m_roles.views);
    // A sheet that cannot be read is passed over, so its keyframe names are not among those the
    // new name is checked against.
    if (file.ReadTextFromHref(text, ResolveSheetHref(hrefs[i]), this)) extract(text);
  }
  CStrArray names;
  frames.ExportNames(names);
  names.AddNumberedName(name, base);
}
