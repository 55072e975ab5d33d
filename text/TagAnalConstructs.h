/*
 * Gives the constructs of the tag analyser their node classes, whose Parse finds how far a
 * construct reaches from a start index. Plain elements pass Parse on to the shared ParseElement
 * and resume their children through ContinueChildren, while constructs with a rule of their own
 * declare a separate Parse. The type3 and type4 families build on type1 and each replace one or
 * both of its two calls. Style nodes also own a CSS parser, which is addressed by offsets into the
 * style content and not by positions in the whole text.
 */
#pragma once
// The construct classes of the tag analyser: one per kind of markup construct, each with the
// rule that finds the extent of its construct (start tag, content, children, end tag).
#include <memory>

#include "text/TagAnal.h"
#include "text/ITagCssParser.h"

// Two scales meet here: indexes count from the start of the analysed text, CSS offsets from the
// start of the style content. Both conversions rest on stag.last, so the start tag must have been
// found before they are used.
class CTagAnal::CF_style : public CTagAnal::CFinder {
 public:
  explicit CF_style(CFinder* parent);
  ~CF_style() override;
  int Parse(int start, int* mode) override;
  // Answers with the raw text, so whatever the base version of GetText adds is bypassed for style
  // content; script does the same.
  CString GetText(int first, int last) override { return GetRawText(first, last); }

  int FindExtent(int start);
  // The content begins one past the last character of the start tag. A bare style tag at index 0
  // has stag.last 6, so index 7 becomes offset 0, and an index inside the tag comes out negative.
  int ToCssOffset(int index) const { return index - (stag.last + 1); }
  // The exact inverse of ToCssOffset: with stag.last 6, offset 0 goes back to index 7.
  int ToTextIndex(int offset) const { return offset + (stag.last + 1); }
  int DescribeCssAt(int index, CString& token);
  void GetCssPrecedingTokenAt(CString& out, int index);
  int IsInCssRule(int index);
  int IsInCssSelectorText(int index);
  int IsCssCodeSevenAt(int index);  // always 0, as CMildCss::IsCodeSevenAt
  int IsInCssComment(int index);
  int IsInCssQuote(int index);
  int IsInCssUrl(int index);
  int EnsureCssParser();
  // Destroys the parser, so a pointer taken earlier from GetCssParser must not be used after this
  // call.
  void DeleteCssParser() { css.reset(); }
  // Lends the pointer while the node keeps ownership; the answer is null as long as no parser is
  // held.
  ITagCssParser* GetCssParser() const { return css.get(); }

 private:
  CString GetContent() const;
  // Sole owner of the parser, which also makes the node impossible to copy.
  std::unique_ptr<ITagCssParser> css;
};

class CTagAnal::CF_script : public CTagAnal::CFinder {
 public:
  explicit CF_script(CFinder* parent);
  int Parse(int start, int* mode) override;
  CString GetText(int first, int last) override { return GetRawText(first, last); }
};

// Elements of the element rule with a fixed name.
class CTagAnal::CF_html : public CTagAnal::CFinder {
 public:
  // The html, body and head classes declare the same two forwarding calls, so a change to the
  // shared element routines reaches all three.
  explicit CF_html(CFinder* parent);
  int Parse(int start, int* mode) override { return ParseElement(start, mode); }
  int ParseChildren(int start) override { return ContinueChildren(start); }
};
class CTagAnal::CF_body : public CTagAnal::CFinder {
 public:
  explicit CF_body(CFinder* parent);
  int Parse(int start, int* mode) override { return ParseElement(start, mode); }
  int ParseChildren(int start) override { return ContinueChildren(start); }
};
class CTagAnal::CF_head : public CTagAnal::CFinder {
 public:
  explicit CF_head(CFinder* parent);
  int Parse(int start, int* mode) override { return ParseElement(start, mode); }
  int ParseChildren(int start) override { return ContinueChildren(start); }
};

class CTagAnal::CF_htmlcomment : public CTagAnal::CFinder {
 public:
  explicit CF_htmlcomment(CFinder* parent);
  int Parse(int start, int* mode) override;
};

class CTagAnal::CF_comment : public CTagAnal::CFinder {
 public:
  explicit CF_comment(CFinder* parent);
  int Parse(int start, int* mode) override;
  void CreateElement(IHTMLDocument2* document, IHTMLDOMNode** out) override;
};

// A conditional comment: "<!--[" ... "]-->", with the markup between as children.
class CTagAnal::CF_PI : public CTagAnal::CFinder {
 public:
  explicit CF_PI(CFinder* parent);
  int Parse(int start, int* mode) override;
  int ParseChildren(int start) override;
  void CreateElement(IHTMLDocument2* document, IHTMLDOMNode** out) override;

 private:
  int Loop(int pos, int* mode, int closedAnswer);
};

class CTagAnal::CF_question : public CTagAnal::CFinder {
 public:
  explicit CF_question(CFinder* parent);
  int Parse(int start, int* mode) override;
};

class CTagAnal::CF_DTD : public CTagAnal::CFinder {
 public:
  explicit CF_DTD(CFinder* parent);
  int Parse(int start, int* mode) override;
};

class CTagAnal::CF_type1 : public CTagAnal::CFinder {
 public:
  explicit CF_type1(CFinder* parent);
  int Parse(int start, int* mode) override;
  // type4 inherits this as it stands, while type3 replaces it.
  int ParseChildren(int start) override { return ContinueChildren(start); }
};

// Declares no ParseChildren, so this class and the br class below it keep the base behaviour when
// children are to be continued.
class CTagAnal::CF_type2 : public CTagAnal::CFinder {
 public:
  explicit CF_type2(CFinder* parent);
  int Parse(int start, int* mode) override;
};

class CTagAnal::CF_br : public CTagAnal::CF_type2 {
 public:
  explicit CF_br(CFinder* parent);
  // The one override of this class: its extent is still found by the Parse of type2.
  CString GetText(int first, int last) override;
};

// Elements whose end tag may be left out: they also end before the start tag of one of
// their closing names and before any end tag that is not their own.
class CTagAnal::CF_type3 : public CTagAnal::CF_type1 {
 public:
  // The derived classes choose the element through fixedName; li, for one, passes its own name
  // here.
  CF_type3(CFinder* parent, LPCWSTR fixedName);
  int Parse(int start, int* mode) override;
  // Replaced because the version in type1 goes straight to ContinueChildren, which is handed
  // nothing about the closing names.
  int ParseChildren(int start) override;
  int IsClosedBy(const CString& other) const;

  // The names whose start tags end this element. The list is public, so it can also be filled or
  // changed from outside the class.
  CStrArray closers;

 private:
  int Loop(int pos, int* mode, bool continuing);
};
class CTagAnal::CF_dd : public CTagAnal::CF_type3 {
 public:
  explicit CF_dd(CFinder* parent);
};
class CTagAnal::CF_dt : public CTagAnal::CF_type3 {
 public:
  explicit CF_dt(CFinder* parent);
};
class CTagAnal::CF_li : public CTagAnal::CF_type3 {
 public:
  // Supplies only the name and puts nothing into closers itself; the option, p, plaintext and rt
  // classes follow the same pattern.
  explicit CF_li(CFinder* parent) : CF_type3(parent, u"li") {}
};
class CTagAnal::CF_option : public CTagAnal::CF_type3 {
 public:
  explicit CF_option(CFinder* parent) : CF_type3(parent, u"option") {}
};
class CTagAnal::CF_p : public CTagAnal::CF_type3 {
 public:
  explicit CF_p(CFinder* parent) : CF_type3(parent, u"p") {}
};
class CTagAnal::CF_plaintext : public CTagAnal::CF_type3 {
 public:
  explicit CF_plaintext(CFinder* parent) : CF_type3(parent, u"plaintext") {}
};
class CTagAnal::CF_rt : public CTagAnal::CF_type3 {
 public:
  explicit CF_rt(CFinder* parent) : CF_type3(parent, u"rt") {}
};

// Elements of the element rule whose end tag is required when they hold children.
class CTagAnal::CF_type4 : public CTagAnal::CF_type1 {
 public:
  CF_type4(CFinder* parent, LPCWSTR fixedName);
  // Skips the Parse of type1 and uses the shared element rule directly, although ParseChildren
  // still comes from type1.
  int Parse(int start, int* mode) override { return ParseElement(start, mode); }
};
class CTagAnal::CF_dir : public CTagAnal::CF_type4 {
 public:
  explicit CF_dir(CFinder* parent) : CF_type4(parent, u"dir") {}
};
class CTagAnal::CF_dl : public CTagAnal::CF_type4 {
 public:
  explicit CF_dl(CFinder* parent) : CF_type4(parent, u"dl") {}
};
class CTagAnal::CF_menu : public CTagAnal::CF_type4 {
 public:
  explicit CF_menu(CFinder* parent) : CF_type4(parent, u"menu") {}
};
class CTagAnal::CF_ol : public CTagAnal::CF_type4 {
 public:
  explicit CF_ol(CFinder* parent) : CF_type4(parent, u"ol") {}
};
class CTagAnal::CF_ruby : public CTagAnal::CF_type4 {
 public:
  explicit CF_ruby(CFinder* parent) : CF_type4(parent, u"ruby") {}
};
class CTagAnal::CF_select : public CTagAnal::CF_type4 {
 public:
  explicit CF_select(CFinder* parent) : CF_type4(parent, u"select") {}
};
class CTagAnal::CF_ul : public CTagAnal::CF_type4 {
 public:
  explicit CF_ul(CFinder* parent) : CF_type4(parent, u"ul") {}
};

class CTagAnal::CF_xml : public CTagAnal::CFinder {
 public:
  explicit CF_xml(CFinder* parent);
  int Parse(int start, int* mode) override;
  // Only an island parsed as an element has children to continue.
  int ParseChildren(int start) override { return ContinueChildren(start); }
  int IsXmlElementMode() const;
  int ParseRaw(int start);
};

class CTagAnal::CF_others : public CTagAnal::CFinder {
 public:
  explicit CF_others(CFinder* parent);
  int Parse(int start, int* mode) override;
  // Same call as in type1, but this class derives from CFinder directly, so a change made in type1
  // does not reach it.
  int ParseChildren(int start) override { return ContinueChildren(start); }
};

class CTagAnal::CF_cdata : public CTagAnal::CFinder {
 public:
  explicit CF_cdata(CFinder* parent);
  int Parse(int start, int* mode) override;
};

class CTagAnal::CF_closeTagOnly : public CTagAnal::CFinder {
 public:
  explicit CF_closeTagOnly(CFinder* parent);
  int Parse(int start, int* mode) override;
};
