// The attribute values gathered over a page are kept for the page as it stands: each change of
// the page (a value set or removed, an element added or taken out, a new page in the same
// document) shows in the next list, while asking again without a change gives the same list.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/DocHelper.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

constexpr char16_t kPageValuesFollowChangesPage[] =
    u"<html><head><title>t</title></head><body>"
    u"<p id=a title=one>first</p><p id=b title=two>second</p><span id=c title=one>s</span>"
    u"</body></html>";

// The list a helper on the page gathers into `list`.
std::string Gather(engine::Document* doc, const char16_t* tag, const char16_t* name, CStrArray list = CStrArray()) {
  CDocHelper helper;
  helper.m_document = Doc(doc);
  if (tag)
    helper.CollectAttributeValuesOfTag(tag, name, list);
  else
    helper.CollectAttributeValues(name, list);
  return Join(list, "|");
}

std::string Titles(engine::Document* doc) { return Gather(doc, nullptr, u"title"); }
std::string SpanIds(engine::Document* doc) { return Gather(doc, u"span", u"id"); }

TEST(PageValuesFollowChanges, EachChangeOfThePageShowsInTheNextList) {
  CComPtr<engine::Document> doc = LoadHtml(kPageValuesFollowChangesPage);
  struct Step {
    const char* what;
    std::function<void(engine::Document*)> change;
    const char* titles;
    const char* spanIds;
  } steps[] = {
      {"as loaded", [](engine::Document*) {}, "one|two", "c"},
      {"a value changed", [](engine::Document* d) { d->elementById(u"b")->setAttribute(u"title", u"three"); },
       "one|three", "c"},
      {"an element added",
       [](engine::Document* d) {
         CComPtr<engine::Element> added = d->createElement(u"span");
         added->setAttribute(u"title", u"new");
         added->setAttribute(u"id", u"n");
         engine::Document::InsertNode(d->body(), added, nullptr);
       },
       "one|three|new", "c|n"},
      // The value of A still stands on the span, now after B's.
      {"an element taken out", [](engine::Document* d) { engine::Document::RemoveNode(d->elementById(u"a")); },
       "three|one|new", "c|n"},
      {"only text changed",
       [](engine::Document* d) { engine::Document::ReplaceData(d->elementById(u"b")->firstChild(), 0, 0, u"x"); },
       "three|one|new", "c|n"},
      {"a value removed", [](engine::Document* d) { d->elementById(u"c")->removeAttribute(u"title"); }, "three|new",
       "c|n"},
      {"another page in the same document",
       [](engine::Document* d) { d->loadFromString(u"<body><span id=z title=zz>z</span></body>"); }, "zz", "z"},
  };
  for (const Step& step : steps) {
    step.change(doc);
    EXPECT_EQ(Titles(doc), step.titles) << step.what;
    EXPECT_EQ(SpanIds(doc), step.spanIds) << step.what;
    // Asked again with nothing changed: the same lists.
    EXPECT_EQ(Titles(doc), step.titles) << step.what << ", again";
    EXPECT_EQ(SpanIds(doc), step.spanIds) << step.what << ", again";
  }
}

TEST(PageValuesFollowChanges, EachPageGivesItsOwnValuesAndListedValuesKeepTheirPlace) {
  CComPtr<engine::Document> first = LoadHtml(kPageValuesFollowChangesPage);
  CComPtr<engine::Document> second = LoadHtml(u"<body><p title=other>x</p><p title=one>y</p></body>");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Titles(first), "one|two") << round;
    EXPECT_EQ(Titles(second), "other|one") << round;
  }
  // A list that already holds values gets only the missing ones, after its own, and asked
  // again from what was kept the answer is the same.
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(Gather(first, nullptr, u"title", CStrArray(u"two", u"extra")), "two|extra|one") << round;
  // Values of every element and of each tag are told apart.
  EXPECT_EQ(Gather(first, nullptr, u"id"), "a|b|c");
  EXPECT_EQ(Gather(first, u"span", u"id"), "c");
  EXPECT_EQ(Gather(first, u"p", u"id"), "a|b");
}

}  // namespace
