// The region base: classification of a region start, the scan loop shared by the kinds,
// child scans, the cut and rescan of the incremental re-parse, the detail pass and the
// description at an offset.
#include <algorithm>

#include "css/CssArea.h"
#include "platform/base/SmallCharSet.h"
#include "css/TextIndex.h"

using Dic = CMildCss::CAreaDic;
using CArea = Dic::CArea;

CArea::CArea(CAreaDic* dic) : m_dic(dic), selector(dic) {}

CArea::~CArea() = default;

WCHAR CArea::CharAt(int index) const {
  const CHtmlStr& text = m_dic->Text();
  // The index was tested, so the character is read without the string's own test (the
  // scan reads every character of the sheet this way).
  return (index >= 0 && index < text.GetLength()) ? text.GetText().GetString()[index] : 0;
}

int CArea::FindCharIn(WCHAR ch, int from, int last) const {
  const CString& text = m_dic->Text().GetText();
  last = std::min(last, text.GetLength() - 1);
  const char16_t* const chars = text.GetString();
  for (int i = std::max(from, 0); i <= last; ++i)
    if (chars[i] == ch) return i;
  return -1;
}

int CArea::IsStopRequested() const { return m_dic->Owner() ? m_dic->Owner()->IsStopRequested() : 0; }

namespace {

// The characters at which a region other than plain text may begin (see ClassifyAreaStart).
constexpr SmallCharSet kRegionStarts(u"/{\"'@: ");

bool MayBeginRegion(WCHAR c) { return kRegionStarts.Has(c); }

}  // namespace

int CArea::ClassifyAreaStart(int index) const {
  const CHtmlStr& text = m_dic->Text();
  const std::u16string& s = text.GetText().str();
  const int length = static_cast<int>(s.size());
  if (start < 0 || end >= length || index < start || index > end || end < start)
    return kNone;
  // The scans ask this of every character of a sheet, and only a few characters begin
  // anything: the others are answered by their first test.
  const WCHAR c = s[static_cast<std::size_t>(index)];
  if (!MayBeginRegion(c)) return kOther;
  if (c == u'/' && index + 1 < length && s[static_cast<std::size_t>(index) + 1] == u'*') return kComment;
  if (c == u'{') return kRule;
  if (c == u'"' || c == u'\'') return kQuote;
  // The character after it tells which one name it may begin (ASCII letters alone match
  // their other case).
  const WCHAR next = index + 1 < length ? static_cast<WCHAR>(s[static_cast<std::size_t>(index) + 1] | 0x20) : 0;
  if (c == u'@') {
    switch (next) {
      case u'm': return text.StartsWithAt(index, u"@media") ? kMedia : kOther;
      case u'p': return text.StartsWithAt(index, u"@page") ? kPage : kOther;
      case u'f': return text.StartsWithAt(index, u"@font-face") ? kFontface : kOther;
      case u'i': return text.StartsWithAt(index, u"@import") ? kImport : kOther;
      case u'c': return text.StartsWithAt(index, u"@charset") ? kCharset : kOther;
      case u'n': return text.StartsWithAt(index, u"@namespace") ? kNamespace : kOther;
      case u'k': return text.StartsWithAt(index, u"@keyframes") ? kKeyframes : kOther;
      default: return kOther;
    }
  }
  if ((c == u':' || c == u' ') && next == u'u' && text.StartsWithAt(index + 1, u"url(")) return kUrl;
  return kOther;
}

CArea* CArea::CreateChildArea(int childKind) {
  CArea* child = nullptr;
  switch (childKind) {
    case kComment: child = new C_sCom(m_dic); break;
    case kRule: child = new C_sRule(m_dic); break;
    case kMedia: child = new C_sMedia(m_dic); break;
    case kQuote: child = new C_sQuote(m_dic); break;
    case kUrl: child = new C_sUrl(m_dic); break;
    case kPage: child = new C_sPage(m_dic); break;
    case kFontface: child = new C_sFontface(m_dic); break;
    case kImport: child = new C_sImport(m_dic); break;
    case kCharset: child = new C_sCharset(m_dic); break;
    case kNamespace: child = new C_sNamespace(m_dic); break;
    case kKeyframes: child = new C_sKeyframes(m_dic); break;
    default: child = new C_sOther(m_dic); break;
  }
  child->kind = childKind;
  child->parent = this;
  children.Add(CMyPtr<CArea>(child));
  return child;
}

CArea* CArea::LastChild() const {
  return children.IsEmpty() ? nullptr : children[children.GetSize() - 1].Get();
}

CArea* CArea::GetFirstChild() const { return children.IsEmpty() ? nullptr : children[0].Get(); }

int CArea::FindBlockChildFrom(int index) const {
  for (INT_PTR i = std::max(index, 0); i < children.GetSize(); ++i)
    if (children[i]->kind == kRule) return static_cast<int>(i);
  return -1;
}

bool CArea::IsTokenAfterPrevious(int index) const {
  if (index <= 0) return true;
  if (index >= tokens.GetSize()) return false;
  return tokens[index]->start > tokens[index - 1]->end;
}

void CArea::ResetArea() {
  m_analysed = false;
  children.RemoveAll();
  tokens.RemoveAll();
  selector.Reset();
  start = end = -1;
}

void CArea::Shift(int delta) {
  Settle();
  ShiftTextRange(start, end, delta);
  for (CMyPtr<CArea>& child : children) child->Shift(delta);
  for (CSubPtr& token : tokens) token->Shift(delta);
  selector.Shift(delta);
}

void CArea::ShiftLater(int delta) {
  ShiftTextRange(start, end, delta);
  m_insideLag += delta;
}

void CArea::SettleInside() {
  const int delta = m_insideLag;
  m_insideLag = 0;
  for (CMyPtr<CArea>& child : children) child->Shift(delta);
  for (CSubPtr& token : tokens) token->Shift(delta);
  selector.Shift(delta);
}

void CArea::GetText(CString& out) const {
  const int length = m_dic->Text().GetLength();
  if (start < 0 || end < start || start >= length) {
    out.Empty();
    return;
  }
  out = m_dic->Text().GetText().Mid(start, std::min(end, length - 1) - start + 1);
}

void CArea::GetTextWithKind(CString& out) const {
  CString text;
  GetText(text);
  out.Format(u"%d:%s", kind, text.GetString());
}

// ---- Scanning -----------------------------------------------------------------------------

int CArea::Scan(int first, int last) {
  ResetArea();
  start = first;
  end = last;
  const int i = ScanLoopStart(last);
  if (i < 0) return 0;
  return ScanLoop(i, last);
}

int CArea::ScanAndReset(int first, int last) {
  const int r = Scan(first, last);
  if (r == 0) m_dic->m_scanStopOffset = -1;
  return r;
}

int CArea::ScanChild(int childKind, int& p, int last) {
  if (IsStopRequested()) {
    m_dic->m_scanStopOffset = start;
    end = -1;
    return -1;
  }
  CArea* child = CreateChildArea(childKind);
  if (child->Scan(p, last) < 0) return -1;
  const int e = child->end;
  if (e >= 0 && e < end) {
    p = e + 1;
    return 1;
  }
  p = end + 1;
  return 0;
}

void CArea::CloseRun(int first, int last) {
  CArea* run = CreateChildArea(kOther);
  run->start = first;
  run->end = last;
}

bool CArea::AfterChild(const CArea* child, int& i) {
  if (EndsWithFirstBlock() && child->kind == kRule && child->end >= 0) {
    end = child->end;
    return true;
  }
  const int e = child->end;
  if (e >= 0 && e < end) {
    i = e + 1;
    return false;
  }
  return true;
}

int CArea::ScanLoop(int i, int last) {
  int runStart = -1;
  // What the kind of area answers is the same for every character: asked once. Most
  // characters begin no region, and an area that takes no plain child only looks whether
  // such a character is its terminator; that is done here without the calls below.
  const std::u16string& s = m_dic->Text().GetText().str();
  const WCHAR terminator = Terminator();
  const bool makesRuns = MakesRuns();
  const bool plainChildren = Accepts(kOther);
  SmallCharSet stops = kRegionStarts;
  const bool wideTerminator = terminator && !stops.Add(terminator);
  while (i <= last) {
    // The root's children tile the text, so where one of them begins the root's scan
    // depends on nothing before it: from a place a re-parse can take the old regions over.
    if (!parent && m_dic->TakeOverAt(i)) return 0;
    if (!plainChildren && start >= 0 && start <= i && i <= end && end < static_cast<int>(s.size()) &&
        !MayBeginRegion(s[static_cast<std::size_t>(i)])) {
      // The whole stretch of such characters is passed here, reading the text directly: a
      // run begins at its first character unless that ends the area, and the stretch ends at
      // the first character that may begin a region or is the terminator. A blank or ':'
      // begins a region only before "url(", so one before anything but a 'u' is passed too.
      const char16_t* const chars = s.data();
      const int textLength = static_cast<int>(s.size());
      const int stop = std::min(last, end);
      if (makesRuns && runStart < 0 && !(terminator && chars[i] == terminator)) runStart = i;
      for (; i <= stop; ++i) {
        const char16_t c = chars[i];
        if (!stops.Has(c)) {
          if (wideTerminator && c == terminator) break;
          continue;
        }
        if ((c != u' ' && c != u':') || c == terminator || (i + 1 < textLength && (chars[i + 1] | 0x20) == u'u'))
          break;
      }
      if (i <= stop && terminator && chars[i] == terminator && !MayBeginRegion(chars[i])) {
        if (runStart >= 0) CloseRun(runStart, i - 1);
        end = i;
        return 0;
      }
      continue;
    }
    const int k = ClassifyAreaStart(i);
    if (k < 0) {
      if (EndsOnUnclassified()) {
        end = last;
        return 0;
      }
      ++i;
      continue;
    }
    if (Accepts(k)) {
      if (runStart >= 0) CloseRun(runStart, i - 1);
      runStart = -1;
      int p = i;
      const int r = ScanChild(k, p, last);
      if (r < 0) return -1;
      if (AfterChild(LastChild(), i)) return 0;
      continue;
    }
    if (terminator && CharAt(i) == terminator) {
      if (runStart >= 0) CloseRun(runStart, i - 1);
      end = i;
      return 0;
    }
    if (makesRuns && k == kOther && runStart < 0) runStart = i;
    ++i;
  }
  return 0;
}

void CArea::CutAt(int offset) {
  m_analysed = false;
  if (start >= offset) {
    tokens.RemoveAll();
  } else {
    while (!tokens.IsEmpty() && tokens[tokens.GetSize() - 1]->end >= offset)
      tokens.RemoveAt(tokens.GetSize() - 1);
  }
  while (!children.IsEmpty()) {
    CArea* child = LastChild();
    if (child->start >= offset) {
      children.RemoveAt(children.GetSize() - 1);
      continue;
    }
    if (child->end >= offset || child->end < 0) {
      if (child->kind == kOther && MakesRuns()) {
        // A run knows nothing of this region's terminator: the rescan opens it afresh.
        children.RemoveAt(children.GetSize() - 1);
      } else {
        child->Settle();
        child->CutAt(offset);
        child->end = -1;
      }
    }
    break;
  }
}

int CArea::Rescan() {
  if (IsStopRequested()) {
    end = -1;
    m_dic->m_scanStopOffset = start;
    return -1;
  }
  const int textEnd = m_dic->Text().GetLength() - 1;
  if (children.IsEmpty()) return Scan(start, textEnd);
  CArea* last = LastChild();
  if (last->end < 0 && last->Rescan() < 0) return -1;
  end = textEnd;
  int i = -1;
  if (AfterChild(last, i)) return 0;
  return ScanLoop(i, textEnd);
}

void CArea::CopyFrom(CArea& other) {
  other.Settle();
  start = other.start;
  end = other.end;
  kind = other.kind;
  tokens = other.tokens;
  children.RemoveAll();
  for (CMyPtr<CArea>& child : other.children) {
    CArea* copy = new CArea(m_dic);
    copy->parent = this;
    copy->CopyFrom(*child);
    children.Add(CMyPtr<CArea>(copy));
  }
}

// ---- Detail pass --------------------------------------------------------------------------

int CArea::Analyse() {
  if (IsStopRequested()) {
    m_dic->m_analysisStopOffset = start;
    return -1;
  }
  if (!parent) m_dic->SettleLagBefore(children.GetSize());
  for (CMyPtr<CArea>& child : children) {
    child->Settle();
    if (child->Analyse() < 0) return -1;
    if (!parent) child->m_analysed = true;
  }
  if (!parent) {
    m_dic->m_rebuiltFrom = -1;
    m_dic->m_analysedFrom = 0;
  }
  return 0;
}

int CArea::AnalyseAndReset() {
  const int r = Analyse();
  if (r == 0) m_dic->m_analysisStopOffset = -1;
  return r;
}

int CArea::Reanalyse(int offset) {
  if (IsStopRequested()) {
    m_dic->m_analysisStopOffset = start;
    return -1;
  }
  if (!parent) return ReanalyseRoot(offset);
  for (CMyPtr<CArea>& child : children) {
    if (child->end < offset) continue;
    child->Settle();
    if (child->Reanalyse(offset) < 0) return -1;
  }
  return 0;
}

int CArea::ReanalyseRoot(int offset) {
  CAreaDic& dic = *m_dic;
  if (dic.m_rebuiltFrom >= 0) offset = std::min(offset, dic.m_rebuiltFrom);
  // Only the children before the first of those that all have their tokens can need work.
  const INT_PTR count = children.GetSize();
  const INT_PTR past = std::clamp<INT_PTR>(dic.m_analysedFrom, 0, count);
  // The children tile the text in order: those that end before the offset are passed over
  // by halving. An open last child (end -1) breaks the order; then all are looked at.
  const INT_PTR from = count > 0 && dic.ChildEnd(count - 1) >= 0 ? dic.FirstChildFrom(offset, past) : 0;
  dic.SettleLagBefore(past);
  INT_PTR analysedFrom = from;
  for (INT_PTR i = from; i < past; ++i) {
    CArea* child = children[i].Get();
    if (child->m_analysed) continue;
    if (child->end < offset) {
      analysedFrom = i + 1;
      continue;
    }
    child->Settle();
    if (child->Reanalyse(offset) < 0) return -1;
    child->m_analysed = true;
  }
  dic.m_analysedFrom = std::min(dic.m_analysedFrom, analysedFrom);
  dic.m_rebuiltFrom = -1;
  return 0;
}

CMildCss::CAreaDic::CSub* CArea::AddPlainToken(int first, int last, int code) {
  CSub* token = new CSub(&m_dic->Text(), first, last, code);
  SubTokenGathering::Add(tokens, token);
  return token;
}

INT_PTR CArea::CountColourMarks() const {
  INT_PTR count = selector.CountColourMarks();
  for (const CMyPtr<CArea>& child : children) count += child->CountColourMarks();
  for (const CSubPtr& token : tokens) count += token->CountColourMarks();
  return count;
}

void CArea::CollectColourRanges(ColRangeA& marks) const {
  const bool outermost = marks.BeginCollecting();
  // Counting first lets the array grow once instead of being copied as it doubles.
  if (outermost) marks.Reserve(CountColourMarks());
  for (const CMyPtr<CArea>& child : children) child->CollectColourRanges(marks);
  for (const CSubPtr& token : tokens) token->AddColourRanges(marks);
  selector.AddColourRanges(marks);
  if (outermost) marks.EndCollecting();
}

// ---- Descriptions -------------------------------------------------------------------------

void CArea::CatchUp() {
  const int stop = m_dic->m_analysisStopOffset;
  if (stop == -1 || !m_dic->Owner()) return;
  CHtmlStr& text = m_dic->Text();
  CHtmlStr& analysed = m_dic->Owner()->AnalysedText();
  int d = text.FindFirstDifference(0, analysed.GetText().GetString());
  if (d < 0) return;  // the texts are equal
  if (d > 0 && (d == text.GetLength() || d == analysed.GetLength())) --d;
  d = std::min(d, stop);
  if (Reanalyse(d) < 0) analysed.SetText(text.GetText().Left(stop).GetString());
}

int CArea::TokenLookup(int offset, CString* text, const CSub** preceding, CSub** token) const {
  const INT_PTR i = FirstReaching(tokens, offset);
  if (i < tokens.GetSize()) {
    CSub* t = tokens[i].Get();
    if (t->Contains(offset)) {
      if (i > 0 && preceding) *preceding = tokens[i - 1].Get();
      const int code = t->Describe(offset, text, preceding, nullptr);
      if (token) *token = t;
      return code;
    }
    // t starts after the offset; the token before it ends before the offset.
    if (i > 0 && preceding) *preceding = tokens[i - 1].Get();
  }
  if (text) text->Empty();
  return 0;
}

CArea* CArea::ChildHolding(int offset) const {
  const INT_PTR count = children.GetSize();
  if (count == 0) return nullptr;
  const bool open = parent ? children[count - 1]->end < 0 : m_dic->ChildEnd(count - 1) < 0;
  if (open) {
    for (const CMyPtr<CArea>& child : children)
      if (child->Contains(offset)) return child.Get();
    return nullptr;
  }
  const INT_PTR i = parent ? FirstReaching(children, offset) : m_dic->FirstChildFrom(offset, count);
  return i < count && children[i]->Contains(offset) ? children[i].Get() : nullptr;
}

int CArea::DescribeWithTokens(int offset, CString* text, const CSub** preceding, CSub** token) {
  const int code = TokenLookup(offset, text, preceding, token);
  if (code != 0) return code;
  if (CArea* child = ChildHolding(offset)) {
    child->Settle();
    const int childCode = child->Describe(offset, text, preceding, token);
    if (childCode != 0) return childCode;
  }
  if (token) *token = nullptr;
  return GetKindName(offset, text);
}

int CArea::DescribeAt(int offset, CString& text, CString* preceding, CSub** token) {
  const CSub* before = nullptr;
  const int code = Describe(offset, &text, preceding ? &before : nullptr, token);
  if (before) before->GetText(*preceding);
  return code;
}

int CArea::Describe(int offset, CString* text, const CSub** preceding, CSub** token) {
  // The catch-up re-analyses only this region and what lies inside it, so a preceding
  // token found further up stays.
  CatchUp();
  return DescribeWithTokens(offset, text, preceding, token);
}

int CArea::GetKindName(int offset, CString* name) {
  if (name) name->Empty();
  return 0;
}
