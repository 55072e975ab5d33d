// Structure edits, HTML fragments and splits on real pages in the engine: each edit must
// leave exactly the page a reader of its serialisation expects.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

// Looks the element up again on each call, so the string shows the page as it is after an edit.
// The element's own tag and attributes are not part of it.
std::string Inner(engine::Document* doc, const char16_t* id) {
  CString html;
  ById(doc, id).GetInnerHtml(html);
  return U8(html);
}

// Takes the element and not an id, so it also serves wrappers and split parts that a lookup in the
// page would not find.
std::string Outer(IHTMLElement* element) {
  CString html;
  CElementPtr(element).GetOuterHtml(html);
  return U8(html);
}

// Each row edits a freshly loaded fixture, so no edit sees the result of another. The inner HTML
// of a container is compared as a whole, which also catches damage to the neighbours of the edited
// element.
TEST(ElementStructure, EditsLeaveTheExpectedPage) {
  struct Case {
    const char* what;
    const char16_t* container;
    std::function<void(engine::Document*)> edit;
    const char* html;
  } cases[] = {
      {"remove from parent", u"p1", [](engine::Document* d) { ById(d, u"b1").RemoveFromParent(); }, "one  two"},
      {"remove tags only", u"p1", [](engine::Document* d) { ById(d, u"b1").RemoveTagKeepContent(); },
       "one bold two"},
      {"remove all children", u"p1", [](engine::Document* d) { ById(d, u"p1").RemoveAllChildren(); }, ""},
      {"clear all", u"box", [](engine::Document* d) { ById(d, u"p1").ClearAll(); },
       "<p></p><p id=\"p2\" class=\"Note\">three</p><p id=\"p3\" class=\"notes\">four</p>"},
      {"whole class names only, with case", u"box",
       [](engine::Document* d) { ById(d, u"box").RemoveChildrenWithClass(u"note"); },
       "<p id=\"p2\" class=\"Note\">three</p><p id=\"p3\" class=\"notes\">four</p>"},
      {"first child element", u"list", [](engine::Document* d) { ById(d, u"list").RemoveFirstChildElement(); },
       "<li id=\"l2\">b</li><li id=\"l3\">c</li>"},
      {"last child element", u"list", [](engine::Document* d) { ById(d, u"list").RemoveLastChildElement(); },
       "<li id=\"l1\">a</li><li id=\"l2\">b</li>"},
      {"all but the first", u"list", [](engine::Document* d) { ById(d, u"list").RemoveChildElementsAfterFirst(); },
       "<li id=\"l1\">a</li>"},
      {"move to the front", u"list", [](engine::Document* d) { ById(d, u"l3").MoveToFirstInParent(); },
       "<li id=\"l3\">c</li><li id=\"l1\">a</li><li id=\"l2\">b</li>"},
      {"same tag before", u"list", [](engine::Document* d) { ById(d, u"l2").ReplaceBySameTag(); },
       "<li id=\"l1\">a</li><li></li><li id=\"l2\">b</li><li id=\"l3\">c</li>"},
      {"wrap", u"p1",
       [](engine::Document* d) {
         CElementPtr b = ById(d, u"b1");
         CComPtr<IHTMLElement> wrapper;
         b.WrapIn(u"i", &wrapper);
         EXPECT_EQ(b.GetId().str(), u"b1");  // the wrapper still refers to the wrapped element
         EXPECT_EQ(Outer(wrapper), "<i><b id=\"b1\">bold</b></i>");
       },
       "one <i><b id=\"b1\">bold</b></i> two"},
      {"wrap the content", u"list", [](engine::Document* d) { ById(d, u"l2").WrapContentIn(u"em", nullptr); },
       "<li id=\"l1\">a</li><li id=\"l2\"><em>b</em></li><li id=\"l3\">c</li>"},
      {"unwrap the redundant span", u"wrap", [](engine::Document* d) { ById(d, u"inner").UnwrapRedundantSpan(); },
       "<span id=\"inner\" class=\"k\" style=\"font-weight: bold\">x</span>"},
      {"replace", u"list",
       [](engine::Document* d) {
         CElementPtr l2 = ById(d, u"l2");
         // l1 is already in the page, so it is moved and not copied: it takes the place of l2 and
         // must appear only once in the result.
         l2.ReplaceWith(ById(d, u"l1").m_element);
         EXPECT_EQ(l2.GetId().str(), u"l2");  // the wrapper now holds the element that went
         EXPECT_TRUE(l2.IsDetached());
       },
       "<li id=\"l1\">a</li><li id=\"l3\">c</li>"},
      {"child created first, pairs only", u"list",
       [](engine::Document* d) {
         // The list is flat, a name followed by its value. "title" and "t" make a pair; "lonely"
         // has no value after it and must leave no attribute.
         CStrArray attributes;
         attributes.Add(u"title");
         attributes.Add(u"t");
         attributes.Add(u"lonely");
         CComPtr<IHTMLElement> created;
         // The new LI has to come out before l1, ahead of the children already there, with "new"
         // as its text.
         ById(d, u"list").CreateChild(u"li", &attributes, u"new", &created, TRUE);
         EXPECT_TRUE(created);
       },
       "<li title=\"t\">new</li><li id=\"l1\">a</li><li id=\"l2\">b</li><li id=\"l3\">c</li>"},
      {"children appended", u"l1", [](engine::Document* d) { ById(d, u"l1").AppendNewChildren(u"br", 2); },
       "a<br><br>"},
  };
  for (const Case& c : cases) {
    // The smart pointer keeps the document alive while the edit works on the bare pointer it is
    // given.
    auto doc = LoadFixture("structure.html");
    c.edit(doc);
    EXPECT_EQ(Inner(doc, c.container), c.html) << c.what;
  }
}

TEST(ElementStructure, UnwrapLeavesASpanWhoseAncestorHoldsMore) {
  // The text y stands beside the outer SPAN, so the DIV holds more than the nested spans and
  // nothing may be dissolved.
  auto doc = LoadHtml(u"<div id=d><span id=o><span id=i>x</span></span>y</div>");
  // Taken from the page and not written out, so the comparison does not depend on how the
  // serialiser spells the markup.
  const std::string before = Inner(doc, u"d");
  ById(doc, u"i").UnwrapRedundantSpan();
  EXPECT_EQ(Inner(doc, u"d"), before);
}

TEST(ElementStructure, UnwrapMovesStyleAndClassesToTheAncestor) {
  auto doc = LoadFixture("structure.html");
  ById(doc, u"inner").UnwrapRedundantSpan();
  // The inner HTML compared in the table above cannot show attributes of "wrap" itself, so its
  // style and class are asked of the element.
  CElementPtr wrap = ById(doc, u"wrap");
  CString color;
  wrap.GetInlineStyleValue(u"color", color);
  EXPECT_EQ(color.str(), u"red");
  EXPECT_TRUE(wrap.HasClassName(u"a"));
}

// Three nodes are needed because the order is the point. Putting them one by one directly after
// l2, or each as its first child, would give z y x.
TEST(ElementStructure, InsertedListsKeepTheirOrderAtEveryPlace) {
  struct Case {
    // The four methods share one signature, so a member pointer lets a single loop run them all.
    void (CElementPtr::*insert)(const DomNodeArray&) const;
    const char* html;
  } cases[] = {
      {&CElementPtr::InsertBeforeAll, "<li>x</li><li>y</li><li>z</li><li id=\"l2\">b</li>"},
      {&CElementPtr::InsertAfterAll, "<li id=\"l2\">b</li><li>x</li><li>y</li><li>z</li>"},
      {&CElementPtr::InsertAsFirstChildAll, "<li id=\"l2\"><li>x</li><li>y</li><li>z</li>b</li>"},
      {&CElementPtr::AppendChildAll, "<li id=\"l2\">b<li>x</li><li>y</li><li>z</li></li>"},
  };
  for (const Case& c : cases) {
    auto doc = LoadHtml(u"<body><ul id=list><li id=l2>b</li></ul></body>");
    DomNodeArray nodes;
    for (const char16_t* text : {u"x", u"y", u"z"}) {
      CComPtr<IHTMLElement> li;
      CComBSTR tag(u"li");
      Doc(doc)->createElement(tag, &li);
      CComBSTR content(text);
      li->put_innerText(content);
      CComQIPtr<IHTMLDOMNode> node(li.p);
      // Detach passes the reference on to the array without releasing it. The array holds bare
      // pointers, so the loop after the insertion has to release each of them.
      nodes.Add(node.Detach());
    }
    (ById(doc, u"l2").*c.insert)(nodes);
    // Only after the insertion, which still works with these pointers; this gives back the
    // references taken over by Detach.
    for (IHTMLDOMNode* node : nodes) node->Release();
    EXPECT_EQ(Inner(doc, u"list"), c.html);
  }
}

// The boundary child belongs to both halves: one copy runs from the first child up to and
// including b1, the other from b1 to the end, so b1 appears in both results.
TEST(ElementStructure, PartialChildCopies) {
  auto doc = LoadFixture("structure.html");
  CElementPtr p1 = ById(doc, u"p1");
  CElementPtr b1 = ById(doc, u"b1");
  struct Case {
    void (CElementPtr::*copy)(IUnknown*, IUnknown*) const;
    IUnknown* boundary;
    const char* html;
  } cases[] = {
      {&CElementPtr::CopyChildrenThrough, b1.m_element, "one <b id=\"b1\">bold</b>"},
      {&CElementPtr::CopyChildrenFromBoundary, b1.m_element, "<b id=\"b1\">bold</b> two"},
      // A boundary that is no child: everything, or nothing.
      {&CElementPtr::CopyChildrenThrough, ById(doc, u"l1").m_element, "one <b id=\"b1\">bold</b> two"},
      {&CElementPtr::CopyChildrenFromBoundary, ById(doc, u"l1").m_element, ""},
  };
  for (const Case& c : cases) {
    // A new DIV for each case, outside the page, so that the copies of one case cannot mix with
    // those of the next.
    CElementPtr target;
    target.CreateElementIn(u"div", Doc(doc));
    (p1.*c.copy)(target.m_element, c.boundary);
    CString html;
    target.GetInnerHtml(html);
    EXPECT_EQ(U8(html), c.html);
  }
  EXPECT_EQ(Inner(doc, u"p1"), "one <b id=\"b1\">bold</b> two");  // the source stays
}

// Every id of the subtree, the root's included.
std::set<std::u16string> IdsIn(const CElementPtr& root) {
  // Being a set, it counts an id once however many elements carry it, and elements without an id
  // add nothing. Sizes compared below are therefore numbers of distinct ids.
  std::set<std::u16string> ids;
  if (!root.GetId().IsEmpty()) ids.insert(root.GetId().str());
  CComPtr<IHTMLElementCollection> all = engine_com::AllOf(root.m_element);
  for (LONG i = 0; i < engine_com::CollectionLength(all); ++i) {
    CElementPtr e(engine_com::CollectionElement(all, i));
    if (!e.GetId().IsEmpty()) ids.insert(e.GetId().str());
  }
  return ids;
}

TEST(ElementStructure, CopiesGetFreshAutomaticIdsOnlyWhenAskedFor) {
  auto doc = LoadFixture("structure.html");
  CElementPtr source = ById(doc, u"qv9007");
  // Collected before any copy is made, to tell old ids from new ones afterwards.
  const std::set<std::u16string> originals = IdsIn(source);

  CElementPtr plain;
  // With no prefix set, an empty wrapper receives a detached copy whose ids are the same as those
  // of the source.
  plain.CopyFrom(source.m_element);
  EXPECT_TRUE(plain.IsDetached());
  EXPECT_EQ(IdsIn(plain), originals);

  CElementPtr fresh;
  // Must come before CopyFrom: the prefix is what asks for new ids.
  fresh.SetIdPrefix(u"qv");
  fresh.CopyFrom(source.m_element);
  ASSERT_FALSE(fresh.IsEmpty());
  EXPECT_TRUE(fresh.IsDetached());
  const std::set<std::u16string> renewed = IdsIn(fresh);
  // The root, the prefixed SPAN and the EM without id: three new ids, none an old one.
  EXPECT_EQ(renewed.size(), 3u);
  for (const std::u16string& id : renewed) {
    // rfind with position 0 can match only at the start, so 0 means that the id begins with the
    // prefix.
    EXPECT_EQ(id.rfind(u"qv", 0), 0u);
    EXPECT_EQ(originals.count(id), 0u);
  }
  CString text;
  // The ids alone would not show that the content came along, so the text is compared too.
  fresh.GetInnerText(text);
  EXPECT_EQ(text.str(), u"first innerplain");

  // Into a wrapper that holds an element: it keeps its place and loses what the source lacks.
  CElementPtr keep = ById(doc, u"keep");
  // Gives the target an attribute that the source lacks, so its removal can be seen.
  keep.SetAttribute(u"title", u"old");
  keep.CopyFrom(source.m_element);
  // No prefix is set on this wrapper, so the ids come over unchanged and the page now holds qv9007
  // twice. The two are therefore told apart by position in the container and not by a lookup.
  EXPECT_EQ(keep.GetId().str(), u"qv9007");
  EXPECT_FALSE(keep.GetSpecifiedAttribute(u"title"));
  // Position 0 means the filled element comes first in the container; the next check finds the
  // second qv9007 directly after a closing P.
  EXPECT_EQ(Inner(doc, u"copy").find("<p id=\"qv9007\" class=\"c\">first"), 0u);
  EXPECT_NE(Inner(doc, u"copy").find("</p><p id=\"qv9007\" class=\"c\">first <span id=\"qv9008\">inner</span>"),
            std::string::npos);
}

TEST(ElementFragments, InsertionAtTheFourPlaces) {
  struct Case {
    const char16_t* target;
    // 1 is before the target, 2 first inside it, 3 last inside it and 4 after it. For "para" these
    // put the B ahead of the opening tag, ahead of the text, behind the text and behind the
    // closing tag.
    int position;
    const char16_t* container;
    // Only a piece of the container's HTML, looked up with find. It includes the tags next to the
    // insertion point, as the B alone would not prove where it landed.
    const char* html;
  } cases[] = {
      {u"para", 1, u"frag", "<b>n</b><p id=\"para\">text</p><table"},
      {u"para", 2, u"frag", "<p id=\"para\"><b>n</b>text</p><table"},
      {u"para", 3, u"frag", "<p id=\"para\">text<b>n</b></p><table"},
      {u"para", 4, u"frag", "<p id=\"para\">text</p><b>n</b><table"},
      // Table parts take nodes built one by one.
      {u"row", 1, u"tbody", "<b>n</b><tr id=\"row\">"},
      {u"table", 2, u"table", "<b>n</b><tbody id=\"tbody\">"},
      {u"table", 3, u"table", "</tbody><b>n</b>"},
      {u"row", 4, u"tbody", "</tr><b>n</b>"},
      // Out of range: nothing.
      {u"para", 5, u"frag", "<p id=\"para\">text</p><table"},
  };
  for (const Case& c : cases) {
    auto doc = LoadFixture("structure.html");
    ById(doc, c.target).InsertHtml(u"<b>n</b>", c.position);
    EXPECT_NE(Inner(doc, c.container).find(c.html), std::string::npos)
        << U8(CString(c.target)) << " " << c.position << ": " << Inner(doc, c.container);
  }
}

TEST(ElementFragments, NodesKeepTheFragmentOrder) {
  for (int position : {1, 2, 3, 4}) {
    auto doc = LoadHtml(u"<body><div id=d><p id=p>m</p></div></body>");
    // The fragment makes three nodes, text, element and text, so a reversed or partly inserted
    // list would show at each of the positions.
    ById(doc, u"p").InsertHtmlByNodes(u"x<i>y</i>z", position);
    // Indexed by the position itself; the empty string only fills slot 0, which no position uses.
    const char* expected[] = {"", "x<i>y</i>z<p id=\"p\">m</p>", "<p id=\"p\">x<i>y</i>zm</p>",
                              "<p id=\"p\">mx<i>y</i>z</p>", "<p id=\"p\">m</p>x<i>y</i>z"};
    EXPECT_EQ(Inner(doc, u"d"), expected[position]) << position;
  }
}

TEST(ElementFragments, NothingWithoutAParent) {
  auto doc = LoadHtml(u"<body></body>");
  CElementPtr loose;
  loose.CreateElementIn(u"div", Doc(doc));
  // Position 3 would lie inside the DIV, yet nothing is inserted, because the DIV itself has no
  // parent.
  loose.InsertHtml(u"<b>n</b>", 3);
  CString html;
  loose.GetInnerHtml(html);
  EXPECT_EQ(U8(html), "");
}

TEST(ElementFragments, FirstTagGivesContentAndAttributes) {
  auto doc = LoadHtml(u"<body><p id=p title=old>x</p></body>");
  CElementPtr p = ById(doc, u"p");
  // P keeps its tag, id and title and takes over class, style and content from the DIV, whose own
  // tag is dropped. The line breaks, one inside the tag and one in the content, leave no trace in
  // the result.
  p.SetFromHtml(u"<div class=\"c\"\r\n style=\"color: red\">a\r\n<b>b</b></div>");
  CString html;
  p.GetOuterHtml(html);
  EXPECT_EQ(U8(html), "<p id=\"p\" title=\"old\" class=\"c\" style=\"color: red\">a<b>b</b></p>");
  // Without a tag in the string nothing is changed: the earlier content and attributes must still
  // be there.
  p.SetFromHtml(u"only text");
  p.GetOuterHtml(html);
  EXPECT_EQ(U8(html), "<p id=\"p\" title=\"old\" class=\"c\" style=\"color: red\">a<b>b</b></p>");
}

TEST(ElementFragments, EdgeBlanksBecomeNonBreaking) {
  // At most one blank at each end is replaced. Of the two leading blanks in the third row the
  // second stays plain, and a string of one blank, which is both first and last, becomes a single
  // &nbsp;.
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {{u" a b ", u"&nbsp;a b&nbsp;"}, {u"ab", u"ab"}, {u"  a", u"&nbsp; a"}, {u" ", u"&nbsp;"}, {u"", u""}};
  for (const Case& c : cases) {
    CString html(c.in);
    CElementPtr::ReplaceEdgeSpacesByNbsp(html);
    EXPECT_EQ(html.str(), c.out);
  }
}

TEST(ElementFragments, TextWrites) {
  auto doc = LoadHtml(u"<body><p id=p>a<b>b</b></p><input id=in><style id=s>p{}</style></body>");
  // Text goes in behind the last child, so two calls give "cd" after the B and not "dc".
  ById(doc, u"p").AddText(u"c");
  ById(doc, u"p").AddText(u"d");
  // An INPUT takes no content, so this text must vanish, while the STYLE element below takes its
  // text behind the rule it has.
  ById(doc, u"in").AddText(u"never");
  ById(doc, u"s").AddText(u"b{}");
  EXPECT_EQ(Inner(doc, u"p"), "a<b>b</b>cd");
  EXPECT_EQ(Inner(doc, u"in"), "");
  EXPECT_EQ(Inner(doc, u"s"), "p{}b{}");
  // Filled beforehand, so a call that wrote nothing would not pass for a result. Only the text "a"
  // before the B is expected, not the text of the whole element.
  CString first(u"untouched");
  ById(doc, u"p").GetFirstText(first);
  EXPECT_EQ(first.str(), u"a");
  CString structure;
  // Gives the element's tags and attributes with the text left out. The last check of this test
  // makes sure that the page itself keeps its text.
  ById(doc, u"p").GetStructureHtml(structure);
  EXPECT_EQ(U8(structure), "<p id=\"p\"><b></b></p>");
  EXPECT_EQ(Inner(doc, u"p"), "a<b>b</b>cd");
}

TEST(ElementFragments, TagPathForClipboardHtml) {
  auto doc = LoadHtml(u"<body><div id=d><p id=p><b id=b>x</b></p></div></body>");
  CString outer, starts, ends;
  // The start tags run from the outermost ancestor below BODY down to the parent, without
  // attributes, and the end tags in the opposite order. The element itself is only in the outer
  // HTML.
  ById(doc, u"b").DumpTagPath(outer, starts, ends);
  EXPECT_EQ(U8(outer), "<b id=\"b\">x</b>");
  EXPECT_EQ(CString(starts).CompareNoCase(u"<div><p>"), 0) << U8(starts);
  EXPECT_EQ(CString(ends).CompareNoCase(u"</p></div>"), 0) << U8(ends);
  // This DIV stands directly under BODY, so there is no path. The strings still hold the one from
  // the call before and must come back empty.
  ById(doc, u"d").DumpTagPath(outer, starts, ends);
  EXPECT_EQ(U8(starts), "");
  EXPECT_EQ(U8(ends), "");
}

// The new pointer is placed nowhere until it is moved. The answer is null if the document does not
// offer the markup services.
CComPtr<IMarkupPointer> NewPointer(engine::Document* doc) {
  CComQIPtr<IMarkupServices> services(Doc(doc));
  CComPtr<IMarkupPointer> pointer;
  if (services) services->CreateMarkupPointer(&pointer);
  return pointer;
}

TEST(ElementFragments, SplitMarkersAreFoundBySuffixAndRemoved) {
  auto doc = LoadHtml(
      u"<body><p id=p>a<!--Quorvane-Marking-For-Split2-->b<!--quorvane-marking-for-split1-->c"
      u"<!--Quorvane-Marking-For-Split1-->d</p><p id=q>e</p></body>");
  CComPtr<IMarkupPointer> pointer = NewPointer(doc);
  CElementPtr p = ById(doc, u"p");
  // The search passes over the marker with suffix 2 and over the one in lower case, since the
  // match respects case. It takes the third comment out of the page and moves the pointer there.
  ASSERT_EQ(p.FindSplitMarker(pointer, u"1"), 1);
  EXPECT_EQ(Inner(doc, u"p"),
            "a<!--Quorvane-Marking-For-Split2-->b<!--quorvane-marking-for-split1-->cd");
  // The pointer lies where the marker was: between c and d.
  CComPtr<IMarkupPointer> end = NewPointer(doc);
  end->MoveAdjacentToElement(p.m_element, ELEM_ADJ_BeforeEnd);
  LONG count = -1;
  MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
  // FALSE looks without moving. The count goes in as -1, for no limit, and comes back as the
  // length of the text found: 1, the "d" before the end of P.
  pointer->Right(FALSE, &context, nullptr, &count, nullptr);
  EXPECT_EQ(context, CONTEXT_TYPE_Text);
  EXPECT_EQ(count, 1);
  // The marker is gone after the first find, and the lower-case one still does not match.
  EXPECT_EQ(p.FindSplitMarker(pointer, u"1"), 0);
  EXPECT_EQ(p.FindSplitMarker(pointer, nullptr), 0);
  // A marker moved out of the element is found through the whole document.
  EXPECT_EQ(ById(doc, u"q").FindSplitMarker(pointer, u"2"), 0);
  EXPECT_EQ(ById(doc, u"q").TakeSplitMarker(pointer, u"2"), 1);
  EXPECT_EQ(Inner(doc, u"p"), "ab<!--quorvane-marking-for-split1-->cd");
}

// The element's text with its own outer HTML: the test's record of one split part.
std::string Text(IHTMLElement* element) {
  // Inner text only, so the tags and ids repeated in both parts do not disturb the comparison once
  // the texts are joined.
  CString text;
  CElementPtr(element).GetInnerText(text);
  return U8(text);
}

// A row puts the pointer at an edge of an element and moves it some characters to the right. For
// "bold" with AfterBegin and 2 it lies between "bo" and "ld": both parts get their own P and B,
// and the texts "alpha bo" and "ld omega" join to the original. After the end of "bold", 3
// characters cover the blank and "om".
TEST(ElementSplit, TwoDetachedCopiesWhoseTextsJoinToTheOriginal) {
  struct Case {
    const char16_t* id;
    ELEMENT_ADJACENCY where;
    LONG chars;  // moved right from there
    const char* left;
    const char* right;
  } cases[] = {
      {u"split", ELEM_ADJ_AfterBegin, 0, "<p id=\"split\" class=\"s\"></p>",
       "<p id=\"split\" class=\"s\">alpha <b id=\"bold\">bold</b> omega</p>"},
      {u"split", ELEM_ADJ_AfterBegin, 3, "<p id=\"split\" class=\"s\">alp</p>",
       "<p id=\"split\" class=\"s\">ha <b id=\"bold\">bold</b> omega</p>"},
      {u"bold", ELEM_ADJ_AfterBegin, 2, "<p id=\"split\" class=\"s\">alpha <b id=\"bold\">bo</b></p>",
       "<p id=\"split\" class=\"s\"><b id=\"bold\">ld</b> omega</p>"},
      {u"bold", ELEM_ADJ_AfterEnd, 3, "<p id=\"split\" class=\"s\">alpha <b id=\"bold\">bold</b> om</p>",
       "<p id=\"split\" class=\"s\">ega</p>"},
  };
  for (const Case& c : cases) {
    auto doc = LoadFixture("structure.html");
    const CElementPtr block = ById(doc, u"split");
    // Kept to show at the end that the split works on copies and leaves the block as it was.
    CString before;
    block.GetOuterHtml(before);
    CComPtr<IMarkupPointer> pointer = NewPointer(doc);
    pointer->MoveAdjacentToElement(ById(doc, c.id).m_element, c.where);
    // With 0 the pointer stays on the edge itself, which puts all the text into the right part and
    // leaves an empty P on the left.
    if (c.chars) {
      // Right writes the number of characters it passed back into its count, so it gets a copy and
      // not the field of the const row.
      LONG count = c.chars;
      pointer->Right(TRUE, nullptr, nullptr, &count, nullptr);
    }
    CComPtr<IHTMLElement> left, right;
    block.MergeOrSplitWith(pointer, &left, &right);
    ASSERT_TRUE(left && right) << U8(CString(c.id));
    EXPECT_EQ(Outer(left), c.left);
    EXPECT_EQ(Outer(right), c.right);
    EXPECT_TRUE(CElementPtr(left).IsDetached());
    EXPECT_TRUE(CElementPtr(right).IsDetached());
    EXPECT_EQ(Text(left) + Text(right), Text(block));
    CString after;
    block.GetOuterHtml(after);
    EXPECT_EQ(after, before);
  }
}

TEST(ElementSplit, RightPartGetsFreshIds) {
  auto doc = LoadHtml(u"<body><p id=q1>alpha <b id=q2>bold</b> omega</p></body>");
  CElementPtr block = ById(doc, u"q1");
  // The prefix asks for new ids, but only the right part gets them; the left part keeps q1 and q2.
  block.SetIdPrefix(u"q");
  CComPtr<IMarkupPointer> pointer = NewPointer(doc);
  // Two characters into the B, so that both parts hold a P and a B and thus two ids each.
  pointer->MoveAdjacentToElement(ById(doc, u"q2").m_element, ELEM_ADJ_AfterBegin);
  LONG two = 2;
  pointer->Right(TRUE, nullptr, nullptr, &two, nullptr);
  CComPtr<IHTMLElement> left, right;
  block.MergeOrSplitWith(pointer, &left, &right);
  ASSERT_TRUE(left && right);
  EXPECT_EQ(IdsIn(CElementPtr(left)), (std::set<std::u16string>{u"q1", u"q2"}));
  for (const std::u16string& id : IdsIn(CElementPtr(right))) {
    EXPECT_NE(id, u"q1");
    EXPECT_NE(id, u"q2");
  }
  // The loop would also pass on a part that had lost its ids; the size shows that both elements
  // have one, and not the same.
  EXPECT_EQ(IdsIn(CElementPtr(right)).size(), 2u);
}

TEST(ElementSplit, NoPartsWithoutAScopeInside) {
  auto doc = LoadFixture("structure.html");
  CComPtr<IMarkupPointer> pointer = NewPointer(doc);
  // The pointer stands in another paragraph, outside the block to be split, so neither out pointer
  // may be filled.
  pointer->MoveAdjacentToElement(ById(doc, u"para").m_element, ELEM_ADJ_AfterBegin);
  CComPtr<IHTMLElement> left, right;
  ById(doc, u"split").MergeOrSplitWith(pointer, &left, &right);
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);
}

}  // namespace
