#include "text/BinderArray.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "text/StrArray.h"

namespace {

// The characters [from, to) of a text, compared in place: the texts followed here are whole
// pages, too large to copy for a comparison.
std::u16string_view Chars(const CString& text, int from, int to) {
  return std::u16string_view(text.GetString() + from, static_cast<std::size_t>(to - from));
}

// A value as the context gives it, with one pair of enclosing quotes removed.
CString WithoutQuotes(const CString& value) {
  const int n = value.GetLength();
  if (n == 0) return value;
  const char16_t first = value[0];
  if (first != u'"' && first != u'\'') return value;
  if (n >= 2 && value[n - 1] == first) return value.Mid(1, n - 2);
  return value.Mid(1);
}

// "LI（タグ名） : リストの行要素 [閉タグ省略可] [ブロック]" for a known tag (the text is
// upper-cased in place); the text and "（カスタムタグ名）" otherwise.
CString TagTip(CString& text, LPCWSTR kind) {
  CString description;
  int rule = -1, display = -1;
  if (!CBinderArray::GetTagInfo(text.GetString(), description, rule, display))
    return text + u"（カスタムタグ名）";
  text.MakeUpper();
  return text + kind + description + u" " + CBinderArray::GetEndTagRuleLabel(rule) + u" " +
         CBinderArray::GetDisplayLabel(display);
}

}  // namespace

// ---- CTagAnalBinder ----------------------------------------------------------------------------

void CTagAnalBinder::Analyze(LPCWSTR text) {
  CTagAnal* fresh = new CTagAnal;
  fresh->Analyze(text);
  delete analyser;
  analyser = fresh;
}

CTagAnalBinder::~CTagAnalBinder() { delete analyser; }

// ---- CBinderArray ------------------------------------------------------------------------------

CBinderArray::CBinderArray() { attrsinfo::GetGlobal().Load(); }

CBinderArray::~CBinderArray() { RemoveAll(); }

int CBinderArray::FindKey(int key) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i)->key == key) return static_cast<int>(i);
  return -1;
}

int CBinderArray::Add(int key, LPCWSTR text) {
  CTagAnalBinder* binder = new CTagAnalBinder(key);
  binder->Analyze(text);
  return static_cast<int>(CArray::Add(binder));
}

void CBinderArray::SetText(int key, LPCWSTR text) {
  const int i = FindKey(key);
  if (i < 0) {
    Add(key, text);
    return;
  }
  CTagAnalBinder* binder = GetAt(i);
  binder->version = -1;
  if (binder->analyser)
    binder->analyser->SetText(text);
  else
    binder->Analyze(text);
}

void CBinderArray::ReceiveEdits(const CTextEditRun& run) {
  if (!run.IsFollowed()) return;
  if (run.firstSeq > LastReceived() + 1) {
    // Edits between were never received: nothing before the run can be followed.
    m_log.clear();
    m_logFirst = run.firstSeq;
  }
  for (std::size_t k = 0; k < run.edits.size(); ++k)
    if (run.firstSeq + static_cast<long long>(k) > LastReceived()) m_log.push_back(run.edits[k]);
  while (m_log.size() > kKeptEdits) {
    m_log.pop_front();
    ++m_logFirst;
  }
}

bool CBinderArray::CatchUp(CTagAnalBinder& binder, long long version, int start, int length,
                           const CString& piece, const CString& tail) {
  if (!binder.analyser || binder.version < m_logFirst - 1 || binder.version > version ||
      version > LastReceived() || binder.analyser->text.GetLength() < binder.prefix)
    return false;
  // The edits inside the analysed characters are merged into one: the analyser is told only
  // the span between the first character any of them changed and the last, whose new text is
  // the piece's. So a key typed and deleted again changes nothing, and a run of keys costs one
  // re-parse.
  int s = binder.start;
  int p = binder.prefix;
  int head = INT_MAX;  // the first changed character
  int kept = INT_MAX;  // how many analysed characters at their end no edit changed
  for (long long seq = binder.version + 1; seq <= version; ++seq) {
    const text_edit& e = m_log[static_cast<std::size_t>(seq - m_logFirst)];
    const int inserted = e.inserted.GetLength();
    if (e.first + e.removed <= s) {
      // Before the piece (an insertion at its start too): the piece only moves.
      s += inserted - e.removed;
      continue;
    }
    if (e.first < s) return false;  // across the piece's start
    const int at = e.first - s;
    if (at >= p) continue;  // behind the analysed characters
    const int cut = std::min(e.removed, p - at);
    p += inserted - cut;
    head = std::min(head, at);
    kept = std::min(kept, p - at - inserted);
  }
  if (s != start || p > piece.GetLength()) return false;
  CTagAnal& analysis = *binder.analyser;
  const int oldPrefix = binder.prefix;
  binder.version = version;
  binder.start = s;
  binder.prefix = p;
  // Behind the analysed characters the text becomes the piece's first `length` and the tail.
  const int from = std::min(p, length);
  if (head == INT_MAX) return true;
  kept = std::min({kept, oldPrefix - head, p - head});
  // Edits that undid each other (a key typed and deleted again) change nothing.
  if (oldPrefix == p && Chars(analysis.text.GetText(), head, p - kept) == Chars(piece, head, p - kept)) return true;
  if (from - (p - kept) > kMergeGap) {
    // Far above the caret: the edited span and the end are told apart.
    analysis.ReplaceText(head, oldPrefix - kept - head, piece.GetString() + head, p - kept - head);
    return true;
  }
  // Near it: one replacement from the first changed character on.
  const CString behind = piece.Mid(head, length - head) + tail;
  analysis.ReplaceText(head, analysis.text.GetLength() - head, behind.GetString(), behind.GetLength());
  binder.prefix = length;
  return true;
}

CTagAnal* CBinderArray::Follow(int key, const CTextEditRun& run, int start, const CString& piece,
                               int length, LPCWSTR suffix) {
  ReceiveEdits(run);
  length = std::clamp(length, 0, piece.GetLength());
  const CString tail(suffix ? suffix : u"");
  const int i = FindKey(key);
  CTagAnalBinder* binder = i >= 0 ? GetAt(i) : nullptr;
  if (binder && run.IsFollowed() && CatchUp(*binder, run.Version(), start, length, piece, tail)) {
    // The analysed text is the piece's first `prefix` characters and the last suffix (or, when
    // the edits were merged with the end, already the text asked for): one replacement behind
    // them makes it the piece's first `length` and this suffix.
    CTagAnal& analysis = *binder->analyser;
    const int from = std::min(binder->prefix, length);
    const CString behind = piece.Mid(from, length - from) + tail;
    const int analysed = analysis.text.GetLength();
    // The same text again leaves the tree, and the nodes handed out from it, as they are.
    if (analysed - from != behind.GetLength() ||
        Chars(analysis.text.GetText(), from, analysed) != Chars(behind, 0, behind.GetLength()))
      analysis.ReplaceText(from, analysed - from, behind.GetString(), behind.GetLength());
    binder->prefix = length;
    return binder->analyser;
  }
  SetText(key, (piece.Left(length) + tail).GetString());
  binder = GetAt(FindKey(key));
  if (run.IsFollowed()) {
    binder->version = run.Version();
    binder->start = start;
    binder->prefix = length;
  }
  return binder->analyser;
}

int CBinderArray::GetContextAt(int key, LPCWSTR text, const int* index, CString& outText,
                               CTagAnal::CFinder** node, CString& name, CString& value,
                               CString& tagName) {
  SetText(key, text);
  const int i = FindKey(key);
  if (i >= 0 && index) return ContextOf(GetAt(i)->analyser, *index, outText, node, name, value, tagName);
  return ContextOf(nullptr, 0, outText, node, name, value, tagName);
}

int CBinderArray::GetContextAt(int key, const CTextEditRun& run, int start, const CString& piece,
                               int index, CString& outText, CTagAnal::CFinder** node, CString& name,
                               CString& value, CString& tagName) {
  CTagAnal* analysis = Follow(key, run, start, piece, piece.GetLength(), u"");
  return ContextOf(analysis, index, outText, node, name, value, tagName);
}

int CBinderArray::ContextOf(CTagAnal* analysis, int index, CString& outText, CTagAnal::CFinder** node,
                            CString& name, CString& value, CString& tagName) {
  CTagAnal::CFinder* found = nullptr;
  int code = CTagAnal::kContextNone;
  if (analysis) code = analysis->GetContextAt(found, index, outText, name, value);
  if (code != CTagAnal::kContextNone && found) {
    if (node) *node = found;
    tagName = found->name;
    return code;
  }
  if (node) *node = nullptr;
  tagName.Empty();
  return 0;
}

void CBinderArray::RemoveAll() {
  for (CTagAnalBinder* binder : *this) delete binder;
  CArray::RemoveAll();
}

// ---- Tips ----------------------------------------------------------------------------------------

void CBinderArray::BuildContextTipText(int code, CString& text, CString& tip, LPCWSTR name,
                                       LPCWSTR value, LPCWSTR element) {
  CString note;
  switch (code) {
    case CTagAnal::kContextTagName:
      tip = TagTip(text, u"（タグ名） : ");
      return;
    case CTagAnal::kContextEndTag:
      tip = TagTip(text, u"（閉じタグ） : ");
      return;
    case CTagAnal::kContextAttrName:
      GetAttrDescription(text.GetString(), note, attr_info::kHtmlAttribute);
      tip = text + u"（属性名） : " + note;
      return;
    case CTagAnal::kContextAttrValue:
      // The vocabulary holds values without quotes; a quoted value is the usual case.
      GetAttrValueNote(WithoutQuotes(text).GetString(), note, name, element,
                       attr_info::kHtmlAttribute);
      tip = text + u"（属性値） : " + note;
      return;
    case kCssPropertyName:
      GetAttrDescription(text.GetString(), note, attr_info::kCssProperty);
      tip = text + u"（スタイル属性名）：" + note;
      return;
    case kCssValue:
      GetAttrValueNote(text.GetString(), note, name, element, attr_info::kCssProperty);
      tip = text + u"（スタイル属性値） : " + note;
      return;
    case kCssClassSelector: tip = text + u"（クラス選択子）"; return;
    case kCssIdSelector: tip = text + u"（ID選択子）"; return;
    case kCssTypeSelector: tip = text + u"（タグ選択子）"; return;
    case kCssPseudoClass: tip = text + u"（擬似クラス）"; return;
    case kCssAttributeSelector: tip = text + u"（属性条件選択子）"; return;
    case kCssCombinator:
      ExplainCombinator(note, text.GetString());
      tip = text + note;
      return;
    case kCssComment: tip = u"スタイル・コメント"; return;
    case kCssAtMark: tip = u"特殊ルール"; return;
    case kCssUrl: tip = u"URL"; return;
    case kCssPageSelector: tip = u"@pageルール"; return;
    case kCssCharset: tip = u"@charset 文字セット指定"; return;
    case kCssMediaQuery: tip = u"@mediaルール"; return;
    case kCssColourFunction: tip = u"色指定子"; return;
    case kCssDecimalReference: tip = u"ユニコード文字指定(１０進)"; return;
    case kCssHexReference: tip = u"ユニコード文字指定(１６進)"; return;
    case kCssNamedReference: tip = u"ユニコード文字"; return;
    case kCssNamespacePrefix: tip = u"名前空間前置詞"; return;
    case kCssPseudoElement: tip = u"擬似要素"; return;
    case kCssAnimationName: tip = u"アニメーション名"; return;
    case kCssKeyframeSelector: tip = u"キーフレームのキー"; return;
    default: tip.Empty(); return;
  }
}

int CBinderArray::GetTagInfo(LPCWSTR name, CString& description, int& rule, int& display) {
  return CTagAnal::GetTagsInfo().GetInfo(name, description, rule, display);
}

CString CBinderArray::GetEndTagRuleLabel(int rule) {
  switch (rule) {
    case CTagAnal::tag_info::kEndTagRequired:
    case CTagAnal::tag_info::kEndTagAroundOptional: return u"[閉タグ必須]";
    case CTagAnal::tag_info::kNoEndTag: return u"[閉タグなし]";
    case CTagAnal::tag_info::kEndTagOptional: return u"[閉タグ省略可]";
    default: return CString();
  }
}

CString CBinderArray::GetDisplayLabel(int display) {
  switch (display) {
    case CTagAnal::tag_info::kBlock: return u"[ブロック]";
    case CTagAnal::tag_info::kInline: return u"[インライン]";
    default: return CString();
  }
}

int CBinderArray::GetAttrDescription(LPCWSTR name, CString& text, int kind) {
  return attrsinfo::GetGlobal().GetDescription(name, text, kind);
}

int CBinderArray::GetAttrValueNote(LPCWSTR value, CString& note, LPCWSTR name, LPCWSTR element,
                                   int kind) {
  return attrsinfo::GetGlobal().GetValueNote(value, note, name, element, kind);
}

void CBinderArray::ExplainCombinator(CString& text, LPCWSTR selector) {
  CString s(selector);
  s.Trim();
  if (s == u">")
    text = u"（直接の子）";
  else if (s == u"*")
    text = u"（全称セレクタ : 全ての要素で一致する）";
  else if (s == u"+")
    text = u"（直後にある : A + B では、 Aの直後にB）";
  else
    text.Empty();
}

void CBinderArray::ListCssPropertyNames(CStrArray& names) {
  attrsinfo::GetGlobal().ListPropertyNames(names);
}
