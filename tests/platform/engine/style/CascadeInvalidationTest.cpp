// The cascade forgets, after a change of the page, only what the change can alter:
// random edits of a page whose sheet reads siblings, positions, emptiness and
// attributes, each followed by a comparison of every element's values with those
// of a cascade built afresh.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "platform/engine/style/Cascade.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Edits loaded pages and checks that a document's own cascade still answers rightly afterwards.
// The random tests alternate two steps on one document: Mutate makes an edit drawn from a seeded
// generator, and FirstDifference reads the values from the document's cascade and from a new one.
// That reading also gives the cascade values to hold before the next edit, so a stale one can
// show. The remaining tests make fixed edits with known answers, one of them through the layout's
// boxes instead of the cascade's values.
const char16_t* kCascadeInvalidationPage =
    u"<html><head><style>"
    u"li { color: black }"
    u"li:nth-child(2n+1) { color: red }"
    u"li:nth-last-child(2) { font-weight: bold }"
    u"li:first-child { margin-left: 1px } li:last-child { margin-left: 2px }"
    u"li:only-child { text-indent: 5px }"
    u"p:first-of-type { text-indent: 3px } span:nth-of-type(2) { color: olive }"
    u".a + p { color: blue } .b ~ li { background-color: yellow }"
    u".a ~ div span { font-size: 20px }"
    u"#x { color: green } #x > li { font-size: 11px } #y em { text-decoration: line-through }"
    u"div.b p { font-weight: 300 } ul li.c { color: teal } .c { font-size: 2em }"
    u"p:empty { background-color: gray } div:empty + p { text-decoration: underline } li:empty { font-size: 5px }"
    u"[title] { margin-left: 9px } [data-x=\"1\"] span { color: purple }"
    u":not(.a) > em { font-size: 30px } :lang(en) em { font-weight: 900 }"
    u"input:disabled { color: silver } a { font-size: inherit }"
    u"</style></head><body>"
    u"<div id=d1 class=a><p>one <span>s1</span><span>s2</span></p><p></p><p>two <em>e</em></p></div>"
    u"<p>after d1 <a href=x.html>link</a></p>"
    u"<div id=d2 lang=fr><ul><li>1<li class=c>2<li>3<li>4<li>5</ul><div></div><p>p <em>x</em></p></div>"
    u"<div class=b><span>t</span><p title=t>q <input disabled></p><ul><li>only</ul><div>d</div><p>q2</p></div>"
    u"</body></html>";

// These are the properties that the sheets of the random tests and the inline styles in Mutate
// set. A rule that sets another property would go unchecked until it is listed here.
const char16_t* kCascadeInvalidationProperties[] = {u"color", u"font-size", u"margin-left", u"font-weight",
                                 u"text-decoration", u"background-color", u"text-indent"};

// The first element whose kept values differ from a fresh cascade's, described.
std::string FirstDifference(Document* doc) {
  // Built anew on each call, so it holds nothing from before the latest edit.
  Cascade fresh(doc);
  for (Element* e : ElementsUnder(doc)) {
    for (const char16_t* p : kCascadeInvalidationProperties) {
      std::u16string kept = doc->cascade().currentValue(e, p);
      std::u16string want = fresh.currentValue(e, p);
      // Stops at the first mismatch. The markup is cut to 120 characters because an ancestor's
      // outer HTML holds its whole subtree.
      if (kept != want)
        return Narrow(e->outerHtml()).substr(0, 120) + " " + Narrow(p) + ": kept '" + Narrow(kept) +
               "', fresh '" + Narrow(want) + "'";
    }
  }
  // An empty string means agreement, and the callers compare with "".
  return {};
}

// One random edit of the body, described for a failure's trace.
std::string Mutate(Document* doc, std::mt19937& rng) {
  // Gives 0 to n - 1. n must be at least 1: for 0 the unsigned subtraction wraps to the largest
  // size_t, which is why the cases below test for empty lists first.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  auto pickOf = [&](std::initializer_list<const char16_t*> list) { return *(list.begin() + pick(list.size())); };
  Element* body = doc->body();
  std::vector<Element*> elements = ElementsUnder(body);
  Element* target = elements[pick(elements.size())];
  std::ostringstream what;
  // The number is a random draw, not an index. It also advances the generator, so dropping it
  // would change the edits that a seed stands for.
  what << Narrow(target->localName()) << "#" << pick(1000) << " ";
  // Draws 0 to 8. Inserting an element owns two of the nine numbers, so it comes up twice as often
  // as any other edit.
  switch (pick(9)) {
    case 0: {
      const char16_t* v = pickOf({u"", u"a", u"b", u"a b", u"c", u"b c"});
      Document::SetAttribute(target, u"class", v);
      what << "class=" << Narrow(v);
      break;
    }
    case 1: {
      // The page starts with neither x nor y as an id, so the #x and #y rules match only after
      // this edit. Several elements may end up with the same id.
      const char16_t* v = pickOf({u"x", u"y", u"z"});
      Document::SetAttribute(target, u"id", v);
      what << "id=" << Narrow(v);
      break;
    }
    case 2: {
      // The last value makes the colour depend on the parent, so later changes higher up must
      // reach this element too.
      const char16_t* v = pickOf({u"color: red", u"font-size: 20px", u"", u"margin-left: 3px; color: inherit"});
      Document::SetAttribute(target, u"style", v);
      what << "style=" << Narrow(v);
      break;
    }
    case 3: {
      // The page's selectors read title, data-x, lang and disabled; none reads href or dir, so
      // those two are edits that should alter no value.
      const char16_t* name = pickOf({u"title", u"data-x", u"lang", u"disabled", u"href", u"dir"});
      const char16_t* v = pickOf({u"1", u"en", u"0"});
      int index = target->findAttribute(name);
      // The second draw happens only when the attribute is present, and then removal and a new
      // value are equally likely.
      if (index >= 0 && pick(2) == 0) {
        Document::RemoveAttributeAt(target, static_cast<size_t>(index));
        what << "remove " << Narrow(name);
      } else {
        Document::SetAttribute(target, name, v);
        what << Narrow(name) << "=" << Narrow(v);
      }
      break;
    }
    case 4: {
      std::vector<Node*> texts = TextsUnder(body);
      // Leaves the page unchanged for this step; the comparison still runs, and the trace shows
      // just the target.
      if (texts.empty()) break;
      Node* text = texts[pick(texts.size())];
      const char16_t* v = pickOf({u"", u"x", u"word"});
      // Replaces the whole text. With "" the node stays in the tree with no characters, so an
      // element can become :empty without losing a child.
      Document::ReplaceData(text, 0, text->data().size(), v);
      what << "text '" << Narrow(text->data()) << "'";
      break;
    }
    case 5:
    case 6: {
      if (target->isNoScope()) break;
      const char16_t* tag = pickOf({u"li", u"p", u"span", u"div", u"em"});
      CComPtr<Element> child = doc->createElement(tag);
      // Class and text are set before the child enters the tree, so the page sees one insertion of
      // a finished element.
      if (pick(2)) Document::SetAttribute(child, u"class", pickOf({u"a", u"b", u"c"}));
      // The child gets no text half the time, an empty text a quarter of the time and "t"
      // otherwise, which covers the ways an element can be :empty or not.
      if (pick(2)) Document::InsertNode(child, doc->createTextNode(pick(2) ? u"t" : u""), nullptr);
      size_t count = target->children().size();
      // The draw runs from 0 to count and the last number wraps to 0: with three children, 0, 1,
      // 2, 3 give 0, 1, 2, 0, so the first child is favoured. The test of count also avoids a
      // remainder by zero.
      Node* before = count ? target->children()[pick(count + 1) % count].p : nullptr;
      // A null reference node appends, so a quarter of the insertions go to the end whatever was
      // drawn above.
      if (pick(4) == 0) before = nullptr;
      Document::InsertNode(target, child, before);
      what << "insert " << Narrow(tag);
      break;
    }
    case 7: {
      // The body must stay, since later edits start from doc->body().
      if (target == body) break;
      Document::RemoveNode(target);
      what << "remove";
      break;
    }
    case 8: {
      if (target->isNoScope()) break;
      size_t count = target->children().size();
      // Here the text goes before an existing child, and at the end only when there are none.
      Node* before = count ? target->children()[pick(count)].p : nullptr;
      Document::InsertNode(target, doc->createTextNode(pick(2) ? u"more" : u""), before);
      what << "insert text";
      break;
    }
  }
  return what.str();
}

// Sixty random edits of the page from each seed, the kept values compared with a fresh
// cascade after each; what names the case in a failure.
void RandomEditsAgreeWithAFreshCascade(const std::u16string& html, unsigned seeds, const std::string& what) {
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    CComPtr<Document> doc = Load(html);
    std::mt19937 rng(seed);
    // Besides checking the loaded page, this gives the cascade values to hold before the first
    // edit.
    ASSERT_EQ("", FirstDifference(doc));
    std::string history;
    for (int step = 0; step < 60; ++step) {
      // The edits add up on one document, so a failure needs the full list since loading, not just
      // the last edit.
      history += Mutate(doc, rng) + "; ";
      std::string difference = FirstDifference(doc);
      // A fatal assertion returns from this function only; a caller with more to do must check for
      // it.
      ASSERT_EQ("", difference) << what << "seed " << seed << " step " << step << " after: " << history;
    }
  }
}

TEST(CascadeInvalidation, KeptValuesAgreeWithAFreshCascadeAfterRandomEdits) {
  RandomEditsAgreeWithAFreshCascade(kCascadeInvalidationPage, 10, "");
}

// Without selectors that count places among siblings, a child coming or going forgets only
// its parent, itself and, through + and ~, what follows it: the same random edits over sheets
// reading siblings and emptiness, and over one reading only ancestors.
TEST(CascadeInvalidation, ChildListChangesWithoutPlaceSelectorsKeepTheRestRight) {
  const std::u16string page(kCascadeInvalidationPage);
  // The 7 is the length of "<style>", so from and to enclose the sheet's text alone and the body
  // stays the same.
  const size_t from = page.find(u"<style>") + 7, to = page.find(u"</style>");
  // Keep selectors such as :nth-child or :first-child out of these sheets, or they no longer test
  // the narrower forgetting.
  const char16_t* sheets[] = {
      u".a + p { color: blue } .b ~ li { background-color: yellow } .a ~ div span { font-size: 20px }"
      u"p:empty { background-color: gray } div:empty + p { text-decoration: underline }"
      u"div:empty ~ p em { font-weight: 900 } li:empty { font-size: 5px } #x > li { margin-left: 4px }",
      u"#x > li { font-size: 11px } #y em { text-decoration: line-through } div.b p { font-weight: 300 }"
      u"ul li.c { color: teal } .a span { color: navy } div p em { margin-left: 7px } .c { font-size: 2em }",
  };
  // Stops at the first sheet that fails; the start of its text names it in the message.
  for (const char16_t* sheet : sheets)
    ASSERT_NO_FATAL_FAILURE(RandomEditsAgreeWithAFreshCascade(page.substr(0, from) + sheet + page.substr(to), 6,
                                                              Narrow(sheet).substr(0, 20) + " "));
}

// Reading values between edits matters: values kept before an edit must go when
// the edit reaches them, those read only afterwards are fresh anyway.
TEST(CascadeInvalidation, ValuesKeptBeforeAnEditFollowIt) {
  struct Case {
    const char* name;
    const char16_t* page;
    const char16_t* asked;  // id of the element whose value is compared
    const char16_t* property;
    // A plain function pointer, so the edits capture nothing and find their elements by id in the
    // document passed in.
    void (*edit)(Document*);
    const char16_t* before;
    const char16_t* after;
  };
  // An empty value means that no declaration gives the property. Some rows also test matching:
  // TITLE must satisfy [title], and en-GB must satisfy :lang(en).
  const Case cases[] = {
      {"class of a previous sibling", u"<style>.a + p { color: red }</style><div id=d></div><p id=t>x</p>", u"t",
       u"color", [](Document* d) { Document::SetAttribute(d->elementById(u"d"), u"class", u"a"); }, u"", u"red"},
      {"class of an earlier sibling's", u"<style>.a ~ p span { color: red }</style><div id=d></div><i></i><p><span id=t>x</span></p>",
       u"t", u"color", [](Document* d) { Document::SetAttribute(d->elementById(u"d"), u"class", u"a"); }, u"", u"red"},
      {"insertion before", u"<style>li:first-child { color: red }</style><ul id=u><li id=t>1</ul>", u"t", u"color",
       [](Document* d) { Document::InsertNode(d->elementById(u"u"), d->createElement(u"li"), d->elementById(u"t")); },
       u"red", u""},
      {"insertion after", u"<style>li:last-child { color: red }</style><ul id=u><li id=t>1</ul>", u"t", u"color",
       [](Document* d) { Document::InsertNode(d->elementById(u"u"), d->createElement(u"li"), nullptr); }, u"red", u""},
      {"removal of an earlier sibling", u"<style>li:nth-child(2) { color: red }</style><ul><li id=f>1<li id=t>2</ul>",
       u"t", u"color", [](Document* d) { Document::RemoveNode(d->elementById(u"f")); }, u"red", u""},
      {"text filling an empty element", u"<style>div:empty + p { color: red }</style><div id=d></div><p id=t>x</p>",
       u"t", u"color",
       [](Document* d) {
         CComPtr<TextNode> text = d->createTextNode(u"");
         Document::InsertNode(d->elementById(u"d"), text, nullptr);
         // The empty text leaves the div :empty, so the value is still red. Reading it here makes
         // the cascade hold it again after the insertion, leaving the text edit alone to drop it.
         d->cascade().currentValue(d->elementById(u"t"), u"color");
         Document::ReplaceData(text, 0, 0, u"now");
       },
       u"red", u""},
      {"attribute a selector names", u"<style>[title] em { color: red }</style><p id=p><em id=t>x</em></p>", u"t",
       u"color", [](Document* d) { Document::SetAttribute(d->elementById(u"p"), u"TITLE", u"t"); }, u"", u"red"},
      {"language of an ancestor", u"<style>:lang(en) em { color: red }</style><div id=p><p><em id=t>x</em></p></div>",
       u"t", u"color", [](Document* d) { Document::SetAttribute(d->elementById(u"p"), u"lang", u"en-GB"); }, u"", u"red"},
      {"inline style of a parent", u"<div id=p><em id=t>x</em></div>", u"t", u"color",
       [](Document* d) { Document::SetAttribute(d->elementById(u"p"), u"style", u"color: navy"); }, u"", u"navy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<Document> doc = Load(c.page);
    Element* asked = doc->elementById(c.asked);
    ASSERT_TRUE(asked);
    // Reads all the elements, not just the one asked about, so that a stale value on an ancestor
    // or sibling can show as well.
    for (Element* e : ElementsUnder(doc)) doc->cascade().currentValue(e, c.property);
    EXPECT_EQ(Narrow(c.before), Narrow(doc->cascade().currentValue(asked, c.property)));
    c.edit(doc);
    EXPECT_EQ(Narrow(c.after), Narrow(doc->cascade().currentValue(asked, c.property)));
  }
}

// The layout keeps its boxes through text edits; a text edit that makes an element
// no longer empty under a :empty rule must still restyle it.
TEST(CascadeInvalidation, LayoutRestylesWhenTextEndsEmptiness) {
  CComPtr<Document> doc = Load(u"<style>p:empty { display: none }</style><p id=p></p><p>x</p>");
  Element* p = doc->elementById(u"p");
  CComPtr<TextNode> text = doc->createTextNode(u"");
  ASSERT_EQ(S_OK, Document::InsertNode(p, text, nullptr));
  // The same view is asked throughout, so it must notice the text edits itself.
  LayoutView& view = doc->layout();
  // An empty text node does not end emptiness: the rule still hides the paragraph, and it has no
  // box.
  EXPECT_EQ(nullptr, view.boxOf(p));
  Document::ReplaceData(text, 0, 0, u"shown");
  EXPECT_NE(nullptr, view.boxOf(p));
  // Deletes the five characters of "shown", which makes the rule match again and must take the box
  // away.
  Document::ReplaceData(text, 0, 5, u"");
  EXPECT_EQ(nullptr, view.boxOf(p));
}

}  // namespace
