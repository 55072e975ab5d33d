// The completion analysis: the context code that a typed character gives at the caret and the
// candidates built for it, decided on the text of one node as it will read with the character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/AppNotify.h"
#include "source/BinderArray2.h"
#include "source/KeyJob.h"
#include "source/KeyResult.h"
#include "text/StrArray.h"

namespace {

// Drives the analysis with small jobs and checks three things about each answer: the context code
// in the record, the notification returned by the call, and the candidate list. A job combines the
// node's text, the caret, the typed character, a node key and the open elements, innermost first.
// Some lists hold finished candidates, others begin with a "!...!" marker that stands for a
// request, so the tests compare markers literally. The analysis object keeps state between jobs of
// one test, which the last test relies on.
std::vector<std::u16string> Entries(const CStrArray& list) {
  std::vector<std::u16string> out;
  for (const CString& s : list) out.emplace_back(s.GetString());
  return out;
}

bool Has(const CStrArray& list, const char16_t* entry) { return list.Find(entry) >= 0; }

// The notification is the return value of BuildResult, while code, list and attribute name arrive
// in the record. The two are kept side by side because neither implies the other: code 105 comes
// with a list for p and with a close for br.
struct Built {
  int post = 0;
  key_result record;
};

class BinderArray2Test : public ::testing::Test {
 protected:
  // The job for `typed` with the caret at the end of `text` (the node's text before it).
  Built Run(const char16_t* text, char16_t typed, std::vector<const char16_t*> ancestors = {}, int key = 1) {
    key_job job;
    job.text = text;
    // The typed character is not part of the text; with the caret at the end, u"<table>" and '<'
    // stand for a node about to read "<table><".
    job.caret = job.text.GetLength();
    job.typed = typed;
    // Runs that pass no key share key 1, so consecutive calls in a test present different texts
    // for the same node.
    job.key = key;
    for (const char16_t* a : ancestors) job.ancestors.AddStr(a);
    Built b;
    b.post = analysis.BuildResult(job, b.record);
    return b;
  }

  // GoogleTest builds a new fixture object for each test, so nothing analysed in one test reaches
  // another, while the runs within a test share this object.
  CBinderArray2 analysis;
};

TEST_F(BinderArray2Test, ATagOpenedInsideAnElementOffersWhatMayGoThere) {
  struct Case {
    const char16_t* text;
    std::vector<const char16_t*> ancestors;
    std::vector<std::u16string> expected;  // empty: checked below instead
  };
  // The comparison covers order and spelling: these restricted lists are in upper case, unlike the
  // general list, where the next test finds "table" and "div" in lower case. A textarea is a known
  // parent that admits no tags, so its list is empty but still announced as a list.
  const Case cases[] = {
      {u"<table>", {u"table", u"body", u"html"}, {u"CAPTION", u"COL", u"COLGROUP", u"TBODY", u"THEAD", u"TFOOT"}},
      {u"<tr>", {u"tr", u"tbody", u"table"}, {u"TD", u"TH"}},
      {u"<ul>", {u"ul", u"body"}, {u"LI"}},
      {u"<select>", {u"select", u"form"}, {u"OPTGROUP", u"OPTION"}},
      {u"<textarea>", {u"textarea", u"body"}, {}},
  };
  for (const Case& c : cases) {
    const Built b = Run(c.text, u'<', c.ancestors);
    EXPECT_EQ(b.record.code, 101) << std::string(CString(c.text).ToUtf8());
    EXPECT_EQ(b.post, static_cast<int>(APN_KEY_LIST)) << "15 even for an empty list";
    EXPECT_EQ(Entries(*b.record.list), c.expected) << std::string(CString(c.text).ToUtf8());
  }
}

TEST_F(BinderArray2Test, TheGeneralListHoldsTheVocabularyWithoutTagsThatBelongElsewhere) {
  const Built b = Run(u"<body>", u'<', {u"body", u"html"});
  const CStrArray& list = *b.record.list;
  EXPECT_TRUE(Has(list, u"table"));
  EXPECT_TRUE(Has(list, u"div"));
  EXPECT_TRUE(Has(list, u"!")) << "the comment entry";
  // Searched without regard to case, so that neither "td" nor "TD" can slip into the general list.
  for (const char16_t* excluded : {u"td", u"tr", u"li", u"option", u"title", u"style", u"legend"})
    EXPECT_EQ(list.FindNoCase(excluded), -1) << std::string(CString(excluded).ToUtf8());
}

TEST_F(BinderArray2Test, UnderAnUnknownParentTheNearestKnownAncestorDecides) {
  EXPECT_EQ(Entries(*Run(u"<my-widget>", u'<', {u"my-widget", u"ul", u"body"}).record.list),
            std::vector<std::u16string>{u"LI"});
  // With no known ancestor at all the list stays empty and does not fall back to the general
  // vocabulary, yet code and notification are those of an ordinary tag list.
  const Built none = Run(u"<my-widget>", u'<', {u"my-widget", u"other-thing"});
  EXPECT_EQ(none.record.code, 101);
  EXPECT_EQ(none.post, static_cast<int>(APN_KEY_LIST));
  EXPECT_EQ(none.record.list->GetSize(), 0);
}

TEST_F(BinderArray2Test, ASlashAfterALessThanOffersTheOpenElementsInnermostFirst) {
  // The offered names follow the job's ancestors in their order and spelling. The closed b in the
  // text is not offered, and br is dropped although it is passed as an ancestor.
  const Built b = Run(u"<p>text <b>bold</b> and <", u'/', {u"p", u"div", u"br", u"body", u"html"});
  EXPECT_EQ(b.record.code, 104);
  EXPECT_EQ(b.post, static_cast<int>(APN_KEY_LIST));
  EXPECT_EQ(Entries(*b.record.list), (std::vector<std::u16string>{u"p", u"div", u"body", u"html"}))
      << "no element without an end tag";
  // Anywhere else a slash takes the general probe.
  EXPECT_NE(Run(u"<p>a", u'/', {u"p"}).record.code, 104);
}

TEST_F(BinderArray2Test, AGreaterThanClosingAStartTagOffersItsEndTag) {
  const Built p = Run(u"<p class=\"x\"", u'>', {u"p", u"body"});
  EXPECT_EQ(p.record.code, 105);
  EXPECT_EQ(p.post, static_cast<int>(APN_KEY_LIST));
  EXPECT_EQ(Entries(*p.record.list), std::vector<std::u16string>{u"</P>"});
  // Only body is passed as an ancestor here, so the name in the end tag must come from the text
  // before the caret. It is turned to upper case even for a tag outside the vocabulary.
  const Built custom = Run(u"<my-widget", u'>', {u"body"});
  EXPECT_EQ(Entries(*custom.record.list), std::vector<std::u16string>{u"</MY-WIDGET>"});
  const Built br = Run(u"<br", u'>', {u"body"});
  EXPECT_EQ(br.record.code, 105);
  EXPECT_EQ(br.post, static_cast<int>(APN_KEY_CLOSE));
  EXPECT_EQ(br.record.list->GetSize(), 0);
}

TEST_F(BinderArray2Test, ABlankInAStartTagAsksForTheAttributeNamesOfItsTag) {
  // The answer is a request, not the names themselves: the marker comes first and the tag whose
  // attributes are wanted second.
  const Built b = Run(u"<img src=\"a.png\"", u' ', {u"img"});
  EXPECT_EQ(b.record.code, 102);
  EXPECT_EQ(Entries(*b.record.list), (std::vector<std::u16string>{u"!need_attr_name_list!", u"img"}));
}

TEST_F(BinderArray2Test, AnEqualsSignAfterAnAttributeNameOffersItsValues) {
  const Built b = Run(u"<div dir", u'=', {u"div"});
  EXPECT_EQ(b.record.code, 103);
  EXPECT_EQ(b.post, static_cast<int>(APN_KEY_LIST));
  const std::vector<std::u16string> list = Entries(*b.record.list);
  // Fatal, since the fixed positions below are indexed directly: marker, attribute, tag, then at
  // least one value.
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0], u"!need_attr_values_by_tagname_and_attr_name!");
  EXPECT_EQ(list[1], u"dir");
  EXPECT_EQ(list[2], u"div");
  EXPECT_TRUE(Has(*b.record.list, u"rtl⇒【右から左】"));
  // The values that belong to the element: a button's type is not an input's.
  const Built type = Run(u"<button type", u'=', {u"button"});
  EXPECT_TRUE(Has(*type.record.list, u"submit⇒【送信ボタン】"));
  EXPECT_FALSE(Has(*type.record.list, u"password⇒【パスワード】"));
  // Inside a quoted value nothing is offered.
  const Built quoted = Run(u"<a title=\"a", u'=', {u"a"});
  EXPECT_EQ(quoted.post, static_cast<int>(APN_KEY_CLOSE));
  EXPECT_EQ(quoted.record.list->GetSize(), 0);
}

TEST_F(BinderArray2Test, CssPositionsOfferPropertiesValuesAndSelectors) {
  const Built property = Run(u"<p style=\"color:red;", u' ', {u"p"});
  EXPECT_EQ(property.record.code, 111);
  EXPECT_TRUE(Has(*property.record.list, u"background-color"));
  // After the property name a colon asks for values, whereas after the selector "a" further down
  // the same character gives 116, the pseudo-classes. The property is reported twice, as the
  // second list entry and in attrName.
  const Built value = Run(u"<p style=\"text-align", u':', {u"p"});
  EXPECT_EQ(value.record.code, 112);
  ASSERT_GE(value.record.list->GetSize(), 3);
  EXPECT_EQ((*value.record.list)[0], CString(u"!need_sattr_values_by_tagname_and_attr_name!"));
  EXPECT_EQ((*value.record.list)[1], CString(u"text-align"));
  EXPECT_EQ(value.record.attrName, CString(u"text-align"));
  const Built cls = Run(u"<style>\np", u'.', {u"style", u"head"});
  EXPECT_EQ(cls.record.code, 113);
  EXPECT_EQ(Entries(*cls.record.list), std::vector<std::u16string>{u"!MakeClassList!"});
  const Built id = Run(u"<style>\n", u'#', {u"style", u"head"});
  EXPECT_EQ(id.record.code, 114);
  EXPECT_EQ(Entries(*id.record.list), std::vector<std::u16string>{u"!MakeIDList!"});
  const Built pseudo = Run(u"<style>\na", u':', {u"style", u"head"});
  EXPECT_EQ(pseudo.record.code, 116);
  // An exact count, so adding or removing a pseudo-class candidate means changing this number too.
  EXPECT_EQ(pseudo.record.list->GetSize(), 30);
  EXPECT_EQ((*pseudo.record.list)[0], CString(u"active⇒【アクティブ】"));
}

TEST_F(BinderArray2Test, AHashOffersTheColourChooserExceptInAnHref) {
  const Built colour = Run(u"<font color=\"", u'#', {u"font"});
  EXPECT_EQ(colour.record.code, 132);
  EXPECT_EQ(Entries(*colour.record.list), std::vector<std::u16string>{u"!need_direct_color_popup!"});
  const Built href = Run(u"<a href=\"", u'#', {u"a"});
  EXPECT_NE(href.post, static_cast<int>(APN_KEY_LIST));
}

// A '#' begun in a CSS value is a colour too, in a style attribute as in a style element; where
// the '#' stands for something else (a selector, a quoted text, a comment, a link) the code says so.
TEST_F(BinderArray2Test, AHashTypedInACssValueIsAColourWhereverTheCssStands) {
  struct Case {
    const char16_t* text;
    std::vector<const char16_t*> ancestors;
    int code;
    int post;
  };
  // Code 132 alone does not mean a colour: the href row has it as well and differs only in its
  // notification. Hence both are compared, and the chooser entry is looked for only where 132
  // comes with a list. A '#' in the quoted content text keeps the value code 112, and at the start
  // of a rule it is the id selector, 114.
  const Case cases[] = {
      {u"<p style=\"color:", {u"p"}, 132, APN_KEY_LIST},
      {u"<p style=\"color: ", {u"p"}, 132, APN_KEY_LIST},
      {u"<p style='border:1px solid ", {u"p"}, 132, APN_KEY_LIST},
      {u"<p style=\"margin:0;background-color:", {u"p"}, 132, APN_KEY_LIST},
      {u"<style>\np { color:", {u"style", u"head"}, 132, APN_KEY_LIST},
      {u"<style>\np { color: red; border-color:", {u"style", u"head"}, 132, APN_KEY_LIST},
      {u"<font color=\"", {u"font"}, 132, APN_KEY_LIST},
      {u"<style>\n", {u"style", u"head"}, 114, APN_KEY_LIST},
      {u"<style>\np { content: \"", {u"style", u"head"}, 112, APN_KEY_LIST},
      {u"<style>\n/* ", {u"style", u"head"}, 119, APN_KEY_CLOSE},
      {u"<a href=\"", {u"a"}, 132, APN_KEY_CLOSE},
  };
  for (const Case& c : cases) {
    const Built b = Run(c.text, u'#', c.ancestors);
    SCOPED_TRACE(std::string(CString(c.text).ToUtf8()));
    EXPECT_EQ(b.record.code, c.code);
    EXPECT_EQ(b.post, c.post);
    if (c.code == 132 && c.post == APN_KEY_LIST)
      EXPECT_EQ(Entries(*b.record.list), std::vector<std::u16string>{u"!need_direct_color_popup!"});
  }
}

TEST_F(BinderArray2Test, APlaceWithoutCandidatesClosesWithItsCodeNamed) {
  // A close can still carry an entry, "case " followed by the context code. The br case above
  // closes with an empty list instead, so a close says nothing about the list's size.
  const Built comment = Run(u"<style>\n/* note ", u'.', {u"style"});
  EXPECT_EQ(comment.record.code, 119);
  EXPECT_EQ(comment.post, static_cast<int>(APN_KEY_CLOSE));
  EXPECT_EQ(Entries(*comment.record.list), std::vector<std::u16string>{u"case 119"});
  const Built text = Run(u"<p>plain words", u'.', {u"p"});
  EXPECT_EQ(text.post, static_cast<int>(APN_KEY_CLOSE));
  EXPECT_EQ(Entries(*text.record.list), std::vector<std::u16string>{u"case 0"});
}

TEST_F(BinderArray2Test, ACaretBeyondTheTextReadsAsItsEnd) {
  key_job job;
  job.text = u"<table>";
  // The text has 7 characters, so 500 has to be read as 7; the answer is then the 101 that a caret
  // at the end of "<table>" gives.
  job.caret = 500;
  job.typed = u'<';
  job.key = 3;
  job.ancestors.AddStr(u"table");
  key_result r;
  EXPECT_EQ(analysis.BuildResult(job, r), static_cast<int>(APN_KEY_LIST));
  EXPECT_EQ(r.code, 101);
  // With a negative caret and no text only the call's completion matters; its return value and
  // record are not examined.
  job.caret = -4;
  job.text = u"";
  EXPECT_NO_FATAL_FAILURE(analysis.BuildResult(job, r));
}

TEST_F(BinderArray2Test, SuccessiveJobsOfOneNodeReuseItsAnalysisAndFollowItsText) {
  // The same key with another text is analysed again, not answered from the old text.
  EXPECT_EQ(Run(u"<table>", u'<', {u"table"}, 7).record.code, 101);
  // If the analysis kept for key 7 were reused without comparing texts, this run would be answered
  // from "<table>" and not offer LI.
  EXPECT_EQ(Entries(*Run(u"<ul>", u'<', {u"ul"}, 7).record.list), std::vector<std::u16string>{u"LI"});
  // Both runs used key 7, so the second replaces or updates the first one's entry and does not add
  // another.
  EXPECT_EQ(analysis.GetSize(), 1);
}

}  // namespace
