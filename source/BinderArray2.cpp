/*
 * Turns a completion job into a list of candidates. ProcessJob calls BuildResult, which lets
 * GetContextCode place the caret by analysing the text before it with a short made-up ending, then
 * fills the list according to the code found; the finished record is posted to the frame. Jobs and
 * keys arrive through the Post methods, which give up a heap record only once the message is
 * accepted. Some lists begin with a marker such as !MakeClassList! instead of holding plain
 * candidates. A job that names a lost text sets a mark for TakeLost and gets no context.
 */
#include "source/BinderArray2.h"

#include <memory>

#include "foundation/AppNotify.h"
#include "platform/win/Message.h"
#include "source/KeyJob.h"
#include "source/KeyResult.h"
#include "source/KeyStroke.h"
#include "text/StrArray.h"

namespace {

CStrArray Split(LPCWSTR text) { return CStrArray(text, u','); }

// These tags belong in particular parents, so the general list leaves them out and
// SuggestChildTags offers them in the matching branch, such as LI inside UL or AREA inside MAP.
const CStrArray& ExclusionList() {
  static const CStrArray list = Split(
      u"BASE,BASEFONT,BGSOUND,LINK,META,STYLE,TITLE,CAPTION,COL,COLGROUP,TBODY,TD,TH,TR,THEAD,"
      u"TFOOT,LI,OPTION,OPTGROUP,PARAM,AREA,RT,DT,DD,LEGEND");
  return list;
}

CStrArray BuildGeneralList() {
  CStrArray all, list;
  CTagAnal::GetTagsInfo().ListNames(all);
  for (const CString& name : all)
    if (ExclusionList().FindNoCase(name.GetString()) < 0) list.AddStr(name.GetString());
  return list;
}

void AddAll(CStrArray& list, const CStrArray& from) {
  for (const CString& s : from) list.AddStr(s.GetString());
}

void AddNames(CStrArray& list, LPCWSTR names) { AddAll(list, Split(names)); }

// The name, the arrow and the bracketed label go into the list as one string; nothing here
// separates them.
const char16_t* const kPseudoClasses[] = {
    u"active⇒【アクティブ】", u"after⇒【直後に挿入】", u"before⇒【直前に挿入】",
    u"first-child⇒【第一子】", u"first-letter⇒【１文字目】", u"first-line⇒【１行目】",
    u"hover⇒【マウスがかざされている】", u"target⇒【リンク先要素】", u"link⇒【未訪問】",
    u"visited⇒【既訪問】", u"focus⇒【フォーカスを持つ】", u"enabled⇒【要素が許可状態】",
    u"disabled⇒【要素が不許可状態】", u"checked⇒【チェックマークあり】",
    u"nth-child(n)⇒【第n番目の子】", u"nth-last-child(n)⇒【後ろからn番目】",
    u"nth-of-type(n)⇒【同タグ名でn番目の子】", u"nth-last-of-type(n)⇒【同タグ名で後ろからn番目の子】",
    u"first-child⇒【先頭の子】", u"last-child⇒【最後の子】", u"first-of-type⇒【同タグ名で最初子】",
    u"last-of-type⇒【同タグ名で最後子】", u"only-child⇒【一人っ子】",
    u"only-of-type⇒【同タグ名の兄弟なし】", u"empty⇒【子なし】", u"root⇒【＜HTML＞のこと】",
    u"not(s)⇒【sの否定】", u"lang(fr)⇒【言語fr:フランス】", u"indeterminate⇒【未確定】",
    u":selection⇒【選択部分】"};

const char16_t* const kPseudoElements[] = {u"after⇒【直後に挿入】", u"before⇒【直前に挿入】",
                                           u"first-letter⇒【１文字目】", u"first-line⇒【１行目】",
                                           u"selection⇒【選択された部分】"};

const char16_t* const kKeyframes[] = {u"from", u"to", u"20%", u"40%", u"60%", u"80%"};

// N is deduced from the table, so entries can be added without a count to maintain.
template <size_t N>
void AddTexts(CStrArray& list, const char16_t* const (&texts)[N]) {
  for (const char16_t* t : texts) list.AddStr(t);
}

bool IsNoEndTag(const CString& name) {
  return CTagAnal::GetTagsInfo().GetEndTagRule(name.GetString()) == CTagAnal::tag_info::kNoEndTag;
}

// GetInfo needs the three outputs, but only its return value matters here: nonzero means that the
// vocabulary has the tag.
bool IsKnownTag(const CString& name) {
  CString description;
  int rule = -1, display = -1;
  return CTagAnal::GetTagsInfo().GetInfo(name.GetString(), description, rule, display) != 0;
}

}  // namespace

// ---- binders ----

void CTagAnalBinder2::Analyze(LPCWSTR text) {
  // The new analysis is completed before the old one is deleted, so an exception in between leaves
  // the binder with its former analyser. Nodes obtained from the old analyser must not be used
  // after the delete.
  auto fresh = std::make_unique<CTagAnal2>();
  fresh->Analyze(text);
  delete analyser;
  analyser = fresh.release();
}

// The lists are requested only to build their statics now, and Load has to come first: GeneralList
// reads the vocabulary once and keeps the outcome for the rest of the process.
CBinderArray2::CBinderArray2() {
  CTagAnal::GetTagsInfo().Load();
  GeneralList();
  InlineList();
  HeadList();
}

const CStrArray& CBinderArray2::GeneralList() {
  static const CStrArray list = BuildGeneralList();
  return list;
}

const CStrArray& CBinderArray2::InlineList() {
  static const CStrArray list =
      Split(u"SPAN,B,DFN,EM,BIG,SMALL,BLINK,DEL,FONT,I,INS,KBD,LABEL,MARQUEE,RUBY,RT,RP,S,STRIKE,STRONG,SUB,SUP,TT,U");
  return list;
}

const CStrArray& CBinderArray2::HeadList() {
  static const CStrArray list = Split(u"BASE,BASEFONT,BGSOUND,LINK,META,SCRIPT,STYLE,TITLE");
  return list;
}

// Returns the binder's index in the array, not its key. The array receives the pointer only after
// the text has been analysed.
int CBinderArray2::Add(int key, LPCWSTR text) {
  auto binder = std::make_unique<CTagAnalBinder2>(key);
  binder->Analyze(text);
  return static_cast<int>(CArray::Add(binder.release()));
}

// ---- posting (UI thread) ----

namespace {

// Thread id 0 counts as no thread and gives FALSE without a call. Posting also fails while the
// target thread has no message queue.
BOOL PostCode(DWORD thread, UINT code, LPARAM lParam) {
  return thread != 0 && ::PostThreadMessageW(thread, WM_APP_NOTIFY, MakeAppNotify(code), lParam) ? TRUE : FALSE;
}

}  // namespace

// Takes over the job whatever the outcome: a failed post frees it on return. After a successful
// post the other thread may already have used and freed it, so release() merely drops the pointer
// and the job is not touched again.
BOOL CBinderArray2::PostJob(DWORD thread, key_job* raw) {
  std::unique_ptr<key_job> job(raw);
  if (!job || !PostCode(thread, APN_KEY_JOB, reinterpret_cast<LPARAM>(job.get()))) return FALSE;
  job.release();
  return TRUE;
}

BOOL CBinderArray2::PostKey(DWORD thread, UINT vk, LPARAM lParam) {
  auto record = std::make_unique<key_stroke>();
  record->vk = vk;
  record->flags = lParam;
  if (!PostCode(thread, APN_KEY_DOWN, reinterpret_cast<LPARAM>(record.get()))) return FALSE;
  record.release();
  return TRUE;
}

// The character travels in lParam itself, so there is no record to free if the post fails.
BOOL CBinderArray2::PostChar(DWORD thread, WCHAR ch) { return PostCode(thread, APN_KEY_CHAR, ch); }

BOOL CBinderArray2::PostAmpersand(DWORD thread) { return PostCode(thread, APN_KEY_NAMED_CHARS, 0); }

// ---- context and candidates (completion thread) ----

const CString* CBinderArray2::TextOf(const key_job& job) {
  // A negative start marks a job that brings its own full text, so the held pieces are not
  // consulted.
  if (job.start < 0) return &job.text;
  long long stamp = 0;
  int missing = CSourcePieces::kNotMissing;
  const CString* held = m_pieces.Resolve(job.edits, job.start, job.text, job.piece, stamp, missing);
  // Only kLost asks for the texts again; any other missing state also ends in null, but without
  // the mark.
  if (missing == CSourcePieces::kLost) m_lost = 1;
  if (missing != CSourcePieces::kNotMissing) return nullptr;
  return held ? held : &job.text;
}

CTagAnal* CBinderArray2::Probe(const key_job& job, int length, LPCWSTR suffix) {
  const CString* text = TextOf(job);
  return text ? Follow(job.key, job.edits, job.start, *text, length, suffix) : nullptr;
}

int CBinderArray2::GetContextCode(const key_job& job, key_result& r, CTagAnal::CFinder*& node) {
  node = nullptr;
  const CString* text = TextOf(job);
  if (!text) {
    // With no text to measure against, the caret is passed on unclamped. Code 0 leads BuildResult
    // to its default branch, which closes.
    r.caret = job.caret;
    return 0;
  }
  // A caret outside the text (a stale job) reads as the end of the text.
  const int caret = job.caret < 0 ? 0 : (job.caret > text->GetLength() ? text->GetLength() : job.caret);
  r.caret = caret;
  // The underscore stands for the word about to be typed, so that an empty word still has a
  // place in the analysis.
  if (job.typed == u'/' && caret > 0 && (*text)[caret - 1] == u'<') {
    // The typed slash is left out so that the underscore reads as a tag name. For "<p>a<" with the
    // caret at 5, the probe is "<p>a<_  ": the underscore stands at 5 and caret + 2 is the last
    // blank. If no element is found to end there, the general probe below decides.
    CTagAnal* probe = Probe(job, caret, u"_  ");
    CTagAnal::CFinder* at = nullptr;
    CString token, name, value, tag;
    if (ContextOf(probe, caret, token, &at, name, value, tag) == CTagAnal::kContextTagName) {
      if (CTagAnal::CFinder* open = probe->FindImpliedEndAt(caret + 2)) {
        node = open;
        r.tagName = open->name;
        return CTagAnal::kContextEndTag;
      }
    }
  }
  // The suffix replaces the typed '>'. For "<b" with the caret at 2 the probe is "<b _ ", and an
  // underscore at 3 that reads as an attribute name shows that the '>' would finish a start tag.
  // BuildResult answers 105 with the closing tag.
  if (job.typed == u'>') {
    CTagAnal::CFinder* at = nullptr;
    CString token, name, value, tag;
    if (ContextOf(Probe(job, caret, u" _ "), caret + 1, token, &at, name, value, tag) == CTagAnal::kContextAttrName) {
      node = at;
      r.tagName = tag;
      return 105;
    }
  }
  // The typed character lands at the caret and the underscore one place later. The special probes
  // above write to local strings, so an attempt that fails leaves nothing behind in the result.
  const char16_t typedProbe[] = {job.typed, u'_', u' ', 0};
  CTagAnal* probe = Probe(job, caret, typedProbe);
  const int code = ContextOf(probe, caret + 1, r.token, &node, r.attrName, r.attrValue, r.tagName);
  // A CSS '#' token holds hexadecimal digits only, so the underscore after a typed '#' in a
  // CSS value reads as a plain value of its own; the '#' itself tells a colour being begun.
  if (job.typed == u'#' && code == kCssValue) {
    CTagAnal::CFinder* at = nullptr;
    CString token, name, value, tag;
    if (ContextOf(probe, caret, token, &at, name, value, tag) == kCssHashColour) {
      node = at;
      r.token = token;
      r.attrName = name;
      r.attrValue = value;
      r.tagName = tag;
      return kCssHashColour;
    }
  }
  return code;
}

// The chain is built apart and assigned last, because `given` is input and output at once. Node
// names X, P with `given` A, DIV, BODY become X, P, DIV, BODY; a null node leaves DIV, BODY.
void CBinderArray2::AncestorChain(const CTagAnal::CFinder* node, CStrArray& given) {
  CStrArray chain;
  if (node) node->GetAncestorNames(chain);
  for (INT_PTR i = 1; i < given.GetSize(); ++i) chain.AddStr(given[i].GetString());
  given = chain;
}

void CBinderArray2::SuggestChildTags(const CTagAnal::CFinder* node, const CStrArray& ancestors,
                                     CStrArray& list) {
  CStrArray chain(ancestors);
  AncestorChain(node, chain);
  if (chain.GetSize() == 0) return;
  chain.RemoveAt(0);  // the placeholder the underscore opened
  CString parent;
  // The innermost name known to the vocabulary counts as the parent; unknown names are passed
  // over, so an unknown element inside a UL still gets LI.
  for (const CString& name : chain)
    if (IsKnownTag(name)) {
      parent = name;
      break;
    }
  if (parent.IsEmpty()) return;
  // The comparisons below are exact and against upper-case names.
  parent.MakeUpper();
  auto is = [&parent](std::initializer_list<const char16_t*> names) {
    for (const char16_t* n : names)
      if (parent == n) return true;
    return false;
  };
  if (is({u"APPLET", u"EMBED", u"OBJECT"})) {
    list.AddStr(u"PARAM");
  } else if (is({u"AUDIO", u"VIDEO"})) {
    AddNames(list, u"SOURCE,TRACK");
  } else if (is({u"BUTTON", u"SUB", u"SUP", u"RT"})) {
    AddAll(list, InlineList());
  } else if (is({u"RUBY"})) {
    list.AddStr(u"RT");
    AddAll(list, InlineList());
  } else if (is({u"COLGROUP"})) {
    list.AddStr(u"COL");
  } else if (is({u"DIR", u"MENU", u"OL", u"UL"})) {
    list.AddStr(u"LI");
  } else if (is({u"DL"})) {
    AddNames(list, u"DT,DD");
  } else if (is({u"DETAILS"})) {
    list.AddStr(u"SUMMARY");
    AddAll(list, GeneralList());
  } else if (is({u"FIGURE"})) {
    list.AddStr(u"FIGCAPTION");
    AddAll(list, GeneralList());
  } else if (is({u"FIELDSET"})) {
    list.AddStr(u"legend");
    AddAll(list, GeneralList());
  } else if (is({u"FRAMESET"})) {
    list.AddStr(u"FRAME");
  } else if (is({u"HEAD"})) {
    AddAll(list, HeadList());
  } else if (is({u"HTML"})) {
    AddNames(list, u"HEAD,BODY");
  } else if (is({u"HGROUP"})) {
    AddNames(list, u"H1,H2,H3,H4,H5,H6");
  } else if (is({u"MAP"})) {
    list.AddStr(u"AREA");
  } else if (is({u"OPTGROUP"})) {
    list.AddStr(u"OPTION");
  } else if (is({u"SELECT"})) {
    AddNames(list, u"OPTGROUP,OPTION");
  } else if (is({u"TABLE"})) {
    AddNames(list, u"CAPTION,COL,COLGROUP,TBODY,THEAD,TFOOT");
  } else if (is({u"TBODY", u"THEAD", u"TFOOT"})) {
    AddNames(list, u"TD,TH,TR");
  } else if (is({u"TR"})) {
    AddNames(list, u"TD,TH");
  } else if (is({u"COL", u"COMMENT", u"OPTION", u"PLAINTEXT", u"SCRIPT", u"STYLE", u"TEXTAREA", u"TITLE", u"XML", u"XMP"})) {
    // nothing goes inside these
  } else {
    AddAll(list, GeneralList());
  }
}

void CBinderArray2::ListOpenElements(const CTagAnal::CFinder* node, const CStrArray& ancestors,
                                     CStrArray& list) {
  // Starting from an empty chain yields the node's own names only; the job's ancestors follow in
  // full, first entry included. A name open at several levels is listed once, at its innermost
  // place.
  CStrArray chain;
  AncestorChain(node, chain);
  for (const CString& name : chain)
    if (list.Find(name.GetString()) < 0) list.AddStr(name.GetString());
  for (const CString& name : ancestors)
    if (list.Find(name.GetString()) < 0) list.AddStr(name.GetString());
  if (list.GetSize()) list.RemoveAt(0);  // the placeholder
  // Runs backwards so that a removal does not shift entries still to be checked.
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
    if (IsNoEndTag(list[i])) list.RemoveAt(i);
}

// The return value is the notification code for the frame, while r.code keeps the context code.
// r.list must already point to a list, as it is used unchecked.
int CBinderArray2::BuildResult(const key_job& job, key_result& r) {
  r.caret = job.caret;
  r.key = job.key;
  r.typed = job.typed;
  CTagAnal::CFinder* node = nullptr;
  const int code = GetContextCode(job, r, node);
  r.code = code;
  CStrArray& list = *r.list;
  auto none = [&]() {
    list.RemoveAll();
    return static_cast<int>(APN_KEY_CLOSE);
  };
  switch (code) {
    case CTagAnal::kContextTagName:
      // The answer stays APN_KEY_LIST even when no candidate fits, as inside SCRIPT, where the
      // list remains empty.
      SuggestChildTags(node, job.ancestors, list);
      return APN_KEY_LIST;
    case CTagAnal::kContextAttrName:
      list.AddStr(u"!need_attr_name_list!");
      list.AddStr(r.tagName.GetString());
      return APN_KEY_LIST;
    case CTagAnal::kContextAttrValue: {
      if (job.typed != u'=') return none();
      // The probe of the typed '=' that gave the context.
      CTagAnal* probe = Probe(job, r.caret, u"=_ ");
      if (!probe) return none();
      // The place of the underscore: with the caret at 5, the '=' is at 5 and the underscore at 6.
      const int at = r.caret + 1;
      CTagAnal::CFinder* place = nullptr;
      int quoted = 0;
      // The quote test depends on where the caret is, in style text, in a style attribute or in an
      // ordinary value. An '=' inside quotes is part of the value and opens no list.
      if (probe->GetNodeAt(place, at))
        quoted = probe->IsInCssQuoteAt(at);
      else if (probe->IsInStyleAttrValueAt(place, at))
        quoted = probe->IsInStyleAttrQuoteAt(at);
      else
        quoted = probe->IsInQuotedValueAt(at);
      if (quoted) return none();
      const CString attr = node ? node->GetAttrNameBefore(at) : CString();
      attrsinfo::GetGlobal().GetAttrValuesFor(attr.GetString(), r.tagName.GetString(), list);
      // Each insert goes to the front, so the final order is marker, attribute, tag, then the
      // values.
      list.InsertAt(0, r.tagName);
      list.InsertAt(0, attr);
      list.InsertAt(0, CString(u"!need_attr_values_by_tagname_and_attr_name!"));
      return APN_KEY_LIST;
    }
    case CTagAnal::kContextEndTag:
      if (!node) return none();
      ListOpenElements(node, job.ancestors, list);
      return APN_KEY_LIST;
    case 105: {
      // A tag without an end tag, such as BR, gets no closing tag offered.
      if (!node || IsNoEndTag(node->name)) return none();
      CString tag = node->name;
      tag.MakeUpper();
      list.AddStr((u"</" + tag + u">").GetString());
      return APN_KEY_LIST;
    }
    case kCssPropertyName:
      ListCssPropertyNames(list);
      return APN_KEY_LIST;
    case kCssValue:
      attrsinfo::GetGlobal().GetPropertyValuesFor(r.attrName.GetString(), r.tagName.GetString(), list);
      list.InsertAt(0, r.tagName);
      list.InsertAt(0, r.attrName);
      list.InsertAt(0, CString(u"!need_sattr_values_by_tagname_and_attr_name!"));
      return APN_KEY_LIST;
    case kCssClassSelector:
      list.AddStr(u"!MakeClassList!");
      return APN_KEY_LIST;
    case kCssIdSelector:
      list.AddStr(u"!MakeIDList!");
      return APN_KEY_LIST;
    case kCssTypeSelector:
      CTagAnal::GetTagsInfo().ListNames(list);
      return APN_KEY_LIST;
    case kCssPseudoClass:
      AddTexts(list, kPseudoClasses);
      return APN_KEY_LIST;
    case kCssUrl:
      list.AddStr(u"$フォルダ参照");
      return APN_KEY_LIST;
    case kCssColourFunction:
      list.AddStr(u"!need_direct_color_popup_rgb!");
      return APN_KEY_LIST;
    case kCssHashColour:
      // In an href the '#' begins a fragment such as #top, not a colour.
      if (r.attrName.Compare(u"href") == 0) return none();
      list.AddStr(u"!need_direct_color_popup!");
      return APN_KEY_LIST;
    case kCssPseudoElement:
      AddTexts(list, kPseudoElements);
      return APN_KEY_LIST;
    case kCssKeyframeSelector:
      AddTexts(list, kKeyframes);
      return APN_KEY_LIST;
    default:
      list.RemoveAll();
      list.AddStr(FormatString(u"case %d", code).GetString());
      return APN_KEY_CLOSE;
  }
}

void CBinderArray2::ProcessJob(const key_job& job, HWND frame) {
  auto result = std::make_unique<key_result>();
  const UINT code = static_cast<UINT>(BuildResult(job, *result));
  // The frame owns the record once the post succeeds; otherwise the unique_ptr frees it here.
  if (::PostMessageW(frame, WM_APP_NOTIFY, MakeAppNotify(code), reinterpret_cast<LPARAM>(result.get())))
    result.release();
}
