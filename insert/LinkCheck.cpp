/*
 * Lists the links of the design page and tests them, references into the page at once and the
 * others on a worker thread. CollectLinks fills the rows, CheckAll settles what it can through
 * CheckUrl and hands the rest to StartWorker as jobs. The worker touches no window control: it
 * queues results under m_resultLock and posts a message, on which TakeResults updates the rows.
 * The status text of a row is also its state, and the source index, not the row number, ties rows,
 * jobs and m_links together, since sorting moves the rows.
 */
#include "insert/LinkCheck.h"

#include <algorithm>

#include "foundation/AppNotify.h"
#include "foundation/IPageFiles.h"
#include "foundation/IPageViews.h"
#include "foundation/IViewSync.h"
#include "design/DesignView.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "insert/WizardText.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/win/CommCtrl.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "text/HtmlStr.h"

namespace {

// These two texts are compared as well as shown: CheckAll picks rows by them, StopChecking turns
// "checking" back into "untested", and TakeResults fills only rows still being checked.
constexpr const char16_t* kUntested = u"未検";
constexpr const char16_t* kChecking = u"検査中";

// Takes the codes of CheckUrl and the LinkStatus values cast to int. Anything but 1 and 2 shows as
// "--", which CheckAll treats as still to be tested.
const char16_t* StatusText(int status) {
  switch (status) {
    case 1: return u"OK";
    case 2: return u"NG";
    default: return u"--";
  }
}

bool HasScheme(const CString& link) {
  // A scheme is letters, digits, "+", "-" or "." before the first ":", starting with a letter.
  const int colon = link.Find(u':');
  // A colon in first place has no scheme before it, and no colon gives -1, so "page.html" and ":x"
  // both end here. In "a/b:c" the slash fails the loop below.
  if (colon <= 0) return false;
  for (int i = 0; i < colon; ++i) {
    const char16_t c = link[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))) return false;
  }
  return true;
}

// Whether the element is part of the page the design view shows: a page built again from the
// source (after every source edit) leaves the listed elements behind in the old one.
bool InShownPage(const CElementPtr& element, IHTMLDocument2* document) {
  if (element.IsEmpty() || !document) return false;
  CComPtr<IDispatch> owner;
  element->get_document(&owner);
  LONG index = -1;
  element->get_sourceIndex(&index);
  // The engine gives a source index of -1 to an element that is no longer in a document's tree, so
  // both tests are needed: still in a tree, and in the tree of this document.
  return index >= 0 && engine_com::SameObject(owner, document);
}

// The text with its %XX escapes read as UTF-8 bytes; the text itself when they do not make
// UTF-8.
CString PercentDecodedUtf8(const CString& text) {
  auto hex = [](char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  // Decoding works on bytes because several escapes can make up one character: "%E7%AF%80" gives
  // the bytes E7 AF 80, which are the single character "節". A "%" without two hex digits after it
  // stays as it is.
  const std::string utf8 = Utf16ToUtf8(text.str());
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '%' && i + 2 < utf8.size() && hex(utf8[i + 1]) >= 0 && hex(utf8[i + 2]) >= 0) {
      bytes += static_cast<char>(hex(utf8[i + 1]) * 16 + hex(utf8[i + 2]));
      i += 2;
    } else {
      bytes += utf8[i];
    }
  }
  const std::u16string decoded = Utf8ToUtf16(bytes);
  // Bytes that are not valid UTF-8 do not survive the way to UTF-16 and back unchanged, so the
  // comparison detects them and the undecoded text is returned.
  return Utf16ToUtf8(decoded) == bytes ? CString(decoded.c_str()) : text;
}

// Reads leading blanks, one sign and digits, then stops at the first other character: " -12x"
// gives -12 and an empty text 0. The limit is tested before each digit is added, so the largest
// result is 999999999, which fits a 32-bit long.
long ParseIndex(const CString& text) {
  long value = 0;
  bool negative = false;
  int i = 0;
  while (i < text.GetLength() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  if (i < text.GetLength() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000; ++i)
    value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLinkCheck, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_DESTROY()
  ON_COMMAND(CLinkCheck::kUpdate, OnUpdate)
  ON_COMMAND(CLinkCheck::kResume, OnResume)
  ON_COMMAND(CLinkCheck::kSuspend, OnSuspend)
  ON_COMMAND(CLinkCheck::kCheckLocal, OnCheckLocal)
  ON_COMMAND(CLinkCheck::kCheckInternet, OnCheckInternet)
  ON_NOTIFY(HDN_ITEMCLICKW, 0, OnHeaderClick)
  ON_NOTIFY(NM_CLICK, CLinkCheck::kList, OnItemClick)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

CLinkCheck::~CLinkCheck() { JoinWorker(); }

BOOL CLinkCheck::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_list.SubclassDlgItem(kList, this)) {
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    m_list.InsertColumn(kStatusColumn, u"Status", LVCFMT_LEFT, 50);
    m_list.InsertColumn(kTagColumn, u"tagName", LVCFMT_LEFT, 50);
    m_list.InsertColumn(kLinkColumn, u"Link", LVCFMT_LEFT, 300);
    m_list.InsertColumn(kTextColumn, u"innerText", LVCFMT_LEFT, 300);
    m_list.InsertColumn(kIndexColumn, u"sourceIndex", LVCFMT_LEFT, 100);
  }
  // The sizes at opening are the base for OnSize, which keeps the list's margins, and for
  // OnGetMinMaxInfo, which keeps the window from getting smaller than this.
  RECT client{};
  GetClientRect(&client);
  m_clientWidth = client.right - client.left;
  m_clientHeight = client.bottom - client.top;
  if (m_list.GetSafeHwnd()) {
    m_list.GetWindowRect(&m_listRect);
    ScreenToClient(&m_listRect);
  }
  GetWindowRect(&m_windowRect);
  CheckDlgButton(kCheckLocal, m_checkLocal ? 1 : 0);
  CheckDlgButton(kCheckInternet, m_checkInternet ? 1 : 0);
  return TRUE;
}

void CLinkCheck::OnDestroy() {
  // The worker posts to this window, so it has to end before the window is gone. The destructor
  // joins as well, because destroying a std::thread that is still joinable terminates the program.
  JoinWorker();
  CDialog::OnDestroy();
}

// ---- the page's links ------------------------------------------------------------------------

CComPtr<IHTMLDocument2> CLinkCheck::DesignDocument() const {
  CComPtr<IHTMLDocument2> document;
  if (m_views) m_views->GetDesignDocument(&document);
  return document;
}

void CLinkCheck::CollectLinks() {
  // The worker must be stopped before the rows go, since its results are matched to rows by source
  // index and could otherwise land on a row of the new list.
  StopChecking();
  m_list.DeleteAllItems();
  m_links.clear();
  CComPtr<IHTMLDocument2> document = DesignDocument();
  if (!document) return;
  CComPtr<IHTMLElementCollection> all;
  document->get_all(&all);
  CElementPtrA elements;
  if (all) elements.AddCollection(all);
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
    const CElementPtr& element = elements[i];
    CString target;
    if (element.IsEmpty() || !element.GetLinkTarget(&target)) continue;
    el_sidx link;
    link.element = element;
    LONG index = 0;
    // The index is a snapshot of the element's place when the list is built. Row and m_links entry
    // keep the same number, and it stays the key even after the page has changed.
    element->get_sourceIndex(&index);
    link.sourceIndex = index;
    m_links.push_back(link);
    AddRow(link, target);
  }
}

void CLinkCheck::AddRow(const el_sidx& link, const CString& target) {
  const int row = m_list.InsertItem(m_list.GetItemCount(), kUntested);
  if (row < 0) return;
  CString text, index;
  link.element.GetInnerText(text);
  index.Format(u"%d", static_cast<int>(link.sourceIndex));
  m_list.SetItemText(row, kTagColumn, link.element.GetTagName());
  m_list.SetItemText(row, kLinkColumn, target);
  m_list.SetItemText(row, kTextColumn, text);
  m_list.SetItemText(row, kIndexColumn, index);
}

void CLinkCheck::RenumberRows() {
  // SortItems passes the item data, not the row number, to CompareRows, where it serves as an
  // index into m_sortTexts.
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetItemData(row, static_cast<DWORD_PTR>(row));
}

// Searches by index because sorting reorders the rows but leaves m_links in the order of the page.
int CLinkCheck::FindBySourceIndex(long sourceIndex) const {
  for (size_t i = 0; i < m_links.size(); ++i)
    if (m_links[i].sourceIndex == sourceIndex) return static_cast<int>(i);
  return -1;
}

CElementPtr CLinkCheck::FindInShownPage(long sourceIndex, const CString& tag, const CString& link) const {
  CComPtr<IHTMLDocument2> document = DesignDocument();
  CComPtr<IHTMLElementCollection> all;
  if (document) document->get_all(&all);
  CElementPtrA elements;
  if (all) elements.AddCollection(all);
  CElementPtr nearest;
  long distance = 0;
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
    const CElementPtr& element = elements[i];
    CString target;
    if (element.IsEmpty() || !element.GetLinkTarget(&target) || target != link || element.GetTagName() != tag) continue;
    LONG index = 0;
    element->get_sourceIndex(&index);
    // Among links with the same tag and target the nearest to the old place wins. With 40 sought
    // and matches at 30 and 44, the distances are 10 and 4, so 44 is taken; on a tie the earlier
    // one stays.
    const long away = index > sourceIndex ? index - sourceIndex : sourceIndex - index;
    if (nearest.IsEmpty() || away < distance) {
      nearest = element;
      distance = away;
    }
  }
  return nearest;
}

// ---- testing ------------------------------------------------------------------------------------

bool CLinkCheck::CheckAnchor(const CString& reference) {
  // The reference has to start with "#", which is cut off here. The name as written is tried
  // before the decoded one, so an anchor whose name really holds a "%" is found too.
  const CString name = reference.Mid(1);
  if (FindAnchor(name)) return true;
  // A name written with percent-escapes ("#%E7%AF%80") names what it decodes to, as in a browser.
  const CString decoded = PercentDecodedUtf8(name);
  return decoded != name && FindAnchor(decoded);
}

bool CLinkCheck::FindAnchor(const CString& name) {
  CComPtr<IHTMLDocument2> document = DesignDocument();
  // An empty name counts as not found, so a link that is just "#" is reported as NG when local
  // checking is on.
  if (!document || name.IsEmpty()) return false;
  CComBSTR key(name.GetString());
  CComPtr<IHTMLElementCollection> named;
  // The engine may return other elements that carry this name, so only A elements count here.
  document->getElementsByName(key, &named);
  CElementPtrA elements;
  if (named) elements.AddCollection(named);
  for (INT_PTR i = 0; i < elements.GetSize(); ++i)
    if (elements[i].GetTagName().CompareNoCase(u"A") == 0) return true;
  // Pages now mark their targets with ids more often than with named anchors.
  CComPtr<IHTMLElement> byId;
  document->getElementById(key, &byId);
  return byId != nullptr;
}

// Returns 1 for a target found in the page, 2 for one that is missing, 3 for a link not tested,
// and 0 when the link has to be probed. Only with 0 does url hold an address; otherwise it is
// empty.
int CLinkCheck::CheckUrl(const CString& link, CString& url) {
  url.Empty();
  CString trimmed(link);
  trimmed.Trim();
  if (trimmed.Left(7).CompareNoCase(u"mailto:") == 0 || trimmed.Left(4).CompareNoCase(u"tel:") == 0) return 3;
  CComPtr<IHTMLDocument2> document = DesignDocument();
  CString documentUrl;
  if (document) {
    CComBSTR address;
    document->get_URL(&address);
    documentUrl = wizardtext::AsFileUrl(CString(address));
  }
  // The design page is a working copy beside the page: a link naming the page's own file is a
  // link into this page, so the page's file is the address links are read against.
  if (m_files && !m_files->GetPagePath().IsEmpty()) documentUrl = wizardtext::AsFileUrl(m_files->GetPagePath());
  CHtmlStr helper(trimmed);
  CString absolute = trimmed;
  if (!HasScheme(trimmed)) helper.CombineUrl(documentUrl, trimmed, absolute);
  // A reference into this page by its file name, however its path is written (blanks,
  // Japanese, percent-escapes), is a reference to a place in the page.
  const int hash = absolute.Find(u'#');
  if (hash >= 0 && CHtmlStr(absolute).IsFileUrl()) {
    // With the page at C:\site\a.html, the link "a.html#top" is combined to a file URL whose part
    // before the "#" gives the same local path, so "#top" is looked up in the page. Comparing
    // decoded paths instead of URLs makes the spelling of the address irrelevant.
    const std::string target = FileUrlToLocalPath(absolute.Left(hash).str());
    if (!target.empty() && target == FileUrlToLocalPath(documentUrl.str())) {
      if (!m_checkLocal) return 3;
      return CheckAnchor(absolute.Mid(hash)) ? 1 : 2;
    }
  }
  // Catches what the path comparison left: a bare "#name", which needs no file address at all, and
  // a file URL that shrinks to a "#" reference once it is made relative to the page.
  if (CHtmlStr(absolute).IsFileUrl() || (trimmed.GetLength() > 0 && trimmed[0] == u'#')) {
    CString relative;
    if (trimmed.GetLength() > 0 && trimmed[0] == u'#') relative = trimmed;
    else helper.MakeRelativeFileReference(documentUrl, absolute, relative);
    if (!relative.IsEmpty() && relative[0] == u'#') {
      if (!m_checkLocal) return 3;
      return CheckAnchor(relative) ? 1 : 2;
    }
  }
  // Links to other files arrive here too, so this switch governs them as well as web addresses.
  if (!m_checkInternet) return 3;
  url = absolute;
  return 0;
}

void CLinkCheck::SetStatus(int row, int status) { m_list.SetItemText(row, kStatusColumn, StatusText(status)); }

void CLinkCheck::CheckAll() {
  // Ends a running test first, which puts its unfinished rows back to untested, so the loop below
  // picks them up again. Rows already marked OK or NG are not tested twice.
  StopChecking();
  std::vector<Job> jobs;
  m_tested = 0;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const CString status = m_list.GetItemText(row, kStatusColumn);
    if (status != kUntested && status != u"--") continue;
    CString url;
    const int result = CheckUrl(m_list.GetItemText(row, kLinkColumn), url);
    if (result != 0) {
      SetStatus(row, result);
      continue;
    }
    m_list.SetItemText(row, kStatusColumn, kChecking);
    // The job carries the source index instead of the row, and only jobs count towards m_toTest;
    // links settled at once do not appear in the progress.
    jobs.push_back(Job{ParseIndex(m_list.GetItemText(row, kIndexColumn)), url.str()});
  }
  m_toTest = static_cast<int>(jobs.size());
  if (!jobs.empty()) StartWorker(std::move(jobs));
  ShowProgress();
}

void CLinkCheck::StartWorker(std::vector<Job> jobs) {
  JoinWorker();
  m_checking = 1;
  // Each start gets a new run number, which is stored with its results, so TakeResults can drop
  // any that belong to an earlier run.
  const unsigned run = ++m_run;
  // Every run has its own flag, shared with the thread. Reusing one flag would mean resetting it,
  // and a reset could undo a cancellation.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  m_cancel = cancel;
  const HWND window = GetSafeHwnd();
  const LinkProbeLimits limits = m_limits;
  m_worker = std::thread([this, run, cancel, window, limits, jobs = std::move(jobs)] {
    for (const Job& job : jobs) {
      if (cancel->load()) break;
      const LinkStatus status = ProbeUrl(job.url, limits, cancel.get());
      // Tested again because a cancellation may have cut the probe short, and its status would
      // then say nothing about the link.
      if (cancel->load()) break;
      {
        // The result is queued before the message goes out, so the handler finds it. The message
        // is posted, not sent: JoinWorker blocks the window's thread, and a sent message would
        // leave both threads waiting for each other.
        std::lock_guard<std::mutex> hold(m_resultLock);
        m_results.push_back(Result{run, job.sourceIndex, status});
      }
      ::PostMessageW(window, WM_APP_NOTIFY, MakeAppNotify(APN_LINK_CHECKED), 0);
    }
  });
}

// The order matters: set the flag, wait for the thread, then clear the queue, because the worker
// can still add a result until it has ended. The caller is blocked until the current probe
// returns. Calling it without a worker does no harm.
void CLinkCheck::JoinWorker() {
  if (m_cancel) m_cancel->store(true);
  if (m_worker.joinable()) m_worker.join();
  std::lock_guard<std::mutex> hold(m_resultLock);
  m_results.clear();
}

void CLinkCheck::StopChecking() {
  // A finished worker can still be joinable, so both conditions are needed before there is nothing
  // to stop.
  if (!m_checking && !m_worker.joinable()) return;
  JoinWorker();
  m_checking = 0;
  // Rows whose test was stopped wait for the next Resume.
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (m_list.GetItemText(row, kStatusColumn) == kChecking) m_list.SetItemText(row, kStatusColumn, kUntested);
  ShowProgress();
}

LRESULT CLinkCheck::OnAppNotify(WPARAM wParam, LPARAM) {
  if (AppNotifyCode(wParam) == APN_LINK_CHECKED) TakeResults();
  return 0;
}

void CLinkCheck::TakeResults() {
  std::vector<Result> results;
  {
    // The queue is swapped out under the lock and worked through without it, so the worker does
    // not wait while the list is updated. One call may take several results; the messages posted
    // for those then find an empty queue.
    std::lock_guard<std::mutex> hold(m_resultLock);
    results.swap(m_results);
  }
  for (const Result& result : results) {
    if (result.run != m_run || result.status == LinkStatus::NotTested) continue;
    CString index;
    index.Format(u"%d", static_cast<int>(result.sourceIndex));
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
      // A row takes a result only while it shows that it is being checked, so a row already
      // settled is not overwritten or counted twice.
      if (m_list.GetItemText(row, kIndexColumn) != index || m_list.GetItemText(row, kStatusColumn) != kChecking) continue;
      SetStatus(row, static_cast<int>(result.status));
      ++m_tested;
      break;
    }
  }
  // Once all results are in, the thread has no job left, so this join waits only for it to run
  // out.
  if (m_checking && m_tested >= m_toTest) {
    m_checking = 0;
    if (m_worker.joinable()) m_worker.join();
  }
  ShowProgress();
}

CString CLinkCheck::ProgressText() const {
  if (!m_checking) return CString(u"Link Check");
  CString text;
  text.Format(u"Link Check - チェック中 %d / %d", m_tested, m_toTest);
  return text;
}

void CLinkCheck::ShowProgress() {
  if (GetSafeHwnd()) SetWindowText(ProgressText());
}

// ---- buttons and the list --------------------------------------------------------------------

void CLinkCheck::OnUpdate() {
  CollectLinks();
  RenumberRows();
  CheckAll();
}

void CLinkCheck::OnResume() { CheckAll(); }

void CLinkCheck::OnSuspend() { StopChecking(); }

void CLinkCheck::OnCheckLocal() {
  // The switch takes effect the next time CheckUrl runs; rows left at "--" while it was off are
  // then tested by Resume.
  m_checkLocal = m_checkLocal ? 0 : 1;
  CheckDlgButton(kCheckLocal, m_checkLocal);
}

void CLinkCheck::OnCheckInternet() {
  m_checkInternet = m_checkInternet ? 0 : 1;
  CheckDlgButton(kCheckInternet, m_checkInternet);
}

void CLinkCheck::OnHeaderClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<const NMHEADERW*>(header);
  if (click->iItem >= kStatusColumn && click->iItem <= kIndexColumn) SortBy(click->iItem);
  *result = 0;
}

void CLinkCheck::SortBy(int column) {
  m_sortColumn = column;
  // Stopping comes before the texts are copied, because it changes status texts and the copy has
  // to match what the list shows.
  StopChecking();
  // The texts as they were when the sort began: the list moves its rows while it sorts.
  m_sortTexts.clear();
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_sortTexts.push_back(m_list.GetItemText(row, column));
  RenumberRows();
  m_list.SortItems(&CLinkCheck::CompareRows, reinterpret_cast<DWORD_PTR>(this));
  m_sortTexts.clear();
  // The item data moved along with the rows, so it is numbered afresh to match their new places.
  RenumberRows();
  // The direction flips after every sort, whichever column was clicked, so a second click on the
  // same header reverses the order.
  m_sortDirection = -m_sortDirection;
}

int CLinkCheck::CompareRows(LPARAM first, LPARAM second, LPARAM self) {
  const auto* dialog = reinterpret_cast<const CLinkCheck*>(self);
  const auto& texts = dialog->m_sortTexts;
  if (first < 0 || second < 0 || static_cast<size_t>(first) >= texts.size() || static_cast<size_t>(second) >= texts.size())
    return 0;
  const CString& a = texts[static_cast<size_t>(first)];
  const CString& b = texts[static_cast<size_t>(second)];
  int order = 0;
  // Source indexes are compared as numbers: 9 comes before 10, whereas as text "10" would come
  // before "9".
  if (dialog->m_sortColumn == kIndexColumn) {
    const long x = ParseIndex(a), y = ParseIndex(b);
    order = x < y ? -1 : (x == y ? 0 : 1);
  } else {
    const int c = a.Compare(b);
    order = c < 0 ? -1 : (c == 0 ? 0 : 1);
  }
  return order * dialog->m_sortDirection;
}

void CLinkCheck::OnItemClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // A click beside the rows arrives with -1 as the item.
  if (click->iItem < 0 || click->iItem >= m_list.GetItemCount()) return;
  const int found = FindBySourceIndex(ParseIndex(m_list.GetItemText(click->iItem, kIndexColumn)));
  if (found < 0) return;
  el_sidx& link = m_links[static_cast<size_t>(found)];
  if (!InShownPage(link.element, DesignDocument())) {
    // The row's element is looked up again in the page shown now, where the same link stands
    // nearest to where it stood.
    const CElementPtr again = FindInShownPage(link.sourceIndex, m_list.GetItemText(click->iItem, kTagColumn),
                                              m_list.GetItemText(click->iItem, kLinkColumn));
    if (again.IsEmpty()) {
      AfxMessageBox(u"このリンクはもうページにありません。Update で一覧を作り直してください。", MB_OK | MB_ICONINFORMATION);
      return;
    }
    // Kept in m_links, so the next click on this row finds a live element without a new search.
    // The stored source index is not changed, as it still has to match the row's text.
    link.element = again;
  }
  IHTMLElement* element = link.element;
  if (CDesignView* view = m_views ? m_views->GetDesignView() : nullptr) view->SelectElement(element);
  if (m_sync) m_sync->SelectElementInSource(element);
}

// ---- layout ------------------------------------------------------------------------------------

void CLinkCheck::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive before OnInitDialog has stored the measurements; without them there
  // is no margin to keep.
  if (!m_list.GetSafeHwnd() || m_clientWidth == 0) return;
  // With a client width of 600 at opening, the list from 10 to 590 and a new width of 700, this
  // gives 700 + 590 - 600 - 10 = 680: the list ends at 690 and keeps its right margin of 10.
  const int width = cx + m_listRect.right - m_clientWidth - m_listRect.left;
  const int height = cy + m_listRect.bottom - m_clientHeight - m_listRect.top;
  m_list.MoveWindow(m_listRect.left, m_listRect.top, std::max(width, 0), std::max(height, 0));
}

void CLinkCheck::OnGetMinMaxInfo(MINMAXINFO* info) {
  // Until OnInitDialog has stored the window's rectangle there is no lower limit to set, and the
  // defaults stay.
  if (m_windowRect.right > m_windowRect.left) {
    info->ptMinTrackSize.x = m_windowRect.right - m_windowRect.left + 1;
    info->ptMinTrackSize.y = m_windowRect.bottom - m_windowRect.top + 1;
  }
  CDialog::OnGetMinMaxInfo(info);
}
