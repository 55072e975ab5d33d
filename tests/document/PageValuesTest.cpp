// Values gathered over a real page for the choices the panels offer, and the writes that
// go over the page by class.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

// Near misses are built in: b-wide beside the class b, COLOR in capitals, the title "one" twice,
// and green that comes from the sheet alone. The PRE starts with a plain blank, p3 with a no-break
// space.
constexpr char16_t kPageValuesPage[] =
    u"<html class='top x'><head><style>.c { color: green }</style></head><body>"
    u"<p id=p1 class='a b' style='color: blue' title=one>x</p>"
    u"<p id=p2 class=b style='COLOR: blue' title=one tabindex=3>x</p><pre id=sp> lead</pre>"
    u"<p id=p3 class='b-wide' style='color: red; font-size: 9pt'>&nbsp;no</p>"
    u"<span id=s class=c>s</span>"
    u"<select id=sel><option>first<option selected>second</select><input id=in value=v>"
    u"</body></html>";

// Values come in document order, each listed once, and elements without the value add nothing. The
// class attribute is taken whole, so "a b" and "b" are two values, while CollectStyleNames splits
// it into words and lists b once.
TEST(PageValues, ListsGatheredOverThePage) {
  using Collect = std::function<void(CDocHelper&, CStrArray&)>;
  struct Case {
    const char* what;
    Collect collect;
    const char* list;
  } cases[] = {
      {"class attribute by its written name",
       [](CDocHelper& h, CStrArray& l) { h.CollectAttributeValues(u"CLASS", l); }, "top x|a b|b|b-wide|c"},
      {"same value once, absent skipped", [](CDocHelper& h, CStrArray& l) { h.CollectAttributeValues(u"title", l); },
       "one"},
      {"numbers arrive as text", [](CDocHelper& h, CStrArray& l) { h.CollectAttributeValues(u"tabIndex", l); }, "3"},
      {"one tag", [](CDocHelper& h, CStrArray& l) { h.CollectAttributeValuesOfTag(u"span", u"id", l); }, "s"},
      {"a tag the page lacks", [](CDocHelper& h, CStrArray& l) { h.CollectAttributeValuesOfTag(u"td", u"id", l); },
       ""},
      {"inline values only", [](CDocHelper& h, CStrArray& l) { h.CollectInlineStyleValues(u"color", l); },
       "blue|red"},
      {"inline values by DOM name",
       [](CDocHelper& h, CStrArray& l) { h.CollectInlineStyleValuesByDomName(u"fontSize", l); }, "9pt"},
      {"class words in document order", [](CDocHelper& h, CStrArray& l) { h.CollectStyleNames(l); },
       "top|x|a|b|b-wide|c"},
  };
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(kPageValuesPage);
    CDocHelper helper;
    Doc(doc)->AddRef();
    helper.Attach(static_cast<IUnknown*>(Doc(doc)));
    CStrArray list;
    c.collect(helper, list);
    EXPECT_EQ(Join(list, "|"), c.list) << c.what;
  }
}

// The span has no inline colour, so green can come only from the .c rule, while blue is inline on
// p1. Membership alone is checked, since the cascade may give other elements colours of their own.
TEST(PageValues, CascadedValuesIncludeStyleSheets) {
  CComPtr<engine::Document> doc = LoadHtml(kPageValuesPage);
  CDocHelper helper;
  Doc(doc)->AddRef();
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  CStrArray colors;
  helper.CollectCurrentStyleValues(u"color", colors);
  EXPECT_GE(colors.Find(u"green"), 0) << Join(colors, "|");
  EXPECT_GE(colors.Find(u"blue"), 0) << Join(colors, "|");
}

TEST(PageValues, ClassesAndFormsByIdAndPadding) {
  CComPtr<engine::Document> doc = LoadHtml(kPageValuesPage);
  CDocHelper helper;
  Doc(doc)->AddRef();
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));

  CElementPtrA found;
  helper.CollectElementsWithClass(u"top", found);
  // Added to the same array after the HTML element. Classes match as whole words, so p1 and p2
  // join it and p3 with b-wide does not: 1 + 2 = 3.
  helper.CollectElementsWithClass(u"b", found);
  ASSERT_EQ(found.GetSize(), 3);
  EXPECT_EQ(U8(found[0].GetTagName()), "HTML");
  EXPECT_EQ(U8(found[1].GetId()), "p1");
  EXPECT_EQ(U8(found[2].GetId()), "p2");

  helper.SetAttributeOnElementsWithClass(u"lang", u"ja", u"b");
  helper.SetAttributeOnElementsWithClass(u"lang", u"en", u"nowhere");
  CStrArray langs;
  helper.CollectAttributeValues(u"lang", langs);
  // Both p1 and p2 now carry ja, listed once; the class no element has wrote no en.
  EXPECT_EQ(Join(langs, "|"), "ja");
  EXPECT_EQ(ById(doc, u"p3").GetSpecifiedAttribute(u"lang"), 0);

  CString text(u"unchanged");
  helper.GetInputValueById(u"sel", text);
  // The selected option has no value attribute, so its text serves as the value.
  EXPECT_EQ(U8(text), "second");
  // An unknown id leaves the string as it was, so "second" from the call before must still be
  // there.
  helper.GetSelectedOptionTextById(u"none", text);
  EXPECT_EQ(U8(text), "second");
  helper.SetInputValueById(u"in", u"typed");
  helper.SetInputValueById(u"none", u"lost");
  helper.GetInputElementValueById(u"in", text);
  EXPECT_EQ(U8(text), "typed");

  // The one plain blank before "lead" becomes two. The no-break space in p3 does not count as a
  // blank, and p1, which starts with a letter, stays as it is.
  helper.PadLeadingBlanks();
  CString html;
  ById(doc, u"sp").GetInnerHtml(html);
  EXPECT_EQ(U8(html), "  lead");
  ById(doc, u"p3").GetInnerHtml(html);
  EXPECT_EQ(U8(html), "&nbsp;no");
  ById(doc, u"p1").GetInnerHtml(html);
  EXPECT_EQ(U8(html), "x");
}

}  // namespace
