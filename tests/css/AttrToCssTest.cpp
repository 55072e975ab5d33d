/*
 * Checks the table that pairs HTML attributes with CSS properties, its use on a page element, and
 * the listing of style property names from a type library. Lookups go from a property and a tag to
 * the attribute, and the clearing and removing calls take CSS property names too, not attribute
 * names. The type library yields no names until it is loaded.
 */
#include <gtest/gtest.h>

#include "css/AttrToCss.h"
#include "css/TypeLibRef.h"
#include "tests/text/FakePageElements.h"
#include "text/StrArray.h"

namespace {

TEST(AttrToCss, MappingTextGivesFiveRowsBuiltOnce) {
  // The converters share one static table, so making five of them must not add the rows again.
  for (int i = 0; i < 5; ++i) CAttrToCss converter;
  const e_attr_cssA& table = CAttrToCss::Table();
  ASSERT_EQ(table.GetSize(), 5);
  const char16_t* rows[5][3] = {{u"font", u"color", u"color"},
                                {u"font", u"face", u"font-family"},
                                {u"font", u"size", u"font-size"},
                                {u"body", u"text", u"color"},
                                {u"body", u"bgcolor", u"background-color"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(table[i].tag, rows[i][0]);
    EXPECT_EQ(table[i].attribute, rows[i][1]);
    EXPECT_EQ(table[i].property, rows[i][2]);
  }
}

TEST(AttrToCss, AttributeForPropertyIgnoresCase) {
  CAttrToCss converter;
  EXPECT_EQ(converter.AttributeForProperty(u"background-color", u"BODY"), u"bgcolor");
  EXPECT_EQ(converter.AttributeForProperty(u"color", u"font"), u"color");
  // The tag decides between rows with the same property: color is set by the color attribute on
  // font, but by text on body.
  EXPECT_EQ(converter.AttributeForProperty(u"COLOR", u"body"), u"text");
  EXPECT_EQ(converter.AttributeForProperty(u"color", u"p"), u"");
  EXPECT_EQ(converter.AttributeForProperty(nullptr, nullptr), u"");
}

TEST(AttrToCss, ReplacedAttributesAreEmptiedNotRemoved) {
  FakePageElementServices services;
  FakeElement font;
  font.tag = u"FONT";
  font.attributes = {{u"color", u"red"}, {u"face", u"serif"}};
  CAttrToCss converter;
  converter.ClearReplacedAttributes(&font, CStrArray(u"color", u"margin"));
  EXPECT_EQ(font.attributes[u"color"], u"");
  EXPECT_EQ(font.attributes[u"face"], u"serif");

  converter.RemoveReplacedAttributes(&font, CStrArray(u"font-family"));
  // The count tells a removed attribute from one that is still there with an empty value.
  EXPECT_EQ(font.attributes.count(u"face"), 0u);

  converter.ClearReplacedAttributes(nullptr, CStrArray(u"color"));  // nothing to change
}

TEST(TypeLibRef, StylePropertyNamesAreInsertedSortedAndOnce) {
  CTypeLibRef library;
  CStrArray names;
  library.ListStylePropertyNames(names);
  EXPECT_EQ(names.GetSize(), 0);  // not loaded

  ASSERT_EQ(library.LoadMshtmlTypeLib(), S_OK);
  // These two sort before and after the library's names, which shows that new names are inserted
  // between entries already in the array.
  names.AddStr(u"aaaFirst");
  names.AddStr(u"zzzLast");
  library.ListStylePropertyNames(names);
  ASSERT_GT(names.GetSize(), 100);
  EXPECT_EQ(names[0], u"aaaFirst");
  EXPECT_EQ(names[names.GetSize() - 1], u"zzzLast");
  EXPECT_GE(names.Find(u"backgroundColor"), 0);
  EXPECT_GE(names.Find(u"styleFloat"), 0);
  // The strict comparison of neighbours checks the sort order and the absence of duplicates
  // together.
  for (INT_PTR i = 1; i < names.GetSize(); ++i) EXPECT_LT(names[i - 1].str(), names[i].str());

  const INT_PTR count = names.GetSize();
  library.ListStylePropertyNames(names);
  EXPECT_EQ(names.GetSize(), count);
}

}  // namespace
