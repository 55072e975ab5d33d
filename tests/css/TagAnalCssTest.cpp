// The tag analyser with the CSS parser lent to it: CSS codes inside STYLE elements and style
// attributes, CSS colour marks among the tag marks, and a style block re-parsed in place.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "css/TagAnalCssAdapter.h"

#include "tests/text/TagAnalTestUtil.h"
#include "text/TagAnalConstructs.h"
#include "text/ITagCssParser.h"

namespace {

using taganal_test::Marks;
using taganal_test::Utf8;

// Feeds short HTML pages to a tag analyser and compares what it says about the CSS in them at
// chosen character offsets. ContextAt asks about one offset and packs the reply into a Code, while
// Marks collects reported ranges as a class name per character or as a list of entries. An
// analyser is given its text through AnalyzeText or UpdateText before it is asked anything. One
// test leaves the analyser out and drives two ITagCssParser objects directly, with ParserAnswers
// turning their replies into strings that can be compared.
struct Code {
  int code;
  std::string t1, t2, t3;
};

// The node starts out null on each call, so no lookup begins from the element an earlier one
// found. The texts become UTF-8 so that they compare with plain literals.
Code ContextAt(CTagAnal& anal, int index) {
  CTagAnal::CFinder* node = nullptr;
  CString t1, t2, t3;
  Code c;
  c.code = anal.GetContextAt(node, index, t1, t2, t3);
  c.t1 = Utf8(t1);
  c.t2 = Utf8(t2);
  c.t3 = Utf8(t3);
  return c;
}

TEST(TagAnalCss, PropertyNamesAndValuesInAStyleElement) {
  CTagAnal2 anal;
  const CString text = u"<style>p { color: red }</style>";
  anal.AnalyzeText(text.GetString(), 0);
  // One past the start puts the offset inside the word: "color" begins at 11, so 12 is asked
  // about, and "red" at 18, so 19.
  const int name = text.Find(u"color") + 1;
  const int value = text.Find(u"red") + 1;
  const Code onName = ContextAt(anal, name);
  EXPECT_EQ(onName.code, 111);
  EXPECT_EQ(onName.t1, "color");
  EXPECT_EQ(onName.t2, "color");
  const Code onValue = ContextAt(anal, value);
  EXPECT_EQ(onValue.code, 112);
  EXPECT_EQ(onValue.t1, "red");
  EXPECT_EQ(onValue.t2, "color");
  EXPECT_EQ(onValue.t3, "red");
  EXPECT_EQ(anal.IsInCssRuleAt(value), 1);
}

TEST(TagAnalCss, PropertyNamesAndValuesInAStyleAttribute) {
  CTagAnal2 anal;
  const CString text = u"<p style=\"color:red\">x</p>";
  anal.AnalyzeText(text.GetString(), 0);
  const int name = text.Find(u"color") + 1;
  const int value = text.Find(u"red") + 1;
  EXPECT_EQ(ContextAt(anal, name).code, 111);
  const Code onValue = ContextAt(anal, value);
  EXPECT_EQ(onValue.code, 112);
  EXPECT_EQ(onValue.t2, "color");
  CTagAnal::CFinder* node = nullptr;
  EXPECT_EQ(anal.IsInStyleAttrValueAt(node, text.Find(u"\"")), 1);  // the quotes count
  EXPECT_EQ(anal.IsInStyleAttrValueAt(node, text.Find(u"\">")), 1);
  ASSERT_NE(anal.root.ChildAt(0)->attrs.FindStyleAttr(), nullptr);
}

TEST(TagAnalCss, QuotesAndUrlsInsideAStyleAttribute) {
  CTagAnal2 anal;
  const CString text = u"<p style=\"background:url(a.png);content:'x'\">";
  anal.AnalyzeText(text.GetString(), 0);
  EXPECT_EQ(anal.IsInStyleAttrUrlAt(text.Find(u"a.png")), 1);
  EXPECT_EQ(anal.IsInStyleAttrQuoteAt(text.Find(u"'x'") + 1), 1);
  // The file name lies between the attribute's own double quotes and still gives 0: only quotes
  // within the CSS count here.
  EXPECT_EQ(anal.IsInStyleAttrQuoteAt(text.Find(u"a.png")), 0);
}

TEST(TagAnalCss, StyleValuesGetTheParsersMarksInsideTheAttributeValue) {
  CTagAnal2 anal;
  const CString text = u"<p style=\"color:red\">x</p>";
  anal.AnalyzeText(text.GetString(), 0);
  Marks marks;
  // The same object takes both arguments, so marks reported through either land in one table
  // indexed by character offset.
  anal.ReportColorRanges(marks, marks);
  ASSERT_GE(marks.classes.size(), static_cast<std::size_t>(text.GetLength()));
  EXPECT_EQ(marks.classes[0], "tag_brace");
  EXPECT_EQ(marks.classes[1], "tag_name");
  EXPECT_EQ(marks.classes[3], "attr_name");
  EXPECT_EQ(marks.classes[9], "attr_val");  // the opening quote
  EXPECT_NE(marks.classes[text.Find(u"color")], "attr_val");  // the parser's own mark
  EXPECT_EQ(marks.classes[text.Find(u"x<")], "cont");
}

TEST(TagAnalCss, StyleContentGetsOnlyTheParsersMarks) {
  CTagAnal2 anal;
  const CString text = u"<style>p{color:red}</style><b>y</b>";
  anal.AnalyzeText(text.GetString(), 0);
  Marks marks;
  anal.ReportColorRanges(marks, marks);
  EXPECT_NE(marks.classes[text.Find(u"color")], "cont");
  EXPECT_EQ(marks.classes[text.Find(u"y<")], "cont");  // the page after the style is HTML
  EXPECT_EQ(marks.classes[text.Find(u"<b>") + 1], "tag_name");
}

TEST(TagAnalCss, EditInsideAStyleBlockKeepsItsParser) {
  CTagAnal2 anal;
  std::u16string text = u"<html><head><title>t</title><style>p { color: red }\n"
                        u"div { margin: 0 }</style></head><body>x</body></html>";
  anal.UpdateText(text.c_str());
  auto* style = static_cast<CTagAnal::CF_style*>(anal.FindElement(u"style"));
  ASSERT_NE(style, nullptr);
  const ITagCssParser* parser = style->GetCssParser();
  ASSERT_NE(parser, nullptr);
  // The insertion moves "margin" 14 characters on, so the later lookup of it fails if the kept
  // parser still answers by the old offsets.
  const std::size_t at = text.find(u"margin");
  text.insert(at, u"padding: 1px; ");
  anal.UpdateText(text.c_str());
  auto* after = static_cast<CTagAnal::CF_style*>(anal.FindElement(u"style"));
  // Pointers are compared, not contents: the edit must leave the same element in the tree, and
  // below, the same parser in that element.
  ASSERT_EQ(after, style);
  EXPECT_EQ(after->GetCssParser(), parser);
  const Code onNew = ContextAt(anal, static_cast<int>(text.find(u"padding")) + 1);
  EXPECT_EQ(onNew.code, 111);
  EXPECT_EQ(onNew.t1, "padding");
  const Code onOld = ContextAt(anal, static_cast<int>(text.find(u"margin")) + 1);
  EXPECT_EQ(onOld.code, 111);
  EXPECT_EQ(onOld.t1, "margin");
}

// What the style block's parser answers at every offset of its text.
std::string ParserAnswers(ITagCssParser& parser, int length) {
  std::string out;
  for (int offset = 0; offset < length; ++offset) {
    CString token, preceding;
    out += std::to_string(parser.DescribeAt(offset, token)) + " " + Utf8(token);
    parser.GetPrecedingTokenTextAt(preceding, offset);
    out += " |" + Utf8(preceding) + "| " + std::to_string(parser.IsInRule(offset)) +
           std::to_string(parser.IsInSelectorText(offset)) + std::to_string(parser.IsInQuote(offset)) +
           std::to_string(parser.IsInUrl(offset)) + std::to_string(parser.IsInComment(offset)) + "\n";
  }
  return out;
}

TEST(TagAnalCss, AStyleBlocksParserAfterEditsAnswersAsAFreshOne) {
  // The block's parser is told each edit from the first difference to the unchanged end:
  // insertions, deletions and replacements, at the start, at the end, and where the text
  // repeats around the edit so that the unchanged end could be taken in more than one way.
  const std::u16string block =
      u"p { color: red }\n/* a */ a[href^='x'] > b { background: url( 'c d.png' ) }\n"
      u"@media print { .x { margin: 0 0 } }\nqq { content: \"}}\" }\n";
  // Some pieces open or close a comment, quote or block, so a few characters can change how
  // everything after them reads. Others repeat the text around them: "q" put before "qq" gives
  // "qqq", whose first difference from the old text is at 2, not at 0 where it was inserted.
  const char16_t* pieces[] = {u"}", u"{", u"/*", u"*/", u"'", u"q", u"qq", u" ", u"0 0", u"url(", u"@media "};
  // The fixed seed gives the same edits on every run, so a reported round and step can be reached
  // again.
  std::mt19937 random(1213);
  for (int round = 0; round < 8; ++round) {
    std::unique_ptr<ITagCssParser> parser(MakeTagCssParser(2));
    std::u16string text = block + block;
    int kept = 0;
    ASSERT_EQ(parser->ParseContent(text.c_str(), kept), 0);
    for (int step = 0; step < 10; ++step) {
      // About a third of the edits go to the very start or end, the rest anywhere.
      const std::size_t at = random() % 3 == 0 ? (random() % 2 ? 0 : text.size()) : random() % (text.size() + 1);
      // Removes 0 to 3 characters, cut to what is left; at the end of the text that is 0 and the
      // replacement is a plain append.
      const std::size_t removed = std::min<std::size_t>(random() % 4, text.size() - at);
      text.replace(at, removed, random() % 4 == 0 ? u"" : pieces[random() % std::size(pieces)]);
      ASSERT_EQ(parser->ParseContent(text.c_str(), kept), 0);
      // The fresh parser sees only the current text, while the other has been through each edit of
      // the round.
      std::unique_ptr<ITagCssParser> fresh(MakeTagCssParser(2));
      ASSERT_EQ(fresh->ParseContent(text.c_str(), kept), 0);
      const int length = static_cast<int>(text.size());
      ASSERT_EQ(ParserAnswers(*parser, length), ParserAnswers(*fresh, length))
          << "round " << round << " step " << step << " at " << at;
    }
  }
}

TEST(TagAnalCss, FirstStartTagAsSpansAndRanges) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<br style=\"color:red\"/>", 0);
  CHtmlStr spans(anal.text.GetText().GetString());
  anal.FormatFirstTagAsSpans(spans, u"e");
  spans.ApplyTasks();
  const std::string out = Utf8(spans.GetText());
  EXPECT_EQ(out.find("<span class='tag_brace e'><</span>"), 0u) << out;
  EXPECT_NE(out.find("<span class='tag_brace e'>/></span>"), std::string::npos) << out;
  EXPECT_NE(out.find("css_"), std::string::npos) << out;
  Marks marks;
  anal.ReportFirstTagRanges(marks);
  ASSERT_GE(marks.entries.size(), 4u);
  EXPECT_EQ(marks.entries.front(), "0-1:tag_brace");
  // The end of a range is exclusive: "/>" takes up offsets 21 and 22 of the 23 characters.
  EXPECT_EQ(marks.entries.back(), "21-23:tag_brace");
}

}  // namespace
