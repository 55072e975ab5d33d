// The parser object, its dictionary and the parse entry points, including the incremental
// re-parse after an edit.
#include <algorithm>
#include <cstring>

#include "css/CssArea.h"

IMPLEMENT_DYNAMIC(CMildCss, CObject)
IMPLEMENT_DYNAMIC(CMildCss2, CMildCss)

using Dic = CMildCss::CAreaDic;
using CArea = Dic::CArea;

namespace {

// How far before the first changed character a re-parse cuts the tree. Whether an index
// starts a region depends on up to ten characters from it ("@font-face"), and where a
// region ends on the start test of the index after it; so a region that ends this far
// before the change is exactly what a fresh scan would make. After the cut the text is
// scanned again until a child of the root would begin where an old one began in the
// unchanged end of the text: from there the old children are what a fresh scan would make,
// and are taken over.
constexpr int kReparseMargin = 16;

}  // namespace

CMildCss::CMildCss() : m_dic(this, &m_text) {}

CMildCss::~CMildCss() = default;

int CMildCss::IsStopRequested() { return 0; }

int CMildCss2::IsStopRequested() { return 0; }

Dic::CAreaDic(CMildCss* owner, CHtmlStr* text)
    : m_root(new CArea(this)), m_text(text), m_owner(owner) {}

Dic::~CAreaDic() = default;

void Dic::Reset() {
  m_scannedWhole = false;
  m_root->ResetArea();
  m_lag = 0;
  m_analysedFrom = 0;
  m_rangeStart = m_rangeEnd = -1;
  m_rebuiltFrom = -1;
}

int Dic::ParseRange(int first, int last) {
  m_rangeStart = first;
  m_rangeEnd = last;
  // Every region is rebuilt without its tokens; until the root is analysed again, a
  // re-analysis reaches back to the range's start (a listing scans without analysing).
  m_rebuiltFrom = first;
  m_lag = 0;
  const int r = m_root->Scan(first, last);
  m_analysedFrom = m_root->children.GetSize();
  RememberScannedText();
  return r;
}

int Dic::ParseDeclarationsRange(int first, int last) {
  m_scannedWhole = false;
  SettleLagBefore(m_root->children.GetSize());
  m_rangeStart = first;
  m_rangeEnd = last;
  m_root->start = first;
  m_root->end = last;
  CArea* block = m_root->CreateChildArea(CArea::kRule);
  m_analysedFrom = m_root->children.GetSize();
  const int length = m_text->GetLength();
  if (length == 0 || first < 0 || last < 0 || first >= length || last >= length || last < first)
    return 0;
  const WCHAR c = m_text->GetText().GetAt(first);
  const bool quoted = c == u'\'' || c == u'"';
  const int innerFirst = quoted ? first + 1 : first;
  const int innerLast = quoted ? last - 1 : last;
  if (block->Scan(innerFirst, innerLast) < 0) return -1;
  return block->Analyse();
}

int Dic::ReparseFrom(int offset) {
  const int cut = std::max(offset - kReparseMargin, 0);
  if (m_root->end < cut) {
    m_scannedWhole = false;
    return 0;
  }
  FindUnchangedEnd(offset);
  if (RescanFrom(cut) < 0) return -1;
  RememberScannedText();
  return 0;
}

int Dic::ReparseEdit(int offset, int removed, int inserted) {
  const int cut = std::max(offset - kReparseMargin, 0);
  if (m_root->end < cut) {
    m_scannedWhole = false;
    return 0;
  }
  const int length = m_text->GetLength();
  m_keptFrom = length;
  m_keptShift = 0;
  const bool fits = m_scannedWhole && m_root->start == 0 && m_root->end == m_scannedLength - 1 && offset >= 0 &&
                    removed >= 0 && inserted >= 0 && offset <= m_scannedLength - removed &&
                    m_scannedLength - removed == length - inserted;
  if (fits) {
    m_keptFrom = offset + inserted;
    m_keptShift = inserted - removed;
  }
  if (RescanFrom(cut) < 0) return -1;
  // The text is not copied: the next ReparseFrom, which would compare with it, rescans
  // everything from its offset on.
  m_scannedWhole = m_root->start == 0 && m_root->end == length - 1;
  m_scannedTextKept = false;
  m_scannedLength = length;
  return 0;
}

int Dic::RescanFrom(int cut) {
  SetTailAside(cut);
  m_root->CutAt(cut);
  m_rebuiltFrom = m_rebuiltFrom < 0 ? cut : std::min(m_rebuiltFrom, cut);
  m_analysedFrom = -1;
  const int r = m_root->Rescan();
  m_oldTail.clear();
  // Without a take-over, every child from the cut on was scanned again.
  if (m_analysedFrom < 0) m_analysedFrom = m_root->children.GetSize();
  if (r < 0) {
    m_root->CutAt(cut);
    m_analysedFrom = m_root->children.GetSize();
    m_scannedWhole = false;
    return -1;
  }
  return 0;
}

void Dic::RememberScannedText() {
  const CString& text = m_text->GetText();
  m_scannedWhole = m_root->start == 0 && m_root->end == text.GetLength() - 1;
  m_scannedTextKept = m_scannedWhole;
  m_scannedLength = text.GetLength();
  if (m_scannedWhole) m_scannedText = text;
}

void Dic::FindUnchangedEnd(int offset) {
  const CString& text = m_text->GetText();
  const int oldLength = m_scannedLength;
  const int newLength = text.GetLength();
  m_keptFrom = newLength;
  m_keptShift = newLength - oldLength;
  if (!m_scannedWhole || !m_scannedTextKept || m_root->start != 0 || m_root->end != oldLength - 1) return;
  // The unchanged end: the longest common tail of the old and the new text that leaves
  // everything from the offset on to the change.
  const std::u16string& before = m_scannedText.str();
  const std::u16string& now = text.str();
  const int limit = std::min(oldLength, newLength) - std::max(offset, 0);
  int same = 0;
  constexpr int kBlock = 256;
  while (same + kBlock <= limit &&
         std::memcmp(before.data() + oldLength - same - kBlock, now.data() + newLength - same - kBlock,
                     kBlock * sizeof(char16_t)) == 0)
    same += kBlock;
  while (same < limit && before[oldLength - 1 - same] == now[newLength - 1 - same]) ++same;
  if (same > 0) m_keptFrom = newLength - same;
}

int Dic::ChildStart(INT_PTR i) const {
  const int start = m_root->children[i]->start;
  return m_lag != 0 && i >= m_lagFrom && start >= 0 ? start + m_lag : start;
}

int Dic::ChildEnd(INT_PTR i) const {
  const int end = m_root->children[i]->end;
  return m_lag != 0 && i >= m_lagFrom && end >= 0 ? end + m_lag : end;
}

INT_PTR Dic::FirstChildFrom(int offset, INT_PTR past, bool byStart) const {
  INT_PTR low = 0, high = past;
  while (low < high) {
    const INT_PTR middle = low + (high - low) / 2;
    if ((byStart ? ChildStart(middle) : ChildEnd(middle)) < offset)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

void Dic::SettleLagBefore(INT_PTR past) const {
  if (m_lag == 0) return;
  const INT_PTR count = m_root->children.GetSize();
  past = std::min(past, count);
  for (INT_PTR i = m_lagFrom; i < past; ++i) m_root->children[i]->ShiftLater(m_lag);
  if (past > m_lagFrom) {
    m_lagFrom = past;
    m_unsettled = true;
  }
  if (m_lagFrom >= count) m_lag = 0;
}

void Dic::SettleLagThrough(int offset) const {
  if (m_lag == 0) return;
  const INT_PTR count = m_root->children.GetSize();
  if (count == 0) return;
  INT_PTR holder = count;
  // The children tile the text in order unless the last is open; then all are read.
  if (ChildEnd(count - 1) >= 0) {
    const INT_PTR first = FirstChildFrom(offset, count);
    if (first < count && ChildStart(first) <= offset) holder = first;
  }
  SettleLagBefore(holder < count ? holder + 1 : count);
}

void Dic::SetTailAside(int cut) {
  m_oldTail.clear();
  m_oldNext = 0;
  // The root's children from the cut on are set aside, to be taken over or deleted, found
  // without touching every region behind the cut.
  const INT_PTR first = FirstChildFrom(cut, m_root->children.GetSize(), true);
  SettleLagBefore(first);
  m_oldLag = m_lag;
  m_oldLagFrom = m_lag != 0 ? static_cast<std::size_t>(m_lagFrom - first) : 0;
  m_lag = 0;
  m_tailFrom = first;
  m_oldAnalysedFrom = m_analysedFrom;
  CMyPtr<CArea>* const children = m_root->children.GetData();
  const INT_PTR count = m_root->children.GetSize();
  m_oldTail.reserve(static_cast<std::size_t>(count - first));
  for (INT_PTR i = first; i < count; ++i) m_oldTail.push_back(std::move(children[i]));
  m_root->children.SetSize(first);
}

bool Dic::TakeOverAt(int index) {
  if (index < m_keptFrom || m_oldNext >= m_oldTail.size()) return false;
  const int old = index - m_keptShift;
  const auto oldStart = [this](std::size_t i) {
    const int start = m_oldTail[i]->start;
    return m_oldLag != 0 && i >= m_oldLagFrom ? start + m_oldLag : start;
  };
  while (m_oldNext < m_oldTail.size() && oldStart(m_oldNext) < old) ++m_oldNext;
  if (m_oldNext >= m_oldTail.size() || oldStart(m_oldNext) != old) return false;
  // From here all the regions taken over lag by the old lag plus this edit's shift; those
  // that were in their places are set back by the old lag to join them. They are the
  // regions between this edit and the last one.
  if (m_oldLag != 0) {
    for (std::size_t i = m_oldNext; i < std::min(m_oldLagFrom, m_oldTail.size()); ++i) {
      m_oldTail[i]->ShiftLater(-m_oldLag);
      m_unsettled = true;
    }
  }
  const INT_PTR base = m_root->children.GetSize();
  m_root->children.SetSize(base + static_cast<INT_PTR>(m_oldTail.size() - m_oldNext));
  CMyPtr<CArea>* const children = m_root->children.GetData();
  for (std::size_t i = m_oldNext; i < m_oldTail.size(); ++i)
    children[base + static_cast<INT_PTR>(i - m_oldNext)] = std::move(m_oldTail[i]);
  m_lag = m_oldLag + m_keptShift;
  m_lagFrom = base;
  if (m_lag != 0 && m_lagFrom >= m_root->children.GetSize()) m_lag = 0;
  // The regions taken over keep whether they have their tokens.
  const INT_PTR oldIndex = m_tailFrom + static_cast<INT_PTR>(m_oldNext);
  m_analysedFrom = base + std::max<INT_PTR>(m_oldAnalysedFrom - oldIndex, 0);
  m_oldTail.clear();
  return true;
}

int Dic::ReanalyseFrom(int offset) { return m_root->Reanalyse(offset); }

void Dic::SettleAll() const {
  SettleLagBefore(m_root->children.GetSize());
  if (!m_unsettled) return;
  for (const CMyPtr<CArea>& child : m_root->children) child->Settle();
  m_unsettled = false;
}

void Dic::CollectColourRanges(ColRangeA& marks) { Root().CollectColourRanges(marks); }

int Dic::DescribeAt(int offset, CString& text, CSub** token, CString* preceding) {
  const CSub* before = nullptr;
  const int code = Describe(offset, &text, preceding ? &before : nullptr, token);
  if (before) before->GetText(*preceding);
  return code;
}

int Dic::Describe(int offset, CString* text, const CSub** preceding, CSub** token) {
  SettleLagThrough(offset);
  return m_root->Describe(offset, text, preceding, token);
}

int Dic::FindKindOnPath(int offset, int kind, int* parentKind) {
  SettleLagThrough(offset);
  CArea* region = m_root.Get();
  while (region) {
    if (region->kind == kind) {
      if (parentKind) *parentKind = region->parent ? region->parent->kind : CArea::kNone;
      return 1;
    }
    region = region->ChildHolding(offset);
    if (region) region->Settle();
  }
  return 0;
}

void Dic::GetPrecedingTokenTextAt(CString& out, int offset) {
  SettleLagThrough(offset);
  const CSub* preceding = nullptr;
  int code = m_root->TokenLookup(offset, nullptr, &preceding, nullptr);
  if (code == 0)
    if (CArea* child = m_root->ChildHolding(offset)) {
      child->Settle();
      code = child->Describe(offset, nullptr, &preceding, nullptr);
    }
  if (code != 0 && preceding)
    preceding->GetText(out);
  else
    out.Empty();
}
