// The finder tree and the construct rules: what each kind of markup becomes, and how broken
// markup is absorbed.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "tests/text/TagAnalTestUtil.h"

using taganal_test::Describe;
using taganal_test::DescribeChildren;

namespace {

struct TreeCase {
  const char16_t* text;
  const char* tree;  // the root's children
};

std::string Analyse(const char16_t* text, int xml = 0) {
  CTagAnal2 anal;
  anal.AnalyzeText(text, xml);
  return DescribeChildren(anal.root);
}

class FinderTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(FinderTree, BuildsTheTreeOfTheText) {
  EXPECT_EQ(Analyse(GetParam().text), GetParam().tree) << CString(GetParam().text).ToUtf8();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinderTree,
    ::testing::Values(
        TreeCase{u"", ""},
        TreeCase{u"a < b", ""},
        TreeCase{u"<", ""},
        TreeCase{u"x<", ""},
        TreeCase{u"< div>", ""},
        TreeCase{u"<div>x</div>", "12:div@0-11 s=0-4 e=6-11"},
        TreeCase{u"<DIV>x</div >", "12:DIV@0-12 s=0-4 e=6-12"},
        // An end tag of another name is foreign: the div ends before it.
        TreeCase{u"<div>x</divx>", "12:div@0-5 s=0-4 e=5-5; 17:divx@6-12 s=6-6 e=6-12"},
        TreeCase{u"<div><span>a</div>",
                 "12:div@0-17 s=0-4 e=12-17 {12:span@5-11 s=5-10 e=11-11}"},
        TreeCase{u"<b>a</i>c", "12:b@0-3 s=0-2 e=3-3; 17:i@4-7 s=4-4 e=4-7"},
        TreeCase{u"<div>abc", "12:div@0-7 s=0-4 e=7-7"},
        TreeCase{u"<div/>", "12:div@0-5 s=0-5 e=5-5"},
        TreeCase{u"<div title='a>b'>x</div>", "12:div@0-23 s=0-16 e=18-23"},
        // A line feed ends a tag name as a blank does.
        TreeCase{u"<div\nclass=x>y</div>", "12:div@0-19 s=0-12 e=14-19"},
        TreeCase{u"<div\tid=a></div>", "12:div@0-15 s=0-9 e=10-15"},
        TreeCase{u"<!-- -- a -- b -->x", "7:!@0-17 s=0-17 e=-1--1"},
        TreeCase{u"<!-- open", "7:!@0-8 s=0-8 e=-1--1"},
        TreeCase{u"<!--[if IE]><b>x</b><![endif]-->",
                 "8:PI@0-31 s=0-11 e=20-31 {12:b@12-19 s=12-14 e=16-19}"},
        TreeCase{u"<?xml version='1.0'?>", "9:?@0-20 s=0-20 e=-1--1"},
        TreeCase{u"<?pi a='>'?>", "9:?@0-8 s=0-8 e=-1--1"},
        TreeCase{u"<!DOCTYPE html PUBLIC \"a>b\">", "10:DTD@0-27 s=0-27 e=-1--1"},
        // Only the exact "!doctype" that a "<!" gives makes a declaration.
        TreeCase{u"<\u3000!DOCTYPE x>", "15:!DOCTYPE@0-12 s=0-12 e=12-12"},
        TreeCase{u"a<![CDATA[x<y]]>b", "16:@1-15 s=1-15 e=15-15"},
        TreeCase{u"</div>", "17:div@0-5 s=0-0 e=0-5"},
        TreeCase{u"<br>", "18:br@0-3 s=0-3 e=-1--1"},
        TreeCase{u"<img src='a>b'>", "13:img@0-14 s=0-14 e=-1--1"},
        TreeCase{u"<foo>x</foo>", "15:foo@0-11 s=0-4 e=6-11"},
        // Elements whose end tag may be left out.
        TreeCase{u"<ul><li>a<li>b</ul>",
                 "12:ul@0-18 s=0-3 e=14-18 {12:li@4-8 s=4-7 e=8-8; 12:li@9-13 s=9-12 e=13-13}"},
        TreeCase{u"<dl><dt>x<dd>y</dl>",
                 "12:dl@0-18 s=0-3 e=14-18 {12:dt@4-8 s=4-7 e=8-8; 12:dd@9-13 s=9-12 e=13-13}"},
        TreeCase{u"<p>a<div>b</div>c</p>",
                 "12:p@0-20 s=0-2 e=17-20 {12:div@4-15 s=4-8 e=10-15}"},
        TreeCase{u"<p>a</b>", "12:p@0-3 s=0-2 e=3-3; 17:b@4-7 s=4-4 e=4-7"},
        TreeCase{u"<p>a<p>b", "12:p@0-3 s=0-2 e=3-3; 12:p@4-7 s=4-6 e=7-7"},
        // "</pre>" is not the end tag of a p.
        TreeCase{u"<p>a</pre>", "12:p@0-3 s=0-2 e=3-3; 17:pre@4-9 s=4-4 e=4-9"},
        TreeCase{u"<select><option>a<option>b</select>",
                 "12:select@0-34 s=0-7 e=26-34 {12:option@8-16 s=8-15 e=16-16; "
                 "12:option@17-25 s=17-24 e=25-25}"},
        TreeCase{u"<ruby>a<rt>b<rt>c</ruby>",
                 "12:ruby@0-23 s=0-5 e=17-23 {12:rt@7-11 s=7-10 e=11-11; "
                 "12:rt@12-16 s=12-15 e=16-16}"},
        // Script and style bodies holding "</": a string or a "<!--" comment hides it.
        TreeCase{u"<script>a='</script>';</script>", "2:script@0-30 s=0-7 e=22-30"},
        TreeCase{u"<script>s='it\\'s</script>';</script>", "2:script@0-35 s=0-7 e=27-35"},
        TreeCase{u"<script>if(a</b)x()</script>", "2:script@0-27 s=0-7 e=19-27"},
        TreeCase{u"<script><!-- </script> --></script>", "2:script@0-34 s=0-7 e=26-34"},
        TreeCase{u"<script>'';<!-- </script> --></script>", "2:script@0-37 s=0-7 e=29-37"},
        TreeCase{u"<style>p{}</div>", "1:style@0-9 s=0-6 e=9-9; 17:div@10-15 s=10-10 e=10-15"},
        TreeCase{u"<style>p{content:\"</x>\"}</style>", "1:style@0-31 s=0-6 e=24-31"},
        TreeCase{u"<style>/* </style> */p{}</style>", "1:style@0-31 s=0-6 e=24-31"},
        // A quote in a comment opens no string; a script comment hides no end tag, and a
        // comment without its end hides nothing.
        TreeCase{u"<html><head><style>/* Don't change */ a{color:red}</style></head>"
                 u"<body><p>x</p></body></html>",
                 "3:html@0-92 s=0-5 e=86-92 {5:head@6-64 s=6-11 e=58-64 "
                 "{1:style@12-57 s=12-18 e=50-57}; 4:body@65-85 s=65-70 e=79-85 "
                 "{12:p@71-78 s=71-73 e=75-78}}"},
        TreeCase{u"<script>// don't\nvar a=1;</script><p>x</p>",
                 "2:script@0-33 s=0-7 e=25-33; 12:p@34-41 s=34-36 e=38-41"},
        TreeCase{u"<script>x() // it's</script><p>it's</p>",
                 "2:script@0-27 s=0-7 e=19-27; 12:p@28-38 s=28-30 e=35-38"},
        TreeCase{u"<script>/* it's */</script><p>it's</p>",
                 "2:script@0-26 s=0-7 e=18-26; 12:p@27-37 s=27-29 e=34-37"},
        TreeCase{u"<script>u=\"http://x'\";</script><p>it's</p>",
                 "2:script@0-30 s=0-7 e=22-30; 12:p@31-41 s=31-33 e=38-41"},
        TreeCase{u"<style>/* it's */</style><style>p{}/* it's */</style>",
                 "1:style@0-24 s=0-6 e=17-24; 1:style@25-52 s=25-31 e=45-52"},
        TreeCase{u"<style>/* it's </style><p>x</p>",
                 "1:style@0-22 s=0-6 e=15-22; 12:p@23-30 s=23-25 e=27-30"},
        TreeCase{u"<script>'';<!-- </script><p>x</p>",
                 "2:script@0-24 s=0-7 e=16-24; 12:p@25-32 s=25-27 e=29-32"},
        // A string ends at a line break: a quote without its partner on its line pairs with
        // nothing, not with a quote in the page after the element.
        TreeCase{u"<style>\np{font:'a}\n</style><p>it's</p>",
                 "1:style@0-26 s=0-6 e=19-26; 12:p@27-37 s=27-29 e=34-37"},
        TreeCase{u"<comment><b>x</b></comment>", "6:comment@0-26 s=0-8 e=17-26"},
        TreeCase{u"<xml><a>x</a></xml>", "14:xml@0-18 s=0-4 e=13-18"},
        // Raw end tags: blanks before the '>', a longer name passed over, the text ending
        // inside the end tag.
        TreeCase{u"<script>x</script  >", "2:script@0-19 s=0-7 e=9-19"},
        TreeCase{u"<script>x</scriptx>y</script>", "2:script@0-28 s=0-7 e=20-28"},
        TreeCase{u"<style>p{}</style", "1:style@0-16 s=0-6 e=16-16"},
        TreeCase{u"<comment>x</comment", "6:comment@0-18 s=0-8 e=18-18"},
        TreeCase{u"<xml>a</xml  >", "14:xml@0-13 s=0-4 e=6-13"},
        TreeCase{u"<html><head></head><body>x</body></html>",
                 "3:html@0-39 s=0-5 e=33-39 {5:head@6-18 s=6-11 e=12-18; "
                 "4:body@19-32 s=19-24 e=26-32}"}));

TEST(FinderTree, XmlIslandHoldsElementsInElementMode) {
  EXPECT_EQ(Analyse(u"<xml><a>x</a></xml>", 1),
            "14:xml@0-18 s=0-4 e=13-18 {12:a@5-12 s=5-7 e=9-12}");
}

TEST(FinderTree, ElementRuleAnswersOneForAWrittenEndTag) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<div>x</div>", 0);
  CTagAnal::CF_type1 div(&anal.root);
  EXPECT_EQ(div.Parse(0, nullptr), 1);
  CTagAnal::CF_type1 open(&anal.root);
  anal.SetTextIfChanged(u"<div>x");
  EXPECT_EQ(open.Parse(0, nullptr), 0);
}

TEST(FinderTree, HeadOnlyModeStopsAfterTheHead) {
  CTagAnal2 anal;
  anal.AnalyzeUpToHeadEnd(u"<html><head></head><body>x</body></html>");
  EXPECT_EQ(DescribeChildren(anal.root),
            "3:html@0-39 s=0-5 e=18-18 {5:head@6-18 s=6-11 e=12-18}");
}

TEST(FinderTree, UpToBodyModeLeavesTheBodyContent) {
  CTagAnal2 anal;
  anal.AnalyzeUpToBodyTag(u"<html><body id=b><p>x</p></body></html>");
  const CTagAnal::CFinder* body = anal.FindElement(u"body");
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->HasChildren());
  EXPECT_EQ(body->etag.first, body->stag.last);
  EXPECT_EQ(body->elem.last, anal.text.GetLength() - 1);
  EXPECT_EQ(body->attrs.GetSize(), 1);
}

// Runs the work on a thread of the given stack size, the size a worker thread has by
// default on the editor's original platform.
void RunWithStack(std::size_t size, const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size);
  pthread_t thread;
  auto* job = new std::function<void()>(work);
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* p) -> void* {
                  auto* f = static_cast<std::function<void()>*>(p);
                  (*f)();
                  delete f;
                  return nullptr;
                },
                job),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// Unclosed elements nest one level per start tag; the depth bound keeps every walk over the
// tree within a small stack, on any thread.
TEST(FinderTree, HundredThousandUnclosedDivsOnASmallStack) {
  std::u16string text;
  for (int i = 0; i < 100000; ++i) text += u"<div>";
  text += u"x";
  int depth = 0;
  int children = 0;
  RunWithStack(1 << 20, [&] {
    CTagAnal2 anal;
    anal.AnalyzeText(text.c_str(), 0);
    const CTagAnal::CFinder* n = &anal.root;
    while (n->HasChildren()) {
      n = n->ChildAt(0);
      ++depth;
    }
    children = static_cast<int>(anal.root.ChildCount());
    CString content;
    anal.GetTextContent(content);
    anal.UpdateText((text + u"y").c_str());
  });
  EXPECT_LE(depth, CTagAnal::CFinder::kMaxDepth);
  EXPECT_GE(children, 1);
}

}  // namespace
