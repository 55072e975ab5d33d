// Selector parsing and matching over Selectors Level 3, through msMatchesSelector.
#include <gtest/gtest.h>

#include "platform/engine/style/Selector.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// The page is built so that near misses exist for the cases below. A comment sits between p1 and
// p2, so `p + p` on p2 holds only if siblings are counted by element. The html element has lang
// ja-JP and p3 overrides it with en-US, a2 is a link element without an href, and the five list
// items have no text between them.
const char16_t* kSelectorPage =
    u"<html lang=ja-JP><body>"
    u"<div id=main class='box  wide'>"
    u"<p id=p1 class=a title='hello world' data-x=abc-def>one</p>"
    u"<!--comment-->"
    u"<p id=p2 class=b>two</p>"
    u"<span id=s1></span>"
    u"<p id=p3 lang=en-US>three</p>"
    u"<ul id=list><li id=l1>1</li><li id=l2>2</li><li id=l3>3</li><li id=l4>4</li><li id=l5>5</li></ul>"
    u"<input id=i1 type=checkbox checked><input id=i2 disabled>"
    u"<a id=a1 href='x.html'>a</a><a id=a2 name=n>b</a>"
    u"<v:rect id=vr></v:rect>"
    u"</div><em id=empty></em></body></html>";

// Requires an id that is in the page and a selector that parses: a call that does not return S_OK
// is recorded as a failure here, so refused selectors need a direct call instead, as in
// InvalidTextIsRefused.
bool Matches(Document* doc, const char16_t* id, const char16_t* selector) {
  Element* e = doc->elementById(id);
  EXPECT_TRUE(e) << Narrow(id);
  VARIANT_BOOL result = VARIANT_FALSE;
  // S_OK is expected for a mismatch too. A selector such as `p::first-line` must therefore parse
  // and then match no element, which is different from being refused.
  HRESULT hr = e->msMatchesSelector(CComBSTR(selector), &result);
  EXPECT_EQ(S_OK, hr) << Narrow(selector);
  return result == VARIANT_TRUE;
}

}  // namespace

TEST(Selector, MatchesLevel3Cases) {
  auto doc = Load(kSelectorPage);
  struct Case {
    const char16_t* id;
    const char16_t* selector;
    bool match;
  };
  // For `li:nth-child(-n+2)`, n = 0 gives 2, n = 1 gives 1 and larger n gives nothing positive, so
  // l1 matches and l3 does not. `nth-last-child(2)` counts from the end, which is l4 of five. Type
  // and attribute names ignore case, while ids and classes keep it. `:lang(en)` accepts the en-US
  // on p3, and p1 takes ja-JP from the root.
  const Case cases[] = {
      {u"p1", u"p", true},                     {u"p1", u"P", true},
      {u"p1", u"*", true},                     {u"p1", u"#p1", true},
      {u"p1", u"#P1", false},                  {u"p1", u".a", true},
      {u"p1", u".A", false},                   {u"main", u".box.wide", true},
      {u"main", u".box.narrow", false},        {u"p1", u"[title]", true},
      {u"p1", u"[TITLE]", true},               {u"p1", u"[title='hello world']", true},
      {u"p1", u"[title~=world]", true},        {u"p1", u"[title~=wor]", false},
      {u"p1", u"[data-x|=abc]", true},         {u"p1", u"[title^=hell]", true},
      {u"p1", u"[title$=rld]", true},          {u"p1", u"[title*='o w']", true},
      {u"p1", u"[title^='']", false},          {u"p1", u"div > p", true},
      {u"p1", u"body > p", false},             {u"p1", u"body p", true},
      {u"p1", u"html div p.a", true},          {u"p2", u"p + p", true},
      {u"p2", u".a + .b", true},               {u"p3", u"p ~ p", true},
      {u"p1", u"p ~ p", false},                {u"s1", u"p + span", true},
      {u"p1", u":first-child", true},          {u"p2", u":first-child", false},
      {u"p3", u"p:last-of-type", true},        {u"p1", u"p:first-of-type", true},
      {u"s1", u"span:only-of-type", true},     {u"l1", u"li:nth-child(odd)", true},
      {u"l2", u"li:nth-child(odd)", false},    {u"l2", u"li:nth-child(2n)", true},
      {u"l4", u"li:nth-child(even)", true},    {u"l3", u"li:nth-child(3)", true},
      {u"l1", u"li:nth-child(-n+2)", true},    {u"l3", u"li:nth-child(-n+2)", false},
      {u"l4", u"li:nth-last-child(2)", true},  {u"l5", u"li:last-child", true},
      {u"l2", u"li:nth-of-type(2n + 0)", true}, {u"l5", u"li:nth-last-of-type(1)", true},
      {u"empty", u"em:empty", true},           {u"s1", u":empty", true},
      {u"p1", u":empty", false},               {u"p1", u"p:not(.b)", true},
      {u"p2", u"p:not(.b)", false},            {u"p1", u":not(span)", true},
      {u"p3", u":lang(en)", true},             {u"p1", u":lang(ja)", true},
      {u"p1", u":lang(en)", false},            {u"i1", u":checked", true},
      {u"i2", u":disabled", true},             {u"i1", u"input:enabled", true},
      {u"a1", u"a:link", true},                {u"a2", u"a:link", false},
      {u"a1", u"a:hover", false},              {u"a1", u"a:visited", false},
      {u"p1", u"p::first-line", false},        {u"p1", u"p:before", false},
      {u"main", u":root", false},              {u"vr", u"rect", true},
      {u"vr", u"v|rect", true},                {u"vr", u"*|rect", true},
      {u"p1", u"v|p", false},                  {u"p1", u"span, p", true},
      {u"p1", u"ul > li.a,p", true},           {u"l1", u"div#main ul#list > li:first-child", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Matches(doc, c.id, c.selector), c.match) << Narrow(c.selector) << " on " << Narrow(c.id);
}

TEST(Selector, MatchesForgivingListsOfLevel4) {
  auto doc = Load(kSelectorPage);
  struct Case {
    const char16_t* id;
    const char16_t* selector;
    bool match;
  };
  // In `:is(ul > li + li)` the tested element stands for the last li: l2 has an li before it and
  // matches, l1 has none. The same selector inside `:not()` turns both answers round.
  const Case cases[] = {
      {u"p1", u":is(p, span)", true},           {u"s1", u":is(p, span)", true},
      {u"l1", u":is(p, span)", false},          {u"p1", u":where(.a, .b)", true},
      {u"p2", u":where(.a, .b)", true},         {u"p3", u":where(.a, .b)", false},
      {u"p1", u":-webkit-any(.a, #none)", true}, {u"p2", u"p:-webkit-any(.a)", false},
      // Complex selectors inside, matched with the element as their subject.
      {u"l2", u":is(ul > li + li)", true},      {u"l1", u":is(ul > li + li)", false},
      {u"l1", u"div :is(#list, #none) > li", true},
      // What cannot be read is left out; the rest still matches.
      {u"p1", u":is(p::before, !!, .a)", true}, {u"p1", u":is(!!)", false},
      {u"p1", u":where()", false},
      // Nested in each other and in :not.
      {u"p1", u":is(:where(.a), .b):not(:is(span))", true}, {u"p2", u"p:not(:is(.a, .c))", true},
      {u"p1", u"p:not(:is(.a, .c))", false},
      // :not() of a list matches what none of them matches, compound or complex.
      {u"p1", u"p:not(.b, .c)", true},          {u"p2", u"p:not(.b, .c)", false},
      {u"p3", u"p:not(.a, .b)", true},          {u"l1", u"li:not(ul > li + li, .x)", true},
      {u"l2", u"li:not(ul > li + li, .x)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Matches(doc, c.id, c.selector), c.match) << Narrow(c.selector) << " on " << Narrow(c.id);
}

// Sibling combinators must step over the comment between the two paragraphs, and a comment must
// not match even the universal selector.
TEST(Selector, RootAndCommentsAreNotElementsToSiblings) {
  auto doc = Load(u"<body><p id=a></p><!--x--><p id=b></p></body>");
  EXPECT_TRUE(Matches(doc, u"b", u"#a + p"));
  VARIANT_BOOL r = VARIANT_FALSE;
  doc->documentElement()->msMatchesSelector(CComBSTR(u":root"), &r);
  EXPECT_EQ(r, VARIANT_TRUE);
  // The body's children are a, the comment and b, so index 1 is the comment. It is reachable as an
  // Element, which is why matching has to rule it out itself.
  Element* comment = doc->body()->child(1)->asElement();
  // The variable still holds VARIANT_TRUE from the root check, so the value expected next shows
  // that this call wrote its own answer.
  comment->msMatchesSelector(CComBSTR(u"*"), &r);
  EXPECT_EQ(r, VARIANT_FALSE);
}

TEST(Selector, InvalidTextIsRefused) {
  auto doc = Load(u"<body><p id=p></p></body>");
  Element* p = doc->elementById(u"p");
  // One bad part refuses the whole text: `p, p:not(.b, !!)` fails although its first selector
  // alone would match the paragraph. `:not()` directly or in a list inside another `:not()` is
  // refused as well.
  for (const char16_t* bad : {u"", u"p >", u"> p", u"p[", u"p[title=", u"#", u"p:nth-child(x)", u"p:not(:not(a))",
                              u"p::after span", u"p {", u"p,,q", u"a:not(", u"p!", u"p:not(.a, :not(.b))", u"p:not(.a,)",
                              // Unlike :is(), one unreadable selector makes the whole :not() unreadable.
                              u"p:not(.b, !!)", u"p, p:not(.b, !!)"}) {
    // Starts as true so that the last check proves the failing call resets the result instead of
    // leaving it untouched.
    VARIANT_BOOL r = VARIANT_TRUE;
    EXPECT_EQ(E_INVALIDARG, p->msMatchesSelector(CComBSTR(bad), &r)) << Narrow(bad);
    EXPECT_EQ(r, VARIANT_FALSE);
  }
}

TEST(Selector, SpecificityCountsIdsClassesAndTypes) {
  struct Case {
    const char16_t* text;
    uint32_t a, b, c;
  };
  // The expected numbers are ids, then classes, attributes and pseudo-classes, then types and
  // pseudo-elements. In `p:is(x, :bad(1), .c.d)` the unreadable entry is dropped, `.c.d` gives
  // 0,2,0 and beats x, and p adds one type: 0,2,1. In `p:not(span, ul li)` the stronger entry
  // gives two types, and p makes three.
  const Case cases[] = {{u"*", 0, 0, 0},           {u"li", 0, 0, 1},          {u"ul li", 0, 0, 2},
                        {u"ul ol+li", 0, 0, 3},    {u"h1 + *[rel=up]", 0, 1, 1}, {u"ul ol li.red", 0, 1, 3},
                        {u"li.red.level", 0, 2, 1}, {u"#x34y", 1, 0, 0},      {u"#s12:not(FOO)", 1, 0, 1},
                        {u"p::first-line", 0, 0, 2}, {u"a:hover", 0, 1, 1},
                        // :is() counts as its most specific selector, :where() as nothing.
                        {u":is(#a, .b) p", 1, 0, 1}, {u":where(#a, .b) p", 0, 0, 1},
                        {u":-webkit-any(.a, span)", 0, 1, 0}, {u"p:is(x, :bad(1), .c.d)", 0, 2, 1},
                        {u":where(:is(#a))", 0, 0, 0},
                        // A list in :not() counts as its most specific selector.
                        {u"p:not(.a, #b)", 1, 0, 1}, {u"p:not(span, ul li)", 0, 0, 3}};
  for (const auto& c : cases) {
    auto sel = Selector::Parse(c.text);
    // Stops the test on a parse failure, because the next line reads through the result.
    ASSERT_TRUE(sel) << Narrow(c.text);
    // Index 0 is the whole selector, since each text has commas only inside parentheses. The
    // reference points into the parsed selector, which must outlive the checks.
    const Specificity& s = sel->complexSelectors()[0].specificity;
    EXPECT_EQ(s.a, c.a) << Narrow(c.text);
    EXPECT_EQ(s.b, c.b) << Narrow(c.text);
    EXPECT_EQ(s.c, c.c) << Narrow(c.text);
  }
}

// The div tags are never closed, so each nests in the one before and the span ends up 2000 levels
// deep. Matching must cope with that depth and with the many ways to assign ancestors to the div
// parts.
TEST(Selector, DeepChainsMatchWithoutBlowingUp) {
  std::u16string html = u"<body>";
  for (int i = 0; i < 2000; ++i) html += u"<div>";
  html += u"<span id=deep></span>";
  auto doc = Load(html);
  // The three nearest divs satisfy the middle parts, and body is then found only after climbing
  // past all the others.
  EXPECT_TRUE(Matches(doc, u"deep", u"body div div div span"));
  // No p exists, so each div above the span is a possible match for the middle part and none leads
  // to success. This is the case where retrying every choice costs most.
  EXPECT_FALSE(Matches(doc, u"deep", u"p div span"));
}
