// Inline and runtime style objects, cssText, and the names of style properties.
#include <gtest/gtest.h>

#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/Style.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// One style object serves an element for good, so tests can hold the result while they change the
// element in other ways.
CComPtr<IHTMLStyle> InlineStyle(Element* e) {
  CComPtr<IHTMLStyle> style;
  EXPECT_EQ(S_OK, e->get_style(&style));
  return style;
}

std::string CssText(IHTMLStyle* style) { return GetText(style, &IHTMLStyle::get_cssText); }

void PutCssText(IHTMLStyle* style, const char16_t* text) { EXPECT_EQ(S_OK, style->put_cssText(CComBSTR(text))); }

// getAttribute as text; "<null>" for VT_NULL.
std::string Attr(IHTMLStyle* style, const char16_t* name) {
  CComVariant v;
  EXPECT_EQ(S_OK, style->getAttribute(CComBSTR(name), 0, &v));
  // VT_NULL gets a text of its own so that a property that is not set differs from one with an
  // empty value; apart from it, only a string is accepted.
  if (v.vt == VT_NULL) return "<null>";
  EXPECT_EQ(VT_BSTR, v.vt);
  return Narrow(CString(v).str());
}

// It expects S_OK even where the value is cut or removes the property, so a refused call shows up
// here and not just in the text compared later.
void SetAttr(IHTMLStyle* style, const char16_t* name, const char16_t* value, LONG flags = 0) {
  EXPECT_EQ(S_OK, style->setAttribute(CComBSTR(name), CComVariant(value), flags));
}

}  // namespace

TEST(StyleNames, CssToDomAndBack) {
  struct Case {
    const char16_t* css;
    const char16_t* dom;
  };
  // Dashes go and the next letter is raised, so -ms-transform becomes msTransform and the last
  // dash of "a-" simply drops. Filter and zoom lose the -ms- prefix altogether, and float, a
  // reserved word in script, becomes styleFloat.
  const Case toDom[] = {{u"background-color", u"backgroundColor"}, {u"-ms-transform", u"msTransform"},
                        {u"BORDER-TOP", u"borderTop"},             {u"float", u"styleFloat"},
                        {u"a-", u"a"},                             {u"-ms-filter", u"filter"},
                        {u"filter", u"filter"},                    {u"-ms-zoom", u"zoom"}};
  for (const auto& c : toDom) EXPECT_EQ(Narrow(CssNameToDomName(c.css)), Narrow(c.dom)) << Narrow(c.css);
  // The way back needs a table of its own because two CSS names can share one DOM name: filter and
  // -ms-filter both give filter, which goes back to -ms-filter alone.
  const Case toCss[] = {{u"background-color", u"backgroundColor"}, {u"-ms-transform-origin", u"msTransformOrigin"},
                        {u"float", u"styleFloat"},                 {u"-ms-zoom", u"zoom"},
                        {u"overflow", u"overflow"},                {u"background-position", u"backgroundPosition"},
                        {u"-ms-filter", u"filter"}};
  for (const auto& c : toCss) EXPECT_EQ(Narrow(DomNameToCssName(c.dom)), Narrow(c.css)) << Narrow(c.dom);
}

TEST(StyleNames, OneKeyPerPropertyWhicheverWayNamed) {
  // Keys are compared with each other and never with a fixed value, so the test does not depend on
  // what a key looks like.
  EXPECT_EQ(PropertyKey(u"font-size"), PropertyKey(u"fontSize"));
  // Letter case does not count, even where it marks the word boundary in the DOM name.
  EXPECT_EQ(PropertyKey(u"FONT-SIZE"), PropertyKey(u"fontsize"));
  EXPECT_EQ(PropertyKey(u"float"), PropertyKey(u"styleFloat"));
  EXPECT_EQ(PropertyKey(u"zoom"), PropertyKey(u"-ms-zoom"));
  EXPECT_EQ(PropertyKey(u"-ms-grid-row"), PropertyKey(u"msGridRow"));
  // A shorthand and its longhand stay separate properties, each with its own key.
  EXPECT_NE(PropertyKey(u"margin"), PropertyKey(u"margin-left"));
}

TEST(StyleNames, ScriptingNamesSortedUniqueAndDerivedFromCss) {
  const auto& names = StylePropertyScriptingNames();
  ASSERT_FALSE(names.empty());
  // The binary searches below are valid only on a sorted list, so this has to hold first.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // Beside names made from CSS properties the list holds members of the style object itself, such
  // as cssText and posWidth.
  for (const char16_t* n : {u"backgroundColor", u"styleFloat", u"zoom", u"cssText", u"posWidth", u"msGridRow",
                            u"scrollbar3dLightColor", u"fontFamily"})
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), std::u16string(n))) << Narrow(n);
  // The CSS spelling must be absent, since scripts see this property as styleFloat.
  EXPECT_FALSE(std::binary_search(names.begin(), names.end(), std::u16string(u"float")));
}

TEST(InlineStyle, CssTextRoundTripsInOneNormalForm) {
  auto doc = Load(u"<body><p id=p>x</p></body>");
  auto style = InlineStyle(doc->elementById(u"p"));
  struct Case {
    const char16_t* in;
    const char* out;
  };
  // Empty declarations and parts without a name or a value are dropped, so "no colon here; :x; y:"
  // leaves nothing. A semicolon inside quotes or url() does not end a declaration. Runs of blanks
  // shrink to one, as in "a  b", but the blank before the comma in the font list stays.
  const Case cases[] = {
      {u"color:red", "color: red"},
      {u"COLOR : red ;; margin : 0 ;", "color: red; margin: 0"},
      {u"color:red;  margin:0", "color: red; margin: 0"},
      {u"font-family: 'MS Gothic' , serif", "font-family: 'MS Gothic' , serif"},
      {u"background: url(a;b.png) no-repeat", "background: url(a;b.png) no-repeat"},
      {u"color: red ! IMPORTANT; width: /* c */ 10px", "color: red !important; width: 10px"},
      {u"-ms-grid-row: 2; zoom: 1.5; x-unknown: a  b", "-ms-grid-row: 2; zoom: 1.5; x-unknown: a b"},
      {u"no colon here; :x; y:", ""},
      {u"content: \"a;b\"", "content: \"a;b\""},
      // A line break ends a string; written back, it is closed so that color stays its own.
      {u"content: 'open\n; color: red", "content: 'open'; color: red"},
      {u"*zoom: 1; a'b: c; color: red", "*zoom: 1"},  // the quote opens a string to the end
      {u"color: red; width: 1px\\", "color: red; width: 1px"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    // The same style object takes all the cases, so each write must replace the whole text and
    // leave nothing of the case before.
    PutCssText(style, c.in);
    std::string first = CssText(style);
    EXPECT_EQ(first, c.out) << Narrow(c.in);
    // Writing the result back must change nothing; otherwise the text would drift each time a page
    // is read and saved.
    PutCssText(style, CComBSTR(Utf8ToUtf16(first).c_str()));
    EXPECT_EQ(CssText(style), first) << "second trip of " << first;
  }
}

TEST(InlineStyle, WritesTheStyleAttributeSoTheMarkupShowsIt) {
  auto doc = Load(u"<body><span id=s>x</span></body>");
  Element* span = doc->elementById(u"s");
  auto style = InlineStyle(span);
  SetAttr(style, u"font-size", u"12pt");
  EXPECT_EQ(BodyHtml(doc), "<span id=\"s\" style=\"font-size: 12pt\">x</span>");
  PutCssText(style, u"");
  // Clearing the text removes the attribute altogether instead of leaving an empty style in the
  // markup.
  EXPECT_EQ(BodyHtml(doc), "<span id=\"s\">x</span>");
  // And the other way: the attribute written by the DOM is what the style reads.
  span->setAttribute(u"style", u"color:blue");
  // The style object was made before the attribute changed, so it must follow the attribute and
  // not answer from an older state.
  EXPECT_EQ(Attr(style, u"color"), "blue");
  // One object per element.
  CComPtr<IHTMLStyle> again;
  span->get_style(&again);
  EXPECT_EQ(static_cast<IHTMLStyle*>(again), static_cast<IHTMLStyle*>(style));
}

TEST(InlineStyle, CssAndDomNamesThroughGetSetRemove) {
  auto doc = Load(u"<body><div id=d></div></body>");
  auto style = InlineStyle(doc->elementById(u"d"));
  // A property that was never set answers null with S_OK, not an error.
  EXPECT_EQ(Attr(style, u"font-size"), "<null>");
  SetAttr(style, u"font-size", u"10px", 1);
  SetAttr(style, u"backgroundColor", u"red");
  SetAttr(style, u"-ms-grid-row", u"2");
  SetAttr(style, u"zoom", u"2");
  SetAttr(style, u"float", u"left");
  // Names are stored in CSS form whichever form they came in, and in the order they were set:
  // backgroundColor turns into background-color, while zoom stays without the prefix it gets from
  // DomNameToCssName.
  EXPECT_EQ(CssText(style), "font-size: 10px; background-color: red; -ms-grid-row: 2; zoom: 2; float: left");
  struct Case {
    const char16_t* name;
    const char* value;
  };
  // Any spelling reaches the same declaration. The last two answer null for different reasons:
  // border-left-width is a property that is not set, and "bogus name" is no property at all.
  const Case reads[] = {{u"fontSize", "10px"},   {u"FONT-SIZE", "10px"},  {u"background-color", "red"},
                        {u"msGridRow", "2"},     {u"-ms-zoom", "2"},      {u"styleFloat", "left"},
                        {u"border-left-width", "<null>"}, {u"bogus name", "<null>"}};
  for (const auto& c : reads) EXPECT_EQ(Attr(style, c.name), c.value) << Narrow(c.name);
  VARIANT_BOOL removed = VARIANT_FALSE;
  // The property was set as font-size and is removed as fontSize, so removal matches names as
  // loosely as reading does.
  EXPECT_EQ(S_OK, style->removeAttribute(CComBSTR(u"fontSize"), 0, &removed));
  EXPECT_EQ(removed, VARIANT_TRUE);
  style->removeAttribute(CComBSTR(u"-ms-grid-row"), 0, &removed);
  EXPECT_EQ(removed, VARIANT_TRUE);
  style->removeAttribute(CComBSTR(u"color"), 0, &removed);
  // The variable still held VARIANT_TRUE from the call before, so this shows that a removal that
  // finds nothing writes its answer too.
  EXPECT_EQ(removed, VARIANT_FALSE);
  EXPECT_EQ(CssText(style), "background-color: red; zoom: 2; float: left");
}

TEST(InlineStyle, SetReplacesInPlaceUnlessALaterShorthandWouldHideIt) {
  auto doc = Load(u"<body><div id=d></div></body>");
  auto style = InlineStyle(doc->elementById(u"d"));
  PutCssText(style, u"color: red; margin: 0");
  SetAttr(style, u"color", u"blue");
  // No later declaration covers color, so the new value takes the old place and the order is kept.
  EXPECT_EQ(CssText(style), "color: blue; margin: 0");
  PutCssText(style, u"margin-left: 1px; margin: 0");
  SetAttr(style, u"margin-left", u"5px");
  // Replaced in place, margin-left would still stand before margin: 0 and be overridden by it. It
  // therefore moves to the end, where 5px takes effect.
  EXPECT_EQ(CssText(style), "margin: 0; margin-left: 5px");
  EXPECT_EQ(Attr(style, u"margin-left"), "5px");
  // An empty value removes; a value cannot smuggle in another declaration.
  SetAttr(style, u"margin-left", u"");
  EXPECT_EQ(CssText(style), "margin: 0");
  SetAttr(style, u"color", u"red; width: 1px");
  // The value is cut at the semicolon: color gets red, and no width appears.
  EXPECT_EQ(CssText(style), "margin: 0; color: red");
}

TEST(InlineStyle, LonghandsReadThroughShorthandsAndBack) {
  auto doc = Load(u"<body><div id=d></div></body>");
  auto style = InlineStyle(doc->elementById(u"d"));
  // With two values margin gives 1px to top and bottom and 2px to left and right. In the font,
  // 12px/30px holds the size before the slash and the line height after it.
  PutCssText(style, u"margin: 1px 2px; border-left: 1px solid red; font: italic bold 12px/30px Georgia, serif");
  struct Case {
    const char16_t* name;
    const char* value;
  };
  // The border was set on the left side alone, so border-top-width answers null, not a default.
  const Case cases[] = {{u"margin-top", "1px"},          {u"margin-left", "2px"},       {u"margin", "1px 2px"},
                        {u"border-left-color", "red"},   {u"border-left-style", "solid"}, {u"font-size", "12px"},
                        {u"line-height", "30px"},        {u"font-family", "Georgia, serif"}, {u"font-weight", "bold"},
                        {u"border-top-width", "<null>"}};
  for (const auto& c : cases) EXPECT_EQ(Attr(style, c.name), c.value) << Narrow(c.name);
  PutCssText(style, u"margin: 0; margin-left: 3px");
  // The shorthand is put together from the four sides in the order top, right, bottom, left:
  // margin: 0 gives the zeros and the later margin-left the 3px.
  EXPECT_EQ(Attr(style, u"margin"), "0 0 0 3px");
}

TEST(InlineStyle, NamedPropertiesAndPositions) {
  auto doc = Load(u"<body><div id=d></div></body>");
  auto style = InlineStyle(doc->elementById(u"d"));
  // The family is written after the rest of the text, as the toolkit does, with its blank.
  PutCssText(style, u"color:red;  margin:0");
  EXPECT_EQ(S_OK, style->put_fontFamily(CComBSTR(u" Arial")));
  // The blank that came before Arial is trimmed, so the text has just the one after the colon.
  EXPECT_EQ(CssText(style), "color: red; margin: 0; font-family: Arial");
  PutCssText(style, u"background-image: url(a.png); list-style-image: url('b.png'); width: 120.5px; height: 3em");
  EXPECT_EQ(GetText(static_cast<IHTMLStyle*>(style), &IHTMLStyle::get_backgroundImage), "url(a.png)");
  // The address is answered with its url() and with quotes only where they were written.
  EXPECT_EQ(GetText(static_cast<IHTMLStyle*>(style), &IHTMLStyle::get_listStyleImage), "url('b.png')");
  float w = 0, h = 0;
  // The pos members give the bare number of a length: 120.5px reads as 120.5 and 3em as 3,
  // whatever the unit.
  style->get_posWidth(&w);
  style->get_posHeight(&h);
  EXPECT_FLOAT_EQ(w, 120.5f);
  EXPECT_FLOAT_EQ(h, 3.0f);
  style->put_posHeight(4);
  // Writing the bare number keeps the unit that was there, so 4 becomes 4em and not 4px.
  EXPECT_EQ(Attr(style, u"height"), "4em");
  // An integer carries no unit, so 20 is stored as 20px.
  CComVariant px(LONG(20), VT_I4);
  style->put_width(px);
  EXPECT_EQ(Attr(style, u"width"), "20px");
}

TEST(InlineStyle, StandardDeclarationInterface) {
  auto doc = Load(u"<body><div id=d style='color: red'></div></body>");
  auto style = InlineStyle(doc->elementById(u"d"));
  // This is a second interface on the same style object, so what is set through one shows through
  // the other.
  CComQIPtr<IHTMLCSSStyleDeclaration> decl(style.p);
  ASSERT_TRUE(decl);
  CComVariant value(u"1px"), priority(u"important");
  EXPECT_EQ(S_OK, decl->setProperty(CComBSTR(u"margin-top"), &value, &priority));
  LONG n = 0;
  decl->get_length(&n);
  // The color from the markup counts too, at position 0, which puts margin-top at 1.
  EXPECT_EQ(n, 2);
  CComBSTR name;
  decl->item(1, &name);
  EXPECT_EQ(Narrow(CString(name).str()), "margin-top");
  // The priority is passed apart from the value but stands behind it in the text.
  EXPECT_EQ(CssText(style), "color: red; margin-top: 1px !important");
  CComBSTR old;
  decl->removeProperty(CComBSTR(u"color"), &old);
  // The removal hands back the value the property had.
  EXPECT_EQ(Narrow(CString(old).str()), "red");
  // One declaration is left by now, so position 5 is past the end.
  EXPECT_EQ(E_INVALIDARG, decl->item(5, &name));
}

TEST(RuntimeStyle, KeptOutOfTheMarkupAndAboveTheCascade) {
  // Three sources compete for the color: green !important in the sheet, red in the style
  // attribute, and later blue in the runtime style.
  auto doc = Load(u"<head><style>p { color: green !important }</style></head><body><p id=p style='color: red'>x</p></body>");
  Element* p = doc->elementById(u"p");
  CComPtr<IHTMLStyle> runtime;
  ASSERT_EQ(S_OK, p->get_runtimeStyle(&runtime));
  // The runtime style starts out empty and does not mirror the red of the style attribute.
  EXPECT_EQ(Attr(runtime, u"color"), "<null>");
  SetAttr(runtime, u"color", u"blue");
  EXPECT_EQ(Attr(runtime, u"color"), "blue");
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\" style=\"color: red\">x</p>");
  CComPtr<IHTMLCurrentStyle> current;
  p->get_currentStyle(&current);
  CComVariant v;
  current->getAttribute(CComBSTR(u"color"), 0, &v);
  // The runtime value wins even over !important in a sheet.
  EXPECT_EQ(Narrow(CString(v).str()), "blue");
  PutCssText(runtime, u"");
  // The variant still owns the string of the first read, so it is emptied before it is used as an
  // output again.
  v.Clear();
  current->getAttribute(CComBSTR(u"color"), 0, &v);
  // With the runtime style empty the normal order is back: !important in the sheet beats the plain
  // red of the attribute.
  EXPECT_EQ(Narrow(CString(v).str()), "green");
}

// The runtime style lives in a record the element makes when first asked: it goes with the
// element wherever the element moves, and goes when the element goes (the address sanitizer
// of the test build reports it otherwise).
TEST(RuntimeStyle, StaysWithItsElementAcrossMoves) {
  auto doc = Load(u"<body><div id=a><p id=p>x</p></div><div id=b></div></body>");
  // This reference keeps the element alive while it is outside the tree between RemoveNode and
  // InsertNode.
  CComPtr<Element> p = doc->elementById(u"p");
  // Loading the page and looking elements up must not make the record; without a runtime style
  // there is none.
  EXPECT_EQ(p->styleDataIfMade(), nullptr);
  EXPECT_EQ(doc->elementById(u"a")->styleDataIfMade(), nullptr);
  {
    // The inner block releases the style object before the moves, so the value has to survive in
    // the element's record and not through a pointer held here.
    CComPtr<IHTMLStyle> runtime;
    ASSERT_EQ(S_OK, p->get_runtimeStyle(&runtime));
    SetAttr(runtime, u"color", u"blue");
  }
  ASSERT_NE(p->styleDataIfMade(), nullptr);
  // The element goes through three steps: under another parent, out of the tree, and back in as
  // the first child of the body.
  ASSERT_EQ(Document::InsertNode(doc->elementById(u"b"), p, nullptr), S_OK);
  ASSERT_EQ(Document::RemoveNode(p), S_OK);
  ASSERT_EQ(Document::InsertNode(doc->body(), p, doc->body()->firstChild()), S_OK);
  CComPtr<IHTMLStyle> runtime;
  ASSERT_EQ(S_OK, p->get_runtimeStyle(&runtime));
  EXPECT_EQ(Attr(runtime, u"color"), "blue");
  CComPtr<IHTMLCurrentStyle> current;
  p->get_currentStyle(&current);
  CComVariant v;
  current->getAttribute(CComBSTR(u"color"), 0, &v);
  EXPECT_EQ(Narrow(CString(v).str()), "blue");
  // Both style objects are released before the element, so that p is the last reference the test
  // holds.
  runtime.Release();
  current.Release();
  Document::RemoveNode(p);
  p.Release();  // the element and its record go here
  EXPECT_EQ(BodyHtml(doc), "<div id=\"a\"></div><div id=\"b\"></div>");
}

TEST(InlineStyle, CommentsHaveNoStyle) {
  auto doc = Load(u"<body><!--c--></body>");
  // A comment node answers asElement, so it has to refuse a style itself; the failing call also
  // leaves the pointer null.
  Element* comment = doc->body()->firstChild()->asElement();
  ASSERT_TRUE(comment);
  CComPtr<IHTMLStyle> style;
  EXPECT_TRUE(FAILED(comment->get_style(&style)));
  EXPECT_FALSE(style);
}

// A shorthand that refers to custom properties keeps its text; its longhands, which
// only the element's custom properties can give, answer nothing (null) rather than
// an inside form, and so does the shorthand once a longhand is set apart from it.
TEST(InlineStyle, ShorthandsWithReferencesKeepTheirText) {
  auto doc = Load(
      u"<body><div id=d style='--m:4px;margin:var(--m) 0'>x</div>"
      u"<div id=e style='margin:var(--m) 0;margin-inline-start:2px'>y</div></body>");
  CComPtr<IHTMLStyle> style = InlineStyle(doc->elementById(u"d"));
  // The reference is given back as written and not replaced by 4px, although --m stands in the
  // same style.
  EXPECT_EQ(Attr(style, u"margin"), "var(--m) 0");
  EXPECT_EQ(Attr(style, u"marginTop"), "<null>");
  EXPECT_EQ(CssText(style), "--m: 4px; margin: var(--m) 0");
  // The cascade tells the same by an empty text where getAttribute answers null.
  EXPECT_EQ(doc->cascade().currentValue(doc->elementById(u"d"), u"margin-bottom"), u"");
  CComPtr<IHTMLStyle> mixed = InlineStyle(doc->elementById(u"e"));
  // In this left-to-right page margin-inline-start lands on the left side, so the left margin has
  // a value of its own while the right one still hangs on the reference.
  EXPECT_EQ(Attr(mixed, u"marginLeft"), "2px");
  EXPECT_EQ(Attr(mixed, u"marginRight"), "<null>");
  // The four sides no longer come from one text, and with unknown values among them no shorthand
  // can be put together.
  EXPECT_EQ(Attr(mixed, u"margin"), "<null>");
}
