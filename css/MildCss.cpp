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
  m_rangeStart = m_rangeEnd = -1;
  m_rebuiltFrom = -1;
}

int Dic::ParseRange(int first, int last) {
  m_rangeStart = first;
  m_rangeEnd = last;
  // Every region is rebuilt without its tokens; until the root is analysed again, a
  // re-analysis reaches back to the range's start (a listing scans without analysing).
  m_rebuiltFrom = first;
  const int r = m_root->Scan(first, last);
  RememberScannedText();
  return r;
}

int Dic::ParseDeclarationsRange(int first, int last) {
  m_scannedWhole = false;
  m_rangeStart = first;
  m_rangeEnd = last;
  m_root->start = first;
  m_root->end = last;
  CArea* block = m_root->CreateChildArea(CArea::kRule);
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
  PrepareTakeOver(offset, cut);
  m_root->CutAt(cut);
  m_rebuiltFrom = m_rebuiltFrom < 0 ? cut : std::min(m_rebuiltFrom, cut);
  const int r = m_root->Rescan();
  m_oldTail.clear();
  if (r < 0) {
    m_root->CutAt(cut);
    m_scannedWhole = false;
    return -1;
  }
  RememberScannedText();
  return 0;
}

void Dic::RememberScannedText() {
  const CString& text = m_text->GetText();
  m_scannedWhole = m_root->start == 0 && m_root->end == text.GetLength() - 1;
  if (m_scannedWhole) m_scannedText = text;
}

void Dic::PrepareTakeOver(int offset, int cut) {
  m_oldTail.clear();
  m_oldNext = 0;
  const CString& text = m_text->GetText();
  const int oldLength = m_scannedText.GetLength();
  const int newLength = text.GetLength();
  m_keptFrom = newLength;
  m_keptShift = newLength - oldLength;
  if (!m_scannedWhole || m_root->start != 0 || m_root->end != oldLength - 1) return;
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
  if (same == 0) return;
  m_keptFrom = newLength - same;
  // The root's children from the cut on are set aside instead of being deleted by it.
  // The children tile the text in order, so the first one from the cut on is found by
  // halving rather than by touching every region behind it.
  const CMyPtr<CArea>* children = m_root->children.GetData();
  const INT_PTR first =
      std::partition_point(children, children + m_root->children.GetSize(),
                           [cut](const CMyPtr<CArea>& child) { return child->start < cut; }) -
      children;
  for (INT_PTR i = first; i < m_root->children.GetSize(); ++i)
    m_oldTail.push_back(std::move(m_root->children[i]));
  m_root->children.SetSize(first);
}

bool Dic::TakeOverAt(int index) {
  if (index < m_keptFrom || m_oldNext >= m_oldTail.size()) return false;
  const int old = index - m_keptShift;
  while (m_oldNext < m_oldTail.size() && m_oldTail[m_oldNext]->start < old) ++m_oldNext;
  if (m_oldNext >= m_oldTail.size() || m_oldTail[m_oldNext]->start != old) return false;
  if (m_keptShift != 0) m_unsettled = true;
  for (std::size_t i = m_oldNext; i < m_oldTail.size(); ++i) {
    if (m_keptShift != 0) m_oldTail[i]->ShiftLater(m_keptShift);
    m_root->children.Add(m_oldTail[i]);
  }
  m_oldTail.clear();
  return true;
}

int Dic::ReanalyseFrom(int offset) { return m_root->Reanalyse(offset); }

void Dic::SettleAll() const {
  if (!m_unsettled) return;
  for (const CMyPtr<CArea>& child : m_root->children) child->Settle();
  m_unsettled = false;
}

void Dic::CollectColourRanges(ColRangeA& marks) { Root().CollectColourRanges(marks); }

int Dic::DescribeAt(int offset, CString& text, CSub** token, CString* preceding) {
  CString ignored;
  return m_root->DescribeAt(offset, text, preceding ? preceding : &ignored, token);
}

int Dic::FindKindOnPath(int offset, int kind, int* parentKind) {
  CArea* region = m_root.Get();
  while (region) {
    if (region->kind == kind) {
      if (parentKind) *parentKind = region->parent ? region->parent->kind : CArea::kNone;
      return 1;
    }
    CArea* next = nullptr;
    for (CMyPtr<CArea>& child : region->children)
      if (child->Contains(offset)) {
        next = child.Get();
        next->Settle();
        break;
      }
    region = next;
  }
  return 0;
}

void Dic::GetPrecedingTokenTextAt(CString& out, int offset) {
  CString text, preceding;
  int code = m_root->TokenLookup(offset, text, &preceding, nullptr);
  if (code == 0)
    for (CMyPtr<CArea>& child : m_root->children)
      if (child->Contains(offset)) {
        child->Settle();
        code = child->DescribeAt(offset, text, &preceding, nullptr);
        break;
      }
  if (code != 0)
    out = preceding;
  else
    out.Empty();
}
