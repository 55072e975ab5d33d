#pragma once
// The link check (dialog 184): a modeless tool window that lists every link of the page in
// the design view (href, else src, of each element) and tests whether each target exists.
// In-page references are looked up in the design document (an A of that name, or any element
// of that id); every other target is tested on a worker thread, with time limits, so the
// editor keeps answering while servers are slow: the worker hands each result back through
// WM_APP_NOTIFY and the window shows it and the progress. Suspend stops the test, Resume
// tests the rows not yet tested, a click on a heading sorts, a click on a row selects the
// element in both views. It changes nothing in the page.
//
// Threads: the window on the UI thread; one worker thread per run, which reads only its own
// copy of the targets and the shared result queue (guarded by its lock).
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "element/ElementPtr.h"
#include "insert/LinkProbe.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/String.h"

struct IHTMLDocument2;

class IPageFiles;
class IPageViews;
class IViewSync;

class CLinkCheck : public CDialog {
 public:
  static constexpr UINT kTemplateId = 184;
  static constexpr int kCheckLocal = 1028;
  static constexpr int kCheckInternet = 1029;
  static constexpr int kUpdate = 1004;
  static constexpr int kSuspend = 1030;
  static constexpr int kResume = 1031;
  static constexpr int kList = 1018;
  enum Column { kStatusColumn, kTagColumn, kLinkColumn, kTextColumn, kIndexColumn };

  // The links listed are those of the page the views show.
  CLinkCheck(IPageViews* views, IPageFiles* files, IViewSync* sync, CWnd* parent = nullptr)
      : CDialog(kTemplateId, parent), m_views(views), m_files(files), m_sync(sync) {}
  ~CLinkCheck() override;

  // One listed link: the element and its index in document order.
  struct el_sidx {
    CElementPtr element;
    long sourceIndex = 0;
  };

  BOOL OnInitDialog() override;
  // Enter and Esc hide the window; the list and a running test stay.
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }

  void OnUpdate();
  void OnResume();
  void OnSuspend();
  void OnCheckLocal();
  void OnCheckInternet();

  void CollectLinks();
  // Tests the rows not yet tested ("未検") and those not testable before ("--"): in-page
  // references at once, the others on the worker.
  void CheckAll();
  void StopChecking();
  bool IsChecking() const { return m_checking != 0; }
  // 1 OK, 2 NG, 3 not tested for the in-page and mail references decided here; 0 when the
  // target goes to the worker (its absolute URL in `url`).
  int CheckUrl(const CString& link, CString& url);
  // The reference "#name": true when an A element carries the name or any element the id.
  bool CheckAnchor(const CString& reference);
  // An A element carries the name or any element the id.
  bool FindAnchor(const CString& name);
  int FindBySourceIndex(long sourceIndex) const;
  // The element of the page shown now with the tag and the link, nearest to the place; empty
  // when the page has none.
  CElementPtr FindInShownPage(long sourceIndex, const CString& tag, const CString& link) const;
  // Sorts by a column; each sort turns the direction for the next one.
  void SortBy(int column);
  // The texts of a row, for tests and the sort.
  CString RowText(int row, int column) const { return m_list.GetItemText(row, column); }
  int RowCount() const { return m_list.GetItemCount(); }
  // "Link Check" with the progress of a run: tested / to test.
  CString ProgressText() const;

  // The time limits of each internet test.
  LinkProbeLimits m_limits;
  std::vector<el_sidx> m_links;
  int m_sortColumn = 0;
  int m_sortDirection = 1;
  int m_checkLocal = 1;
  int m_checkInternet = 1;
  int m_checking = 0;
  int m_toTest = 0;
  int m_tested = 0;
  CListCtrl m_list;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnHeaderClick(NMHDR* header, LRESULT* result);
  void OnItemClick(NMHDR* header, LRESULT* result);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  struct Job {
    long sourceIndex = 0;
    std::u16string url;
  };
  struct Result {
    unsigned run = 0;
    long sourceIndex = 0;
    LinkStatus status = LinkStatus::NotTested;
  };
  void AddRow(const el_sidx& link, const CString& target);
  void SetStatus(int row, int status);
  void RenumberRows();
  void StartWorker(std::vector<Job> jobs);
  void JoinWorker();
  void TakeResults();
  void ShowProgress();
  static int CompareRows(LPARAM first, LPARAM second, LPARAM self);
  CComPtr<IHTMLDocument2> DesignDocument() const;

  int m_clientWidth = 0;
  int m_clientHeight = 0;
  RECT m_windowRect{0, 0, 0, 0};
  RECT m_listRect{0, 0, 0, 0};
  std::vector<CString> m_sortTexts;
  unsigned m_run = 0;
  std::thread m_worker;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  std::mutex m_resultLock;
  std::vector<Result> m_results;  // guarded by m_resultLock

  IPageViews* m_views;  // not owned; null leaves the list empty
  IPageFiles* m_files;  // not owned; null reads links against the design page's address
  IViewSync* m_sync;    // not owned; selects a chosen link's source; null leaves the source
};
