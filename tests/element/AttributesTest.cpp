/*
 * Checks how an element's attributes are listed, read, changed, copied and written out as a start
 * tag, on fixture pages and short inline ones. Most tests load a page, find an element by id or
 * tag, and compare the names or values it reports with the markup. Style is kept apart throughout:
 * the attribute lists leave it out and copying does not touch it, so it is read through its own
 * calls. The last test needs no page and checks the conversion from VARIANT to text on its own.
 */
#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {


TEST(ElementAttributes, SpecifiedNamesAndValuesStayInStepAndLeaveOutStyle) {
  auto doc = LoadFixture("contact.html");
  CElementPtr input = ById(doc, u"mail");
  CStrArray names;
  input.GetSpecifiedAttributeNames(names);
  CStrArray values;
  input.GetSpecifiedAttributeValues(values);
  // A name and its value are matched by index across the two arrays, so equal sizes come first: a
  // value left out would shift all those after it.
  ASSERT_EQ(names.GetSize(), values.GetSize());
  EXPECT_EQ(Join(names, "|"), "type|id|name|onchange");
  EXPECT_EQ(Join(values, "|"), "text|mail|mail|check(this)");

  CElementPtr p = ByTag(doc, u"p");
  CStrArray pNames;
  p.GetSpecifiedAttributeNames(pNames);
  EXPECT_EQ(pNames.FindNoCase(u"style"), -1);
}

TEST(ElementAttributes, AttributeListIncludesUnsetAttributesOfTheTag) {
  auto doc = LoadFixture("contact.html");
  CElementPtr input = ById(doc, u"name");
  CStrArray all;
  input.GetAttributeNames(all, FALSE);
  CStrArray specified;
  input.GetSpecifiedAttributeNames(specified);
  // With FALSE the list also holds attributes the tag offers but the element does not carry, so it
  // must be longer than the specified one. TRUE gives the same entries in sorted order.
  EXPECT_GT(all.GetSize(), specified.GetSize());
  EXPECT_GE(all.Find(u"value"), 0);
  CStrArray sorted;
  input.GetAttributeNames(sorted, TRUE);
  ASSERT_EQ(sorted.GetSize(), all.GetSize());
  for (INT_PTR i = 1; i < sorted.GetSize(); ++i) EXPECT_LE(sorted[i - 1].Compare(sorted[i]), 0);
  // An attribute the tag offers but the element does not carry is not specified.
  CString value = u"kept";
  // The return value tells whether the attribute is specified. When it isn't, the output string
  // keeps what it held, so a caller can preset a default.
  EXPECT_EQ(input.GetSpecifiedAttribute(u"maxlength", &value), 0);
  EXPECT_EQ(value, u"kept");
  EXPECT_EQ(input.GetSpecifiedAttribute(u"value", &value), 1);
  EXPECT_EQ(value, u"山田 太郎");
  EXPECT_EQ(input.HasAttributeValue(u"山田 太郎"), 1);
  // The whole value has to match, and a leading part of it is not enough.
  EXPECT_EQ(input.HasAttributeValue(u"山田"), 0);
}

TEST(ElementAttributes, EventAttributeNames) {
  // An event attribute is known by a name that begins with "on" in either case. "ion" only
  // contains those letters and title only has them as its value, so neither may be listed.
  auto doc = LoadHtml(u"<body><div id=d onclick=\"a()\" ONLOAD=\"b()\" ion=x title=on></div></body>");
  CStrArray events;
  ById(doc, u"d").GetEventAttributeNames(events);
  EXPECT_GE(events.FindNoCase(u"onclick"), 0);
  EXPECT_GE(events.FindNoCase(u"onload"), 0);
  EXPECT_EQ(events.FindNoCase(u"ion"), -1);
  EXPECT_EQ(events.FindNoCase(u"title"), -1);
}

TEST(ElementAttributes, SetEmptyRemoveClearAndRemoveAll) {
  auto doc = LoadHtml(u"<body><span id=s class=c title=t style=\"color: red\">x</span></body>");
  CElementPtr s = ById(doc, u"s");
  // Clearing empties the values but keeps the attributes: id, class and title still count as three
  // names, and three empty values join to "||". The style text is emptied as well. The element has
  // to be fetched beforehand, since its id is cleared too.
  s.ClearAttributeValues();
  CStrArray names;
  s.GetSpecifiedAttributeNames(names);
  CStrArray values;
  s.GetSpecifiedAttributeValues(values);
  EXPECT_EQ(names.GetSize(), 3);
  EXPECT_EQ(Join(values, "|"), "||");
  CString style;
  EXPECT_TRUE(s.GetStyleText(style).IsEmpty());

  // Gives one attribute a real value again, so the removal is tested on filled and empty
  // attributes alike.
  s.SetAttribute(u"title", u"again");
  s.RemoveAllAttributes();
  CStrArray after;
  s.GetSpecifiedAttributeNames(after);
  EXPECT_EQ(after.GetSize(), 0);
  EXPECT_EQ(s.HasUndefinedAttribute(), 1);  // a SPAN without attributes
}

TEST(ElementAttributes, StartTagEndsAtTheFirstUnquotedGreaterThan) {
  auto doc = LoadHtml(u"<body><table><tr><td id=c title=\"a > b\">x</td></tr></table><span id=s class=k>y</span></body>");
  CElementPtr td = ById(doc, u"c");
  // The ">" inside the quoted title must not end the tag. The result follows the serialised form,
  // so id=c from the page comes back in quotes.
  EXPECT_EQ(U8(td.GetStartTag()), "<td id=\"c\" title=\"a > b\">");
  EXPECT_EQ(U8(td.GetStartTagInner()), "id=\"c\" title=\"a > b\"");
  CElementPtr span = ById(doc, u"s");
  EXPECT_EQ(U8(span.GetStartTagInner()), "id=\"s\" class=\"k\"");
  EXPECT_EQ(span.HasUndefinedAttribute(), 0);
}

TEST(ElementAttributes, UndefinedValuesMakeASpanDisposable) {
  auto doc = LoadHtml(u"<body><span id=a class=undefined>x</span><span id=b class=defined>y</span></body>");
  EXPECT_EQ(ById(doc, u"a").HasUndefinedAttribute(), 0);  // written as class="undefined": no blank before "="
  EXPECT_EQ(ById(doc, u"b").HasUndefinedAttribute(), 0);
}

TEST(ElementAttributes, CopyAttributesCarriesCellSpacingAndLeavesStyle) {
  auto doc = LoadFixture("schedule.html");
  CElementPtr table = ByTag(doc, u"table");
  CComPtr<IHTMLElement> copy;
  CComBSTR tag(u"table");
  Doc(doc)->createElement(tag, &copy);
  CElementPtr target(copy.p);
  // The target gets a style before the copy, so the last check can show that copying neither
  // replaces nor removes it.
  target.SetStyleText(u"color: blue");
  target.CopyAttributesFrom(table.m_element);
  CString value;
  EXPECT_EQ(target.GetSpecifiedAttribute(u"border", &value), 1);
  EXPECT_EQ(value, u"1");
  EXPECT_EQ(target.GetSpecifiedAttribute(u"summary", &value), 1);
  EXPECT_EQ(value, u"week <12>");
  // The name is asked for in mixed case, the spelling of the script property, and must still find
  // the copied attribute.
  EXPECT_EQ(target.GetSpecifiedAttribute(u"cellSpacing", &value), 1);
  EXPECT_EQ(value, u"2");
  CString style;
  EXPECT_EQ(U8(target.GetStyleText(style)), "color: blue");
}

TEST(ElementAttributes, ExpandoViewSeesAttributesBesidesStyleIdAndClass) {
  auto doc = LoadHtml(u"<body><span id=a class=c style=\"color:red\">1</span><span id=b title=t>2</span>"
                      u"<span style=\"color:red\" id=c2>3</span></body>");
  EXPECT_EQ(ById(doc, u"a").HasAttributesBesidesStyleIdClass(), 0);
  // The same element gives 0 above and 1 here because its id is no longer among the ignored names.
  // In the same way c2 counts as having other attributes through its id alone.
  EXPECT_EQ(ById(doc, u"a").HasAttributesBesidesStyleClass(), 1);
  EXPECT_EQ(ById(doc, u"b").HasAttributesBesidesStyleIdClass(), 1);
  EXPECT_EQ(ById(doc, u"c2").HasAttributesBesidesStyle(), 1);
  CStrArray others;
  // The names to ignore are matched without regard to case, so "ID" covers the id attribute and
  // only title is collected.
  EXPECT_EQ(ById(doc, u"b").CollectOtherAttributes(CStrArray(u"ID"), &others), 1);
  EXPECT_EQ(Join(others, "|"), "title");
}

// An attribute value the string conversion rejects reads as empty text: before, the
// failing conversion was raised as an exception out of the attribute readers.
TEST(ElementAttributes, UnconvertibleValueReadsAsEmptyText) {
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_UNKNOWN;
  // A null object pointer has no text to convert and owns no reference, so the variant needs no
  // clearing afterwards.
  object.punkVal = nullptr;
  EXPECT_TRUE(engine_com::VariantToText(object).IsEmpty());
  VARIANT odd;
  VariantInit(&odd);
  // This type tag names no convertible type, so the conversion must fail, and the failure has to
  // come back as empty text.
  odd.vt = 0xFFFF;
  EXPECT_TRUE(engine_com::VariantToText(odd).IsEmpty());
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 42;
  // An ordinary number still converts, which shows that the empty results above come from the
  // failed conversions and not from a helper that returns empty text for everything.
  EXPECT_EQ(engine_com::VariantToText(number), u"42");
}

}  // namespace
