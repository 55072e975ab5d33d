#include "source/ColThread.h"

#include <algorithm>
#include <memory>

#include "foundation/AppNotify.h"
#include "foundation/Settings.h"
#include "platform/win/Message.h"
#include "source/ClassStyleMemo.h"
#include "source/ColJob.h"
#include "source/PasteAttr.h"
#include "source/RichAttr.h"

namespace {

// The tag analyser's view of a job: its ranges go into the job's styled text.
class CJobRanges : public ITagColourJob {
 public:
  explicit CJobRanges(CPasteAttrA& ranges) : m_ranges(ranges) {}
  CString GetDefaultExtra() const override { return CString(); }
  CString GetClassName() const override { return CString(); }
  ITagStyledRanges& GetRanges() override { return m_ranges; }

 private:
  CPasteAttrA& m_ranges;
};

}  // namespace

CColAnal::CColAnal() = default;
CColAnal::~CColAnal() = default;

void CColAnal::BuildAttrs(CPasteAttrA& styled, const CString& tag) {
  // The settings may change a style while the thread runs: the styles read for earlier jobs
  // are forgotten when they did.
  const unsigned revision = A_settings::ClassStyleRevision();
  if (!m_styles || revision != m_stylesRevision) {
    m_styles = std::make_unique<CClassStyleMemo>();
    m_stylesRevision = revision;
  }
  styled.tagContext = tag;
  // A job's ranges name a few classes many times over: the first few are looked up once.
  struct Found {
    const CString* className;
    const CRichAttrs* attrs;
    bool shared;
  };
  constexpr size_t kKept = 16;
  Found found[kKept];
  size_t kept = 0;
  for (INT_PTR i = 0; i < styled.entries.GetSize(); ++i) {
    CPasteAttr* entry = styled.entries[i].Get();
    if (!entry) continue;
    const Found* known = std::find_if(found, found + kept, [&](const Found& f) { return *f.className == entry->className; });
    Found looked{};
    if (known == found + kept) {
      const CRichAttrs& attrs = m_styles->Attrs(entry->className, tag.GetString());
      // The parsed attributes of a style live as long as the process and are shared, not
      // copied; those the memo owns itself (once that table is full) go when the memo does, so
      // the range then gets its own.
      bool shared = true;
      for (INT_PTR k = 0; k < attrs.GetSize() && shared; ++k) shared = !attrs[k].IsOwned();
      looked = Found{&entry->className, &attrs, shared};
      if (kept < kKept) found[kept++] = looked;
      known = &looked;
    }
    if (!known->shared) {
      entry->BuildAttrs(tag.GetString(), *m_styles);
      continue;
    }
    entry->attrs.BorrowFrom(*known->attrs);
  }
}

void CColAnal::Colour(CColJob& job) {
  job.styled = std::make_unique<CPasteAttrA>();
  CPasteAttrA& styled = *job.styled;
  const CString& text = job.child >= 0 ? job.text2 : job.text;
  styled.text = text;
  if (!(job.kind == 2 && job.tag.CompareNoCase(u"style") == 0)) {
    m_tags.AnalyzeText(text.GetString(), 0);
    CJobRanges ranges(styled);
    m_tags.ReportColorRangesOnly(ranges);
  }
  BuildAttrs(styled, job.tag);
}

CColThread::CColThread(HWND resultWnd) : m_result(resultWnd) { m_bAutoDelete = FALSE; }

CColThread::~CColThread() = default;

int CColThread::IsDropped(const CColJob& job) const {
  if (job.node < 0 || job.text.IsEmpty()) return 1;
  // Only a repeat of the same place with the same text is dropped: another node with the
  // same text, or a run cut short at its end, still needs its colours.
  return job.node == m_lastNode && job.child == m_lastChild && job.kind == m_lastKind &&
                 job.text.Compare(m_lastText) == 0
             ? 1
             : 0;
}

void CColThread::HandleJob(CColJob* raw) {
  std::unique_ptr<CColJob> job(raw);
  if (!job || IsDropped(*job)) return;
  m_anal.Colour(*job);
  m_lastText = job->text;
  m_lastNode = job->node;
  m_lastChild = job->child;
  m_lastKind = job->kind;
  // A result window that is gone leaves the job here, to be freed.
  if (::PostMessageW(m_result, WM_APP_NOTIFY, MakeAppNotify(APN_COLOR_DONE), reinterpret_cast<LPARAM>(job.get())))
    job.release();
}

BOOL CColThread::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd || msg->message != WM_APP_NOTIFY || AppNotifyCode(msg->wParam) != APN_COLOR_JOB)
    return FALSE;
  HandleJob(reinterpret_cast<CColJob*>(msg->lParam));
  return TRUE;
}

int CColThread::ExitInstance() {
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE))
    if (!msg.hwnd && AppNotifyCode(msg.wParam) == APN_COLOR_JOB) delete reinterpret_cast<CColJob*>(msg.lParam);
  return CWinThread::ExitInstance();
}
