// The region kinds: their scans, detail passes, re-analyses and names.
#include <algorithm>

#include "css/CssArea.h"
#include "platform/base/SmallCharSet.h"
#include "platform/base/CharClass.h"

using Dic = CMildCss::CAreaDic;
using CArea = Dic::CArea;

// ---- Comments, quotes and other text ------------------------------------------------------

int Dic::C_sCom::Scan(int first, int last) {
  ResetArea();
  start = first;
  end = last;
  // "/*/" is a whole comment: the search for "*/" starts at the comment's own '/'.
  const int close = m_dic->Text().GetText().Find(u"*/", first);
  if (close >= 0 && close + 1 <= last) end = close + 1;
  return 0;
}

int Dic::C_sCom::Rescan() { return Scan(start, m_dic->Text().GetLength() - 1); }

int Dic::C_sQuote::Scan(int first, int last) {
  ResetArea();
  start = first;
  end = last;
  const WCHAR quote = CharAt(first);
  const int close = m_dic->Text().GetText().Find(quote, first + 1);
  if (close >= 0 && close <= last) end = close;
  return 0;
}

int Dic::C_sQuote::Rescan() { return Scan(start, m_dic->Text().GetLength() - 1); }

int Dic::C_sOther::Scan(int first, int last) {
  ResetArea();
  start = first;
  end = last;
  const CString& text = m_dic->Text().GetText();
  // Within the text, only a comment, a block or an at-rule ends a run (quotes and url
  // references stay in it), and each of those begins with one of three characters.
  const bool inText = start >= 0 && start <= end && end < text.GetLength();
  for (int i = first + 1; i <= last; ++i) {
    if (inText) {
      const WCHAR c = text.str()[static_cast<std::size_t>(i)];
      if (c != u'/' && c != u'{' && c != u'@') continue;
    }
    const int k = ClassifyAreaStart(i);
    if (k != kQuote && k != kUrl && k != kOther) {
      end = i - 1;
      return 0;
    }
  }
  return 0;
}

int Dic::C_sOther::Rescan() { return Scan(start, m_dic->Text().GetLength() - 1); }

// ---- Where the scan loops begin -----------------------------------------------------------

int Dic::C_sMedia::ScanLoopStart(int last) {
  const int brace = FindCharIn(u'{', start + 1, last - 1);
  return brace < 0 ? -1 : brace + 1;
}

int Dic::C_sKeyframes::ScanLoopStart(int last) {
  const int brace = FindCharIn(u'{', start + 1, last - 1);
  return brace < 0 ? -1 : brace + 1;
}

int Dic::C_sUrl::ScanLoopStart(int last) {
  const int paren = FindCharIn(u'(', start + 1, last - 1);
  return paren < 0 ? -1 : paren + 1;
}

int Dic::C_sPage::ScanLoopStart(int last) {
  return FindCharIn(u'{', start + 1, last - 1) < 0 ? -1 : start + 1;
}

int Dic::C_sPage::Rescan() {
  // Whether the rule has a block at all decides whether its prelude is scanned; an edit
  // may have taken the '{' away.
  const int textEnd = m_dic->Text().GetLength() - 1;
  if (FindCharIn(u'{', start + 1, textEnd - 1) < 0) return Scan(start, textEnd);
  return CArea::Rescan();
}

// ---- Detail passes ------------------------------------------------------------------------

namespace {

// The first index in [from, last] that holds a space, -1 when none. The search never passes
// `last`: looking on to the next space of the text cost every at-rule and keyframe
// selector the length of the sheet after it in a sheet written without spaces.
int FindSpaceIn(const CHtmlStr& text, int from, int last) {
  last = std::min(last, text.GetLength() - 1);
  for (int i = std::max(from, 0); i <= last; ++i)
    if (text.IsSpaceAt(i)) return i;
  return -1;
}

// The first space in [from, limit], else limit.
int SpaceOrLimit(const CHtmlStr& text, int from, int limit) {
  const int space = FindSpaceIn(text, from, limit);
  return space >= 0 ? space : limit;
}

// From the child `from` on, the first child of the block that does not end before the index
// (an open child, end -1, counts as not ending). The children are in text order, so the
// declarations of a block look each for their place from where the one before stopped:
// looking from the first child every time cost a block with many comments, quoted strings
// or url references the square of their number.
INT_PTR FirstChildReaching(const CArea& block, int index, INT_PTR from) {
  INT_PTR next = from;
  while (next < block.children.GetSize() && block.children[next]->end >= 0 && block.children[next]->end < index)
    ++next;
  return next;
}

// Where a declaration of a block ends and where its value begins: the first ';' in
// [from, last] and the first ':' before it, each outside the block's comments, quoted strings
// and url references (its child regions) and outside round and square brackets; -1 for
// either when there is none. A url region begins with the ':' or blank before "url(", which
// itself stands outside. The children before `reached` end before `from`. One pass finds
// both, and the text between two regions is read without looking at the regions again.
struct DeclarationMarks {
  int semicolon = -1;
  int colon = -1;
};

// The characters FindDeclarationMarks looks at; it passes all others.
constexpr SmallCharSet kDeclarationMarks(u";:()[]");

DeclarationMarks FindDeclarationMarks(const CArea& block, int from, int last, INT_PTR reached) {
  DeclarationMarks marks;
  const std::u16string& text = block.m_dic->Text().GetText().str();
  last = std::min(last, static_cast<int>(text.size()) - 1);
  const INT_PTR count = block.children.GetSize();
  INT_PTR next = reached;  // the first child that may hold or follow the index
  int depth = 0;
  for (int i = std::max(from, 0); i <= last;) {
    while (next < count && block.children[next]->end >= 0 && block.children[next]->end < i) ++next;
    // The stretch of text from i that no region covers.
    int stretchLast = last;
    if (next < count) {
      const CArea& region = *block.children[next];
      const bool urlLead = region.kind == CArea::kUrl;
      if (region.start <= i && !(urlLead && region.start == i)) {
        if (region.end < 0) return marks;
        i = region.end + 1;
        continue;
      }
      stretchLast = std::min(last, urlLead ? region.start : region.start - 1);
    }
    for (; i <= stretchLast; ++i) {
      const WCHAR c = text[static_cast<std::size_t>(i)];  // i lies in [0, last], inside the text
      if (!kDeclarationMarks.Has(c)) continue;
      if (depth == 0) {
        if (c == u';') {
          marks.semicolon = i;
          return marks;
        }
        if (c == u':' && marks.colon < 0) marks.colon = i;
      }
      if (c == u'(' || c == u'[')
        ++depth;
      else if ((c == u')' || c == u']') && depth > 0)
        --depth;
    }
  }
  return marks;
}

// Whether [first, last] keeps any text when trimmed as a text trims all its blanks: white
// space off both ends, then no-break spaces off both ends. Read in place: copying every run
// of other text to trim it was one of the parse's largest costs.
bool HoldsMoreThanBlanks(const CString& text, int first, int last) {
  if (first < 0 || last < first || first >= text.GetLength()) return false;
  int a = first;
  int b = std::min(last, text.GetLength() - 1);
  while (a <= b && CharIsWideSpace(text[b])) --b;
  while (a <= b && CharIsWideSpace(text[a])) ++a;
  while (a <= b && text[b] == 0xA0) --b;
  while (a <= b && text[a] == 0xA0) ++a;
  return a <= b;
}

// The first index from `from` that is neither blank nor in one of the block's comments. The
// children before `reached` end before `from`.
int SkipBlanksAndComments(const CArea& block, int from, INT_PTR reached) {
  const CHtmlStr& text = block.m_dic->Text();
  int i = text.SkipBlanks(from);
  for (INT_PTR k = reached; k < block.children.GetSize(); ++k) {
    const CArea* region = block.children[k].Get();
    if (region->end >= 0 && region->end < i) continue;
    if (region->start != i || region->kind != CArea::kComment) break;
    if (region->end < 0) return text.GetLength();
    i = text.SkipBlanks(region->end + 1);
  }
  return i;
}

}  // namespace

void Dic::C_sRule::ReadDeclarations() {
  const int brace = FindCharIn(u'{', start, end - 1);
  int pos = brace >= 0 ? brace + 1 : start;
  const int last = CharAt(end) == u'}' ? end - 1 : end;
  INT_PTR reached = 0;  // the children before it end before pos
  const SubTokenGathering gathering(tokens);
  while (pos <= last) {
    reached = FirstChildReaching(*this, pos, reached);
    const int a = SkipBlanksAndComments(*this, pos, reached);
    if (a > last) break;
    const DeclarationMarks marks = FindDeclarationMarks(*this, a, last, reached);
    const int declarationLast = marks.semicolon < 0 ? last : marks.semicolon - 1;
    pos = declarationLast + 2;
    if (a > declarationLast) continue;  // an empty declaration
    const int colon = marks.colon;
    if (colon < 0) {
      AddPlainToken(a, declarationLast, kCssPropertyName);
      continue;
    }
    AddPlainToken(a, colon - 1, kCssPropertyName);
    SubTokenGathering::Add(tokens, new CSub_Val(&m_dic->Text(), colon + 1, declarationLast));
  }
}

int Dic::C_sRule::NestedDepth() const {
  int depth = 0;
  for (const CArea* a = parent; a; a = a->parent) ++depth;
  return depth;
}

int Dic::C_sRule::Analyse() {
  tokens.RemoveAll();
  if (CArea::Analyse() < 0) return -1;
  ReadDeclarations();
  return 0;
}

int Dic::C_sRule::Reanalyse(int offset) {
  tokens.RemoveAll();
  if (CArea::Reanalyse(offset) < 0) return -1;
  ReadDeclarations();
  return 0;
}

void Dic::C_sMedia::MakeToken() {
  if (CArea* first = GetFirstChild()) AddPlainToken(start + 6, first->start - 2, kCssMediaQuery);
}

int Dic::C_sMedia::Analyse() {
  tokens.RemoveAll();
  if (CArea::Analyse() < 0) return -1;
  MakeToken();
  return 0;
}

int Dic::C_sMedia::Reanalyse(int offset) {
  tokens.RemoveAll();
  if (CArea::Reanalyse(offset) < 0) return -1;
  MakeToken();
  return 0;
}

void Dic::C_sKeyframes::MakeToken() {
  CArea* first = GetFirstChild();
  if (!first) return;
  const CHtmlStr& text = m_dic->Text();
  const int b = text.SkipBlanks(start + 10);
  const int e = SpaceOrLimit(text, b, first->start - 2);
  AddPlainToken(b, e, kCssAnimationName);
}

int Dic::C_sKeyframes::Analyse() {
  tokens.RemoveAll();
  if (CArea::Analyse() < 0) return -1;
  MakeToken();
  return 0;
}

int Dic::C_sKeyframes::Reanalyse(int offset) {
  tokens.RemoveAll();
  if (CArea::Reanalyse(offset) < 0) return -1;
  MakeToken();
  return 0;
}

int Dic::C_sPage::Analyse() {
  tokens.RemoveAll();
  if (CArea::Analyse() < 0) return -1;
  if (CArea* first = GetFirstChild()) AddPlainToken(start + 5, first->start - 1, kCssPageSelector);
  return 0;
}

int Dic::C_sPage::Reanalyse(int offset) {
  tokens.RemoveAll();
  if (CArea::Reanalyse(offset) < 0) return -1;
  CArea* first = GetFirstChild();
  if (!first) return 0;
  // After a re-analysis the page selector is the first word after "@page". The word is
  // looked for only in the prelude, so that it never reaches into the block or beyond.
  const CHtmlStr& text = m_dic->Text();
  const int preludeLast = first->start - 1;
  const int s = FindSpaceIn(text, start, preludeLast);
  if (s < 0) return 0;
  const int b = text.SkipBlanks(s);
  if (b >= text.GetLength() || b > preludeLast) return 0;
  const int next = FindSpaceIn(text, b + 1, preludeLast);
  const int e = next >= 0 ? next - 1 : preludeLast;
  AddPlainToken(b, e, kCssPageSelector);
  return 0;
}

int Dic::C_sOther::Analyse() {
  tokens.RemoveAll();
  selector.Reset();
  if (CArea::Analyse() < 0) return -1;
  const CHtmlStr& text = m_dic->Text();
  const int parentKind = parent ? parent->kind : kNone;
  switch (parentKind) {
    case kNone:
    case kRoot:
    case kMedia:
      if (HoldsMoreThanBlanks(text.GetText(), start, end)) selector.Parse(start, end);
      break;
    case kImport:
    case kCharset:
    case kNamespace: {
      const int s = FindSpaceIn(text, start, end);
      if (s < 0) break;
      const int b = text.SkipBlanks(s);
      if (b > end) break;
      AddPlainToken(b, end,
                    parentKind == kImport    ? kCssUrl
                    : parentKind == kCharset ? kCssCharset
                                             : kCssNamespacePrefix);
      break;
    }
    case kKeyframes: {
      // A run of blanks gives an empty selector right after it, also when the region after
      // the run begins with a blank (" url("): a token beyond its region would be moved
      // wrongly when an edit before it moves the region.
      const int b = std::min(text.SkipBlanks(start), end + 1);
      AddPlainToken(b, SpaceOrLimit(text, b, end), kCssKeyframeSelector);
      break;
    }
    default: break;
  }
  return 0;
}

int Dic::C_sOther::Describe(int offset, CString* text, const CSub** preceding, CSub** token) {
  const int code = selector.TypeAt(offset, text);
  if (code >= 1) {
    if (token) *token = nullptr;
    return code;
  }
  return DescribeWithTokens(offset, text, preceding, token);
}

// ---- Names --------------------------------------------------------------------------------

namespace {

int Named(CString* name, LPCWSTR text, int code) {
  if (name) *name = text;
  return code;
}

}  // namespace

int Dic::C_sCom::GetKindName(int, CString* name) { return Named(name, u"コメント", kCssComment); }

int Dic::C_sRule::GetKindName(int, CString* name) {
  return Named(name, u"スタイル規則", kCssUncategorized);
}

int Dic::C_sMedia::GetKindName(int, CString* name) {
  return Named(name, u"対象メディア指定のスタイル規則", kCssUncategorized);
}

int Dic::C_sPage::GetKindName(int, CString* name) {
  return Named(name, u"ページ指定スタイル規則", kCssUncategorized);
}

int Dic::C_sFontface::GetKindName(int, CString* name) {
  return Named(name, u"フォント名の定義", kCssUncategorized);
}

int Dic::C_sImport::GetKindName(int, CString* name) {
  return Named(name, u"スタイルファイルの読み込み", kCssUncategorized);
}

int Dic::C_sCharset::GetKindName(int, CString* name) {
  return Named(name, u"このスタイル文を記述する文字セット", kCssUncategorized);
}

int Dic::C_sNamespace::GetKindName(int, CString* name) {
  return Named(name, u"スタイルでの名前空間の定義", kCssUncategorized);
}

int Dic::C_sKeyframes::GetKindName(int, CString* name) {
  return Named(name, u"キーフレームの定義", kCssUncategorized);
}

int Dic::C_sOther::GetKindName(int, CString* name) {
  if (!parent) return Named(name, u"", kCssUncategorized);
  switch (parent->kind) {
    case kRule: return Named(name, u"スタイル規則", kCssUncategorized);
    case kMedia: return Named(name, u"対象メディア指定付スタイル規則", kCssUncategorized);
    case kPage: return Named(name, u"ページ指定付スタイル規則", kCssUncategorized);
    case kFontface: return Named(name, u"フォント名定義", kCssUncategorized);
    case kImport: return Named(name, u"外部スタイルシートの読込", kCssUncategorized);
    case kCharset: return Named(name, u"外部スタイルシートの記述文字セット", kCssUncategorized);
    case kNamespace: return Named(name, u"スタイルでの名前空間定義", kCssUncategorized);
    default: return Named(name, u"", kCssNoClass);
  }
}
