// The parser object, its dictionary and the parse entry points, including the incremental
// re-parse after an edit.
#include <algorithm>

#include "css/CssArea.h"

IMPLEMENT_DYNAMIC(CMildCss, CObject)
IMPLEMENT_DYNAMIC(CMildCss2, CMildCss)

using Dic = CMildCss::CAreaDic;
using CArea = Dic::CArea;

namespace {

// How far before the first changed character a re-parse cuts the tree. Whether an index
// starts a region depends on up to ten characters from it ("@font-face"), and where a
// region ends on the start test of the index after it; so a region that ends this far
// before the change is exactly what a fresh scan would make, and everything after the cut
// is scanned again.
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
  return m_root->Scan(first, last);
}

int Dic::ParseDeclarationsRange(int first, int last) {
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
  if (m_root->end < cut) return 0;
  m_root->CutAt(cut);
  m_rebuiltFrom = m_rebuiltFrom < 0 ? cut : std::min(m_rebuiltFrom, cut);
  if (m_root->Rescan() < 0) {
    m_root->CutAt(cut);
    return -1;
  }
  return 0;
}

void Dic::CollectColourRanges(ColRangeA& marks) { m_root->CollectColourRanges(marks); }

int Dic::DescribeAt(int offset, CString& text, CSub** token) {
  CString preceding;
  return m_root->DescribeAt(offset, text, &preceding, token);
}

void Dic::GetPrecedingTokenTextAt(CString& out, int offset) {
  CString text, preceding;
  int code = m_root->TokenLookup(offset, text, &preceding, nullptr);
  if (code == 0)
    for (CMyPtr<CArea>& child : m_root->children)
      if (child->Contains(offset)) {
        code = child->DescribeAt(offset, text, &preceding, nullptr);
        break;
      }
  if (code != 0)
    out = preceding;
  else
    out.Empty();
}
