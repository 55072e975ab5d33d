// Attribute names as the engine reports them, aliases, and the attribute collections.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

IHTMLElement* El(Document* doc, const char16_t* id) { return doc->elementById(id); }

std::string Attr(IHTMLElement* e, const char16_t* name, LONG flags = 0) {
  CComVariant v;
  e->getAttribute(CComBSTR(name), flags, &v);
  return v.vt == VT_NULL ? "<null>" : Narrow(CString(v).str());
}

struct Entry {
  std::string nodeName;
  bool specified;
  std::string value;
};

std::vector<Entry> Walk(IHTMLElement* e) {
  std::vector<Entry> entries;
  CComPtr<IDispatch> attrs;
  CComQIPtr<IHTMLDOMNode>(e)->get_attributes(&attrs);
  CComQIPtr<IHTMLAttributeCollection> coll(attrs.p);
  LONG length = 0;
  coll->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item;
    CComVariant index(static_cast<int>(i));
    coll->item(&index, &item);
    CComQIPtr<IHTMLDOMAttribute> a(item.p);
    if (!a) continue;
    VARIANT_BOOL specified = VARIANT_FALSE;
    a->get_specified(&specified);
    CComVariant value;
    a->get_nodeValue(&value);
    entries.push_back({GetText<IHTMLDOMAttribute>(a, &IHTMLDOMAttribute::get_nodeName), specified == VARIANT_TRUE,
                       value.vt == VT_NULL ? "<null>" : Narrow(CString(value).str())});
  }
  return entries;
}

}  // namespace

TEST(Attributes, AliasesAndCaseRules) {
  auto doc = Load(u"<body><label id=l for=x class=\"c d\">t</label><table id=t CellSpacing=2></table></body>");
  IHTMLElement* label = El(doc, u"l");
  struct Case {
    const char16_t* name;
    LONG flags;
    const char* value;
  } reads[] = {
      {u"className", 0, "c d"}, {u"class", 0, "c d"},   {u"CLASS", 0, "c d"},  {u"className", 1, "c d"},
      {u"htmlFor", 0, "x"},     {u"for", 0, "x"},       {u"FOR", 1, "<null>"}, {u"ID", 0, "l"},
      {u"missing", 0, "<null>"}, {u"id", 2, "l"},
  };
  for (const auto& c : reads) EXPECT_EQ(Attr(label, c.name, c.flags), c.value) << Narrow(c.name) << " flags " << c.flags;

  IHTMLElement* table = El(doc, u"t");
  EXPECT_EQ(Attr(table, u"cellSpacing", 1), "2");
  table->setAttribute(CComBSTR(u"cellSpacing"), CComVariant(u"5"), 1);
  EXPECT_EQ(Narrow(doc->elementById(u"t")->outerHtml()), "<table id=\"t\" cellspacing=\"5\"></table>");

  // The class attribute leaves under its alias, with case.
  VARIANT_BOOL removed = VARIANT_FALSE;
  label->removeAttribute(CComBSTR(u"className"), 1, &removed);
  EXPECT_EQ(removed, VARIANT_TRUE);
  EXPECT_EQ(Attr(label, u"class"), "<null>");
  label->removeAttribute(CComBSTR(u"nothing"), 0, &removed);
  EXPECT_EQ(removed, VARIANT_FALSE);

  // Values of other types are written as text.
  label->setAttribute(CComBSTR(u"tabIndex"), CComVariant(3), 0);
  EXPECT_EQ(Attr(label, u"tabindex"), "3");
  label->put_className(CComBSTR(u"n"));
  EXPECT_EQ(Narrow(doc->elementById(u"l")->outerHtml()), "<label id=\"l\" for=\"x\" tabindex=\"3\" class=\"n\">t</label>");
}

TEST(Attributes, CollectionListsSpecifiedThenOfferedAttributes) {
  auto doc = Load(u"<body><td></td><table><tr><td id=c colspan=2 style=\"color:red\" data-x=1>x</td></tr></table></body>");
  auto entries = Walk(El(doc, u"c"));
  ASSERT_GE(entries.size(), 4u);
  // Specified ones first, in source order, under their reported names.
  EXPECT_EQ(entries[0].nodeName, "id");
  EXPECT_EQ(entries[1].nodeName, "colSpan");
  EXPECT_EQ(entries[2].nodeName, "style");
  EXPECT_EQ(entries[3].nodeName, "data-x");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(entries[static_cast<size_t>(i)].specified);
  // Then what a cell offers and this one does not carry: unspecified, null value.
  bool rowSpan = false, className = false, onclick = false;
  for (size_t i = 4; i < entries.size(); ++i) {
    EXPECT_FALSE(entries[i].specified) << entries[i].nodeName;
    EXPECT_EQ(entries[i].value, "<null>");
    rowSpan = rowSpan || entries[i].nodeName == "rowSpan";
    className = className || entries[i].nodeName == "className";
    onclick = onclick || entries[i].nodeName == "onclick";
    EXPECT_NE(entries[i].nodeName, "colSpan");
  }
  EXPECT_TRUE(rowSpan);
  EXPECT_TRUE(className);
  EXPECT_TRUE(onclick);

  // Lookups by name, specified or offered; unknown names give nothing.
  CComPtr<IDispatch> attrs;
  CComQIPtr<IHTMLDOMNode>(El(doc, u"c"))->get_attributes(&attrs);
  CComQIPtr<IHTMLAttributeCollection> coll(attrs.p);
  CComPtr<IDispatch> item;
  CComVariant name(u"COLSPAN");
  coll->item(&name, &item);
  CComQIPtr<IHTMLDOMAttribute> colspan(item.p);
  ASSERT_TRUE(colspan);
  VARIANT_BOOL specified = VARIANT_FALSE;
  colspan->get_specified(&specified);
  EXPECT_EQ(specified, VARIANT_TRUE);
  item.Release();
  CComVariant unknown(u"nonsense");
  EXPECT_EQ(coll->item(&unknown, &item), E_INVALIDARG);
  EXPECT_FALSE(item);
  CComVariant past(1000);
  EXPECT_EQ(coll->item(&past, &item), E_INVALIDARG);
  EXPECT_FALSE(item);

  // A name looked up finds what the walk lists: a specified one by any spelling, one the tag
  // offers (under its markup name, in any case) as unspecified, one only another tag offers
  // or one the element carries under another name as nothing.
  const struct {
    const char16_t* name;
    HRESULT result;
    const char* nodeName;
    VARIANT_BOOL specified;
  } lookups[] = {
      {u"data-x", S_OK, "data-x", VARIANT_TRUE},       {u"DATA-X", S_OK, "data-x", VARIANT_TRUE},
      {u"rowspan", S_OK, "rowSpan", VARIANT_FALSE},    {u"ROWSPAN", S_OK, "rowSpan", VARIANT_FALSE},
      {u"className", S_OK, "className", VARIANT_FALSE}, {u"onclick", S_OK, "onclick", VARIANT_FALSE},
      {u"href", E_INVALIDARG, "", VARIANT_FALSE},      {u"src", E_INVALIDARG, "", VARIANT_FALSE},
      {u"data-", E_INVALIDARG, "", VARIANT_FALSE},     {u"", E_INVALIDARG, "", VARIANT_FALSE},
  };
  for (const auto& c : lookups) {
    CComPtr<IDispatch> found;
    CComVariant wanted(c.name);
    EXPECT_EQ(coll->item(&wanted, &found), c.result) << Narrow(c.name);
    CComQIPtr<IHTMLDOMAttribute> attribute(found.p);
    EXPECT_EQ(static_cast<bool>(attribute), c.result == S_OK) << Narrow(c.name);
    if (!attribute) continue;
    EXPECT_EQ(GetText<IHTMLDOMAttribute>(attribute, &IHTMLDOMAttribute::get_nodeName), c.nodeName) << Narrow(c.name);
    VARIANT_BOOL isSpecified = VARIANT_FALSE;
    attribute->get_specified(&isSpecified);
    EXPECT_EQ(isSpecified, c.specified) << Narrow(c.name);
  }
}

TEST(Attributes, Ie8ViewListsWhatIsWrittenAsExpando) {
  auto doc = Load(u"<body><span id=s class=k style=\"x:y\" onclick=\"f()\">t</span><b id=e>x</b></body>");
  IHTMLElement5* span = El(doc, u"s");
  VARIANT_BOOL has = VARIANT_FALSE;
  span->hasAttributes(&has);
  EXPECT_EQ(has, VARIANT_TRUE);
  CComPtr<IDispatch> disp;
  span->get_ie8_attributes(&disp);
  CComQIPtr<IHTMLAttributeCollection3> coll(disp.p);
  LONG length = 0;
  coll->get_length(&length);
  ASSERT_EQ(length, 4);
  std::vector<std::string> names;
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMAttribute2> a;
    coll->item(i, &a);
    VARIANT_BOOL expando = VARIANT_FALSE;
    a->get_expando(&expando);
    EXPECT_EQ(expando, VARIANT_TRUE);
    names.push_back(GetText<IHTMLDOMAttribute2>(a, &IHTMLDOMAttribute2::get_name));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"id", "class", "style", "onclick"}));

  CComPtr<IHTMLElement> bare;
  static_cast<IHTMLDocument2*>(doc.p)->createElement(CComBSTR(u"b"), &bare);
  bare->hasAttributes(&has);
  EXPECT_EQ(has, VARIANT_FALSE);
}

TEST(Attribute, AnElementOfManyAttributesKeepsEveryOneInOrder) {
  // The parser once looked each new attribute up among the ones before it; how the time
  // grows is measured by the hostile-pages benchmark, this checks what the load keeps.
  std::u16string html = u"<body><p id=first";
  for (int i = 0; i < 3000; ++i) { std::string n = std::to_string(i); html += u" a" + std::u16string(n.begin(), n.end()) + u"=v"; }
  html += u" id=second>x</p>";
  CComPtr<Document> doc = enginetest::Load(html);
  Element* p = doc->elementById(u"first");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->attributes().size(), 3001u);  // the repeated id is dropped, the first kept
  EXPECT_EQ(p->attributes().back().name, u"a2999");
}

TEST(Attributes, CaseSensitiveLookupTakesTheMarkupNameOrTheReportedSpellingExactly) {
  CComPtr<Document> doc = enginetest::Load(u"<body></body>");
  CComPtr<Element> e = doc->createElement(u"p");
  // Names as they may stand in a page of any origin: the table folds case unit by unit,
  // beyond ASCII too (the Kelvin sign lowers to k).
  const char16_t* written[] = {u"class", u"cellspacing", u"ACCESS\u212AEY", u"data-ab", u"data-abc",
                               u"viewBox", u"\u00C9t\u00E9", u"ROWSPAN", u"FOR"};
  for (const char16_t* name : written) Document::SetAttribute(e, name, u"v");
  ASSERT_EQ(e->attributes().size(), std::size(written));
  struct Case {
    const char16_t* name;
    int index;
  } cases[] = {
      {u"className", 0},  {u"class", 0},        {u"Class", -1},        {u"CLASSNAME", -1},
      {u"cellSpacing", 1}, {u"cellspacing", 1}, {u"CellSpacing", -1},  {u"accessKey", 2},
      {u"ACCESS\u212AEY", 2}, {u"accesskey", -1}, {u"data-ab", 3},     {u"data-abc", 4},
      {u"data-a", -1},    {u"data-abcd", -1},   {u"DATA-AB", -1},      {u"viewBox", 5},
      {u"viewbox", -1},   {u"\u00C9t\u00E9", 6}, {u"\u00E9t\u00E9", -1}, {u"ROWSPAN", 7},
      {u"rowSpan", 7},    {u"rowspan", -1},     {u"rowSpa", -1},       {u"htmlFor", 8},
      {u"FOR", 8},        {u"for", -1},         {u"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(e->findAttribute(c.name, true), c.index) << Narrow(c.name);
}
