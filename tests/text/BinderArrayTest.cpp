/*
 * Exercises CBinderArray, which keeps one tag analyser per integer key, and the static functions
 * that word the tips for a context code. Text reaches the cache in three ways: with a caret
 * through GetContextAt, alone through SetText, or through Follow together with a run of numbered
 * edits. For Follow, Edited plays the source view: it changes its whole text, records each edit
 * and hands the run over with the next question. Each answer is then compared with a fresh
 * analysis of the same text, both as text and as tree shape.
 */
#include "text/BinderArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/TagAnalTestUtil.h"
#include "text/StrArray.h"

namespace {

// The tip starts as "old", so a code that has no tip must clear it to give the empty result
// expected below. The text is taken by value because building a tip can change it in place, as
// "li" becoming "LI" shows.
std::u16string Tip(int code, CString text, LPCWSTR name = u"", LPCWSTR element = u"") {
  CString tip = u"old";
  CBinderArray::BuildContextTipText(code, text, tip, name, u"", element);
  return tip.str();
}

class BinderArrayTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so no test relies on another one having loaded the tags
  // info.
  void SetUp() override { CTagAnal::GetTagsInfo().Load(); }
};

TEST_F(BinderArrayTest, ANewKeyAddsOneAnalysedBinder) {
  CBinderArray cache;
  EXPECT_EQ(cache.FindKey(3), -1);
  const CString page(u"<html><body><p class=\"a\">text</p></body></html>");
  CString text, name, value, tagName;
  CTagAnal::CFinder* node = nullptr;
  // One past the start of "class" puts the caret inside the attribute name (index 16), so both a
  // context code and the enclosing p element are expected.
  const int at = page.Find(u"class") + 1;
  const int code = cache.GetContextAt(3, page.GetString(), &at, text, &node, name, value, tagName);
  EXPECT_EQ(cache.GetSize(), 1);
  // FindKey gives the index of the entry, not the key: key 3 is the first one added and so sits at
  // 0.
  EXPECT_EQ(cache.FindKey(3), 0);
  EXPECT_NE(code, 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(tagName, CString(u"p"));
}

TEST_F(BinderArrayTest, TheSameTextIsNotAnalysedAgain) {
  CBinderArray cache;
  const CString page(u"<div><span>x</span></div>");
  CString text, name, value, tagName;
  // Index 7 is the "p" of "<span>", inside a tag name. The node argument may be null, as both
  // calls here show.
  const int at = 7;
  cache.GetContextAt(1, page.GetString(), &at, text, nullptr, name, value, tagName);
  const CTagAnal* analyser = cache[0]->analyser;
  // The child's address is kept as well as the analyser's, because an analyser that stayed in
  // place could still have rebuilt its tree.
  const CTagAnal::CFinder* firstChild = analyser->root.ChildAt(0);
  cache.GetContextAt(1, page.GetString(), &at, text, nullptr, name, value, tagName);
  EXPECT_EQ(cache.GetSize(), 1);
  EXPECT_EQ(cache[0]->analyser, analyser);
  EXPECT_EQ(cache[0]->analyser->root.ChildAt(0), firstChild);  // the tree was kept
}

TEST_F(BinderArrayTest, AnEditedTextIsFollowedAndKeysStayApart) {
  CBinderArray cache;
  cache.SetText(1, u"<p>a</p>");
  cache.SetText(2, u"<b>x</b>");
  // Setting a text for a key already present replaces it in that entry, so the count stays at 2
  // and key 2 keeps its own text.
  cache.SetText(1, u"<p>a</p><em>b</em>");
  ASSERT_EQ(cache.GetSize(), 2);
  EXPECT_EQ(cache[cache.FindKey(1)]->analyser->GetText(), CString(u"<p>a</p><em>b</em>"));
  EXPECT_EQ(cache[cache.FindKey(2)]->analyser->GetText(), CString(u"<b>x</b>"));
  cache.RemoveAll();
  EXPECT_EQ(cache.GetSize(), 0);
  EXPECT_EQ(cache.FindKey(1), -1);
}

TEST_F(BinderArrayTest, NoContextGivesNoNodeAndNoTagName) {
  CBinderArray cache;
  CString text, name, value, tagName = u"stale";
  // The node and the tag name start with wrong values, so the test shows that both are reset when
  // nothing is found. This pointer is only compared, never followed.
  CTagAnal::CFinder* node = reinterpret_cast<CTagAnal::CFinder*>(&cache);
  const int at = 1;
  EXPECT_EQ(cache.GetContextAt(5, u"plain text", &at, text, &node, name, value, tagName), 0);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(tagName, CString());
  EXPECT_EQ(cache.GetContextAt(5, u"plain text", nullptr, text, &node, name, value, tagName), 0);
}

// For a known tag the name is upper-cased and followed by its meaning, end tag rule and display
// kind. A custom name keeps its case and gets the same wording for an opening tag (101) as for an
// end tag (104).
TEST_F(BinderArrayTest, TagTips) {
  EXPECT_EQ(Tip(101, u"li"), u"LI（タグ名） : リストの行要素 [閉タグ省略可] [ブロック]");
  EXPECT_EQ(Tip(104, u"div"), u"DIV（閉じタグ） : 章 [閉タグ必須] [ブロック]");
  EXPECT_EQ(Tip(101, u"my-widget"), u"my-widget（カスタムタグ名）");
  EXPECT_EQ(Tip(104, u"x-y"), u"x-y（カスタムタグ名）");
  CString text = u"li";
  CString tip;
  CBinderArray::BuildContextTipText(101, text, tip, u"", u"", u"");
  EXPECT_EQ(text, CString(u"LI"));  // upper-cased in place
}

TEST_F(BinderArrayTest, FixedAndSelectorTips) {
  EXPECT_EQ(Tip(113, u".a"), u".a（クラス選択子）");
  EXPECT_EQ(Tip(114, u"#b"), u"#b（ID選択子）");
  EXPECT_EQ(Tip(115, u"p"), u"p（タグ選択子）");
  EXPECT_EQ(Tip(116, u":hover"), u":hover（擬似クラス）");
  EXPECT_EQ(Tip(117, u"[x]"), u"[x]（属性条件選択子）");
  EXPECT_EQ(Tip(118, u" > "), u" > （直接の子）");
  EXPECT_EQ(Tip(118, u"*"), u"*（全称セレクタ : 全ての要素で一致する）");
  EXPECT_EQ(Tip(118, u"+"), u"+（直後にある : A + B では、 Aの直後にB）");
  // A combinator without an explanation of its own comes back as the bare text, while from 119 on
  // the tips checked here are fixed and leave the text out.
  EXPECT_EQ(Tip(118, u"~"), u"~");
  EXPECT_EQ(Tip(119, u"x"), u"スタイル・コメント");
  EXPECT_EQ(Tip(124, u"x"), u"@charset 文字セット指定");
  EXPECT_EQ(Tip(128, u"x"), u"色指定子");
  EXPECT_EQ(Tip(129, u"x"), u"ユニコード文字指定(１０進)");
  EXPECT_EQ(Tip(136, u"x"), u"キーフレームのキー");
  // These codes lie between and outside the ones with a tip, and each must empty the "old" that
  // Tip puts in.
  for (int code : {0, 100, 105, 110, 123, 126, 127, 132, 137, -1})
    EXPECT_EQ(Tip(code, u"x"), u"") << code;
}

TEST_F(BinderArrayTest, AttributeTips) {
  CBinderArray cache;  // loads the attribute dictionary
  CString description;
  ASSERT_TRUE(CBinderArray::GetAttrDescription(u"accept-charset", description, 0));
  EXPECT_EQ(Tip(102, u"accept-charset"), u"accept-charset（属性名） : " + description.str());
  // An unknown attribute still gets its heading; only the description behind it is empty.
  EXPECT_EQ(Tip(102, u"no-such-attribute"), u"no-such-attribute（属性名） : ");

  CString note;
  ASSERT_TRUE(CBinderArray::GetAttrValueNote(u"Shift_JIS", note, u"accept-charset", u"form", 0));
  // With an empty note the comparisons below would also hold for a lookup that found nothing.
  ASSERT_FALSE(note.IsEmpty());
  // The value comes with its quotes from the page; its note is found all the same.
  EXPECT_EQ(Tip(103, u"\"Shift_JIS\"", u"accept-charset", u"form"),
            u"\"Shift_JIS\"（属性値） : " + note.str());
  // The quotes are left out for the lookup only; the tip shows the value as it stands in the page.
  EXPECT_EQ(Tip(103, u"'Shift_JIS'", u"accept-charset", u"form"),
            u"'Shift_JIS'（属性値） : " + note.str());
  EXPECT_EQ(Tip(103, u"Shift_JIS", u"accept-charset", u"form"),
            u"Shift_JIS（属性値） : " + note.str());
  // A lone quote is at once the first and the last character, so taking off a pair must not go
  // wrong on a text of length 1. No note is found and the heading stays.
  EXPECT_EQ(Tip(103, u"\"", u"accept-charset", u"form"), u"\"（属性値） : ");

  CStrArray properties;
  CBinderArray::ListCssPropertyNames(properties);
  EXPECT_GT(properties.GetSize(), 100);
  EXPECT_EQ(CBinderArray::AnswerZero(1, 2, 3), 0);
}

// A value without a label gives an empty text, here 0 for the end tag rule and 3 for the display
// kind.
TEST_F(BinderArrayTest, Labels) {
  EXPECT_EQ(CBinderArray::GetEndTagRuleLabel(4), CString(u"[閉タグ必須]"));
  EXPECT_EQ(CBinderArray::GetEndTagRuleLabel(2), CString(u"[閉タグなし]"));
  EXPECT_EQ(CBinderArray::GetEndTagRuleLabel(0), CString());
  EXPECT_EQ(CBinderArray::GetDisplayLabel(2), CString(u"[インライン]"));
  EXPECT_EQ(CBinderArray::GetDisplayLabel(3), CString());
}

}  // namespace

// ---- Following the edits of a whole text ----------------------------------------------------------

namespace {

using taganal_test::FreshShape;
using taganal_test::Shape;

// The source view's side: its whole text and the numbered edits not handed over yet.
struct Edited {
  // The starting text counts as number 1, so the first edit is number 2 and the first run begins
  // there.
  explicit Edited(std::u16string text) : whole(std::move(text)) { pending.firstSeq = 2; }
  // Positions refer to the whole text as it stands just before this edit, with the earlier edits
  // already applied, so the order within a run matters.
  void Edit(int first, int removed, const std::u16string& inserted) {
    whole.replace(static_cast<size_t>(first), static_cast<size_t>(removed), inserted);
    ++seq;
    pending.edits.push_back(text_edit{first, removed, CString(inserted.c_str())});
  }
  // The next run begins right after the last edit handed over: once edits 2 and 3 are taken, seq
  // is 3 and the new run starts at 4. Runs therefore join without a gap, even when one of them is
  // empty.
  CTextEditRun Take() {
    CTextEditRun run = pending;
    pending = CTextEditRun();
    pending.firstSeq = seq + 1;
    return run;
  }
  // Finds the first occurrence. A missing marker gives npos, which turns into -1 here; callers
  // check for that.
  int At(const char16_t* marker) const { return static_cast<int>(whole.find(marker)); }

  std::u16string whole;
  long long seq = 1;
  CTextEditRun pending;
};

// One step: an edit at a marker of the whole text, or a question on the piece that begins at
// `piece` (its text up to `upTo`, or all of it, then `suffix`).
struct Step {
  enum Kind { kEdit, kAsk } kind;
  // Looked up when the step runs, so it has to match the text left by the earlier steps: after "<"
  // is typed before "<b>", the next marker is "<<b>".
  const char16_t* marker;
  int offset;    // from the marker: where the edit falls, or where the asked text ends
  int removed;   // edit
  const char16_t* text;  // edit: inserted; ask: suffix
};

Step E(const char16_t* marker, int offset, int removed, const char16_t* inserted) {
  return {Step::kEdit, marker, offset, removed, inserted};
}
Step Ask(const char16_t* upTo, int offset, const char16_t* suffix) { return {Step::kAsk, upTo, offset, 0, suffix}; }

// The page has text before and after the div, so edits can fall outside the piece, and li, tr and
// td elements without end tags, so the analyser has to close them itself.
const char16_t kPage[] =
    u"<html><head><style>p { color: red }</style></head><body>\n<div id=\"d\"><p class=\"a\">one <b>two</b>"
    u"</p><!-- c --><ul><li>x<li>y</ul><table><tr><td>z</table></div>\n<p>after</p></body></html>";

}  // namespace

TEST_F(BinderArrayTest, APieceFollowedThroughItsEditsIsAnalysedAsAFreshAnalysisOfItsText) {
  // The piece is the div; each question asks for it up to a place and a probe behind it.
  const struct {
    const char* name;
    // Steps run in order on one view. In the first case "<" and "i" are typed before "<b>", and
    // the next question then asks for the div up to "one <i" followed by " _ ". In the last case
    // the 84 characters removed are all of the div's content, from "<p class" to "</table>".
    std::vector<Step> steps;
  } cases[] = {
      {"typing at a moving caret",
       {Ask(u"<b>", 0, u"<_ "), E(u"<b>", 0, 0, u"<"), E(u"<<b>", 1, 0, u"i"), Ask(u"<b>", 0, u" _ "),
        E(u"<i<b>", 2, 0, u" "), E(u"<i <b>", 3, 0, u"x"), Ask(u"<b>", 0, u"=_ "), E(u"<i x<b>", 4, 0, u"=\"1\">"),
        Ask(u"</ul>", 0, u"/_  ")}},
      {"edits before the piece move it",
       {Ask(u"<li>y", 0, u"<_ "), E(u"<body>", 0, 0, u"<p>new</p>"), E(u"after", 0, 5, u""),
        E(u"<head>", 6, 0, u"<title>t</title>"), Ask(u"<li>y", 3, u"_ ")}},
      {"an edit across the piece's start is compared",
       {Ask(u"</ul>", 0, u"<_ "), E(u"\n<div", 0, 3, u"<sec"), Ask(u"</ul>", 0, u"<_ ")}},
      {"the caret going back and far ahead",
       {Ask(u"</table>", 0, u"<_ "), E(u"<td>z", 4, 1, u"zz"), Ask(u"one", 0, u" _ "), E(u"one", 3, 0, u" <em"),
        Ask(u"</div>", 0, u"/_  ")}},
      {"a comment opened and closed above the caret",
       {Ask(u"<table>", 0, u"<_ "), E(u"<b>", 0, 0, u"<!--"), Ask(u"<table>", 0, u"<_ "),
        E(u"</b>", 4, 0, u"-->"), Ask(u"<table>", 0, u"<_ "), E(u"<!--<b>", 0, 4, u""), Ask(u"</ul>", 0, u"#_ ")}},
      {"quotes and end tags typed and deleted",
       {Ask(u"<ul>", 0, u" _ "), E(u"class=\"a\"", 7, 0, u" title=\"x"), Ask(u"<ul>", 0, u"<_ "),
        E(u"title=\"x", 8, 0, u"\""), E(u"</p>", 0, 4, u""), E(u"<li>y", 0, 0, u"</ul>"), Ask(u"<table>", 0, u"=_ ")}},
      {"the whole piece deleted behind the caret",
       {Ask(u"</div>", 0, u"_ "), E(u"<p class", 0, 84, u""), Ask(u"</div>", 0, u"_ ")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the untouched page and an empty cache, so its first question is always
    // a first analysis.
    Edited view(kPage);
    CBinderArray cache;
    for (const Step& step : c.steps) {
      const int at = view.At(step.marker);
      ASSERT_GE(at, 0) << "marker missing";
      // An edit only changes the view. The cache hears of it at the next question, so several
      // edits can arrive in one run.
      if (step.kind == Step::kEdit) {
        view.Edit(at + step.offset, step.removed, step.text);
        continue;
      }
      // The case that edits across the start turns "<div" into "<seciv", so the piece has to be
      // found by "<sec" there.
      const int start = view.At(u"<div") >= 0 ? view.At(u"<div") : view.At(u"<sec");
      const int end = static_cast<int>(view.whole.find(u"</div>")) + 6;
      const std::u16string piece = view.whole.substr(start, end - start);
      // Counted from the start of the piece, not of the page. For "<b>" in the first question it
      // is 29: 12 for the div tag, 13 for the p tag and 4 for "one ".
      const int length = at + step.offset - start;
      CTagAnal* anal = cache.Follow(7, view.Take(), start, CString(piece.c_str()), length, step.text);
      ASSERT_NE(anal, nullptr);
      const std::u16string expected = piece.substr(0, length) + step.text;
      EXPECT_EQ(anal->GetText().str(), expected);
      EXPECT_EQ(Shape(anal->root), FreshShape(expected));
    }
  }
}

TEST_F(BinderArrayTest, KnownEditsAreToldToTheAnalyserAndUnknownOnesCompareTheTexts) {
  Edited view(kPage);
  CBinderArray cache;
  const int start = view.At(u"<div");
  // Here the piece runs to the end of the page and is cut anew at each call, so it shows the
  // latest edits. The start can be kept, as the edits below all fall behind it.
  auto piece = [&] { return CString(view.whole.substr(start).c_str()); };
  cache.Follow(1, view.Take(), start, piece(), piece().GetLength(), u"");
  // Told an edit, the analysis takes the piece's text only behind what it has: a head that
  // differs from the one told (it never does in the view) shows that it was not compared.
  view.Edit(view.At(u"one"), 3, u"1");
  CString other = piece();
  other.SetAt(1, u'X');
  CTagAnal* anal = cache.Follow(1, view.Take(), start, other, other.GetLength(), u"");
  // The view's text with "<div" is expected, not the "<Xiv" that was passed in.
  EXPECT_EQ(anal->GetText().str(), view.whole.substr(start));
  EXPECT_EQ(Shape(anal->root), FreshShape(view.whole.substr(start)));
  // Edits that never arrived (a run that begins past the last one received), a run older
  // than the analysis, and a piece not followed at all: the text given is analysed whole.
  view.Edit(view.At(u"two"), 0, u"<i>");
  // Edit 3 is dropped here. The cache has received edits up to 2, and the next run begins at 4, so
  // the gap can be noticed.
  view.Take();
  view.Edit(view.At(u"two"), 0, u"2");
  CString given = piece();
  anal = cache.Follow(1, view.Take(), start, given, given.GetLength(), u"");
  EXPECT_EQ(anal->GetText(), given);
  EXPECT_EQ(Shape(anal->root), FreshShape(given.str()));
  CTextEditRun old;
  // An empty run starting at 2 reaches only to number 1, while the analysis already stands at 4.
  old.firstSeq = 2;
  given = u"<div><b>stale</b></div>";
  anal = cache.Follow(1, old, start, given, given.GetLength(), u"");
  EXPECT_EQ(anal->GetText(), given);
  // Only the first 10 characters of the piece count, so the text analysed is those plus the suffix
  // "_".
  anal = cache.Follow(1, CTextEditRun(), start, piece(), 10, u"_");
  EXPECT_EQ(anal->GetText().str(), view.whole.substr(start, 10) + u"_");
  EXPECT_EQ(cache.GetSize(), 1);
}
