#include "source/ColThread.h"

#include <memory>

#include "app/foundation/AppNotify.h"
#include "app/foundation/Settings.h"
#include "css/DeclarationReceiver.h"
#include "css/MildCss.h"
#include "platform/win/Message.h"
#include "source/ColJob.h"
#include "source/PasteAttr.h"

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

class CDeclarationList : public IDeclarationReceiver {
 public:
  explicit CDeclarationList(std::vector<std::pair<CString, CString>>& out) : m_out(out) {}
  void AddDeclaration(LPCWSTR property, LPCWSTR value) override { m_out.emplace_back(property, value); }

 private:
  std::vector<std::pair<CString, CString>>& m_out;
};

// Styles are few; a page's worth of changed settings is all that is ever kept.
constexpr std::size_t kMaxKeptStyles = 512;

}  // namespace

const CColAnal::Declarations& CColAnal::DeclarationsOf(const CString& style) {
  auto found = m_styles.find(style.str());
  if (found != m_styles.end()) return found->second;
  if (m_styles.size() >= kMaxKeptStyles) m_styles.clear();
  Declarations& declarations = m_styles[style.str()];
  if (!style.IsEmpty()) {
    // A style's last declaration may lack its ';'.
    CString text(style);
    if (text[text.GetLength() - 1] != u';') text += u";";
    CDeclarationList list(declarations);
    CMildCss2 parser;
    parser.EnumDeclarations(text.GetString(), list);
  }
  return declarations;
}

void CColAnal::BuildAttrs(CPasteAttrA& styled, const CString& tag) {
  styled.tagContext = tag;
  for (INT_PTR i = 0; i < styled.entries.GetSize(); ++i) {
    CPasteAttr* entry = styled.entries[i].Get();
    if (!entry) continue;
    // Read each time: the settings may change the style while the thread runs.
    const CString style = GetSettings().GetClassStyle((CString(u".") + entry->className).GetString(), tag.GetString());
    for (const auto& [property, value] : DeclarationsOf(style))
      entry->AddDeclaration(property.GetString(), value.GetString());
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
