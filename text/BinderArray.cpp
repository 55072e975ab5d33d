#include "text/BinderArray.h"

#include "text/StrArray.h"

namespace {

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
  if (binder->analyser)
    binder->analyser->SetText(text);
  else
    binder->Analyze(text);
}

int CBinderArray::GetContextAt(int key, LPCWSTR text, const int* index, CString& outText,
                               CTagAnal::CFinder** node, CString& name, CString& value,
                               CString& tagName) {
  SetText(key, text);
  const int i = FindKey(key);
  CTagAnal::CFinder* found = nullptr;
  int code = CTagAnal::kContextNone;
  if (i >= 0 && index && GetAt(i)->analyser)
    code = GetAt(i)->analyser->GetContextAt(found, *index, outText, name, value);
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
