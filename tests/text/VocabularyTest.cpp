/*
 * Tests the tag dictionary, which gives an element's end-tag rule, display, flag and description,
 * and the attribute dictionary, which holds HTML attributes (kind 0) and CSS properties (kind 1)
 * with candidate values grouped by element. Tags() and Attrs() load the shared instances, and the
 * lookup tests read through them. Tests that need an unloaded dictionary, or that add a row, make
 * a local one. The row parsers are tried on short made-up rows. Several counts are exact, so
 * adding or removing a dictionary row means changing them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/StrArray.h"
#include "text/TagAnal.h"

namespace {

using Entries = std::vector<std::u16string>;

Entries VocabularyOf(const CStrArray& list) {
  Entries out;
  for (const CString& s : list) out.push_back(s.str());
  return out;
}

// Loading on each call lets a test run alone or in any order, as a repeated Load adds no rows. The
// object is shared by the whole process, so the tests here only read it.
CTagAnal::tagsinfo& Tags() {
  CTagAnal::GetTagsInfo().Load();
  return CTagAnal::GetTagsInfo();
}

attrsinfo& Attrs() {
  attrsinfo::GetGlobal().Load();
  return attrsinfo::GetGlobal();
}

TEST(TagDictionary, LoadsOnceWithEveryRowDescribed) {
  CTagAnal::tagsinfo local;
  EXPECT_EQ(local.GetEndTagRule(u"div"), -1);  // not loaded yet
  local.Load();
  // The second Load must not append the rows again: the count stays 109 and does not become 218.
  local.Load();
  ASSERT_EQ(local.GetSize(), 109);
  for (const CTagAnal::tag_info& row : local) {
    SCOPED_TRACE(row.name.ToUtf8());
    EXPECT_TRUE(row.rule >= 1 && row.rule <= 4);
    EXPECT_TRUE(row.display == 1 || row.display == 2);
    EXPECT_TRUE(row.flag == 1 || row.flag == 2);
    const bool leftEmpty = row.name == u"keygen" || row.name == u"track";
    EXPECT_EQ(row.desc.IsEmpty(), leftEmpty);
  }
  CStrArray names;
  EXPECT_EQ(local.ListNames(names), 109);
  // Alphabetical, with the comment row where "comment" would sort.
  EXPECT_EQ(names.Find(u"!"), names.Find(u"command") + 1);
  EXPECT_EQ(names.Find(u"datalist"), names.Find(u"!") + 1);
  EXPECT_EQ(names[0].str(), u"a");
  EXPECT_EQ(names[108].str(), u"wbr");
}

// Every row is found by its name in either case, a name held twice by its first row; no name
// is found by the empty one.
TEST(TagDictionary, EveryRowIsFoundByItsNameInEitherCase) {
  for (const CTagAnal::tag_info& row : Tags()) {
    SCOPED_TRACE(row.name.ToUtf8());
    const CTagAnal::tag_info* first = nullptr;
    for (const CTagAnal::tag_info& other : Tags())
      if (!first && other.name.CompareNoCase(row.name) == 0) first = &other;
    for (CString name : {CString(row.name).MakeLower(), CString(row.name).MakeUpper()}) {
      CString desc;
      int rule = 0, display = 0;
      ASSERT_EQ(Tags().GetInfo(name, desc, rule, display), 1);
      EXPECT_EQ(rule, first->rule);
      EXPECT_EQ(display, first->display);
      EXPECT_EQ(desc, first->desc);
    }
  }
  EXPECT_EQ(Tags().GetEndTagRule(u""), -1);
}

// Names near the rows' (one letter more or less, longer than any row, beyond ASCII) are
// found exactly when a row holds them, as a scan of the rows finds them; a row added after
// the table of names was made is found too.
TEST(TagDictionary, NamesBesideTheRowsAreFoundOnlyWhereARowHoldsThem) {
  // A plain scan gives the expected answer, since a name made longer or shorter can itself be
  // another row's name, and a fixed -1 would then be wrong.
  auto scanned = [](const CString& name) {
    for (const CTagAnal::tag_info& row : Tags())
      if (row.name.CompareNoCase(name) == 0) return row.rule;
    return -1;
  };
  std::vector<CString> names = {CString(std::u16string(65, u'a').c_str()), CString(std::u16string(1000, u'B').c_str()),
                                u"\u65E5\u672C", u"di\u0301v", u"a\u00A0"};
  std::size_t longest = 0;
  for (const CTagAnal::tag_info& row : Tags()) {
    longest = std::max<std::size_t>(longest, row.name.str().size());
    names.push_back(row.name + u"x");
    names.push_back(CString(u"x") + row.name);
    // A one-letter name such as "a" would be cut to the empty string, so it is left out.
    if (row.name.GetLength() > 1) names.push_back(row.name.Left(row.name.GetLength() - 1));
  }
  names.push_back(CString(std::u16string(longest + 1, u'p').c_str()));
  for (const CString& name : names) EXPECT_EQ(Tags().GetEndTagRule(name), scanned(name)) << name.ToUtf8();

  // The new row goes into a local dictionary because the shared one would keep it for later tests.
  // Looking it up as QVTAG shows that an added name is matched without regard to case too.
  CTagAnal::tagsinfo local;
  local.Load();
  CTagAnal::tag_info added;
  added.name = u"qvtag";
  added.rule = CTagAnal::tag_info::kNoEndTag;
  local.Add(added);
  EXPECT_EQ(local.GetEndTagRule(u"QVTAG"), CTagAnal::tag_info::kNoEndTag);
  EXPECT_EQ(local.GetEndTagRule(u"div"), CTagAnal::tag_info::kEndTagRequired);
}

TEST(TagDictionary, RulesDisplaysAndFlags) {
  struct Case { const char16_t* name; int rule; int display; int flag; const char16_t* desc; };
  const Case cases[] = {
      {u"LI", 3, 1, 1, u"リストの行要素"},
      {u"SELECT", 4, 2, 1, u"選択リスト"},
      {u"a", 1, 2, 1, u"リンク"},
      {u"dd", 3, 1, 2, u"定義リストの定義文"},
      {u"!", 2, 2, 2, u"コメント"},
      {u"Div", 1, 1, 1, u"章"},
      {u"ol", 4, 1, 1, u"番号付きリスト"},
      {u"title", 1, 1, 1, u"HTMLのタイトル"},
      {u"track", 2, 1, 2, u""},
      {u"keygen", 2, 2, 2, u""},
      {u"rt", 3, 2, 1, u"ルビのテキスト"},
      {u"hr", 2, 1, 2, u"横線（話題の区切り）"},
  };
  for (const Case& c : cases) {
    // Starts with a text no row holds. The description of track and keygen is empty, and that only
    // shows if GetInfo really overwrites the old text.
    CString desc(u"stale");
    int rule = 0, display = 0;
    ASSERT_EQ(Tags().GetInfo(c.name, desc, rule, display), 1);
    EXPECT_EQ(rule, c.rule);
    EXPECT_EQ(display, c.display);
    EXPECT_EQ(desc.str(), c.desc);
    EXPECT_EQ(Tags().GetEndTagRule(c.name), c.rule);
    EXPECT_EQ(Tags().GetFlag(c.name), c.flag);
  }
  EXPECT_EQ(Tags().GetEndTagRule(u"plaintext"), -1);
  // Only whole names match, whatever their length: a part of a name, a longer one, and a
  // custom element's name longer than any the dictionary holds.
  EXPECT_EQ(Tags().GetEndTagRule(u"BLOCKQUOTE"), Tags().GetEndTagRule(u"blockquote"));
  EXPECT_EQ(Tags().GetEndTagRule(u"blockquot"), -1);
  EXPECT_EQ(Tags().GetEndTagRule(u"divs"), -1);
  EXPECT_EQ(Tags().GetEndTagRule(u"my-very-long-custom-element-name-that-no-dictionary-of-tags-holds-at-all"), -1);
  // An unknown name returns 0 and leaves the description and the rule as they were, so a caller
  // must look at the result before using them.
  CString desc(u"kept");
  int rule = 7, display = 7;
  EXPECT_EQ(Tags().GetInfo(u"plaintext", desc, rule, display), 0);
  EXPECT_EQ(desc.str(), u"kept");
  EXPECT_EQ(rule, 7);
  EXPECT_EQ(Tags().GetFlag(u"my-element"), 3);
}

// GetFlag loads the rows on first use, unlike GetEndTagRule, which answers -1 on an unloaded
// dictionary.
TEST(TagDictionary, FlagLoadsTheDictionaryItself) {
  CTagAnal::tagsinfo local;
  EXPECT_EQ(local.GetFlag(u"dd"), 2);
  EXPECT_EQ(local.loaded, 1);
  EXPECT_EQ(local.GetSize(), 109);
}

TEST(TagDictionary, RowParserReadsWhatItCan) {
  struct Case { const char16_t* row; int result; const char16_t* name; int rule, display, flag; const char16_t* desc; };
  // A row reads name,rule,display,flag,'description', and each of the first four fields counts
  // only when a comma follows it. In "y,1,2,1" the last 1 has none, so the flag stays -1; in
  // "y,q,2" the q reads as 0 and the display stays -1. Fields read before a failure are kept
  // although the result is 0. Commas inside the quotes belong to the description.
  const Case cases[] = {
      {u"a,1,2,1,'リンク'", 1, u"a", 1, 2, 1, u"リンク"},
      {u"x, 3 ,-1,+2,'a,b'", 1, u"x", 3, -1, 2, u"a,b"},
      {u"track,2,1,2,''", 1, u"track", 2, 1, 2, u""},
      {u"y,1,2,1,'open", 0, u"y", 1, 2, 1, u""},
      {u"y,1,2,1,no quotes", 0, u"y", 1, 2, 1, u""},
      {u"y,1,2,1", 0, u"y", 1, 2, -1, u""},
      {u"y,q,2", 0, u"y", 0, -1, -1, u""},
      {u"y", 0, u"", -1, -1, -1, u""},
      {u"", 0, u"", -1, -1, -1, u""},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so a field the parser never reached shows its starting value
    // and not one from the row before.
    CTagAnal::tag_info info;
    EXPECT_EQ(info.Parse(c.row), c.result);
    EXPECT_EQ(info.name.str(), c.name);
    EXPECT_EQ(info.rule, c.rule);
    EXPECT_EQ(info.display, c.display);
    EXPECT_EQ(info.flag, c.flag);
    EXPECT_EQ(info.desc.str(), c.desc);
  }
  CTagAnal::tag_info info;
  info.Parse(u"p,3,1,1,'段落'");
  const CTagAnal::tag_info copy(info);
  EXPECT_EQ(copy.name.str(), u"p");
  EXPECT_EQ(copy.rule, 3);
  EXPECT_EQ(copy.desc.str(), u"段落");
}

TEST(AttributeDictionary, LoadsOnceWithEveryRowDescribed) {
  attrsinfo local;
  EXPECT_EQ(local.Find(u"alt", 0), nullptr);  // empty until loaded
  local.Load();
  local.Load();
  ASSERT_EQ(local.GetSize(), 348);
  int html = 0;
  for (const attr_info& row : local) {
    SCOPED_TRACE(row.name.ToUtf8());
    EXPECT_FALSE(row.name.IsEmpty());
    EXPECT_FALSE(row.desc.IsEmpty());
    EXPECT_GE(row.groups.GetSize(), 1);
    html += row.kind == 0;
    if (row.kind == 1) {
      EXPECT_EQ(row.groups.GetSize(), 1);  // CSS rows have no element column
    }
    for (const attr_info::pval& group : row.groups)
      for (const CString& value : group.values) {
        // A note, when present, is closed.
        const int mark = value.Find(u"⇒【");
        if (mark >= 0) {
          EXPECT_GT(value.Find(u'】', mark), mark) << value.ToUtf8();
        }
      }
  }
  // 104 HTML rows out of 348 leave 244 CSS rows. One property stands there twice, which gives the
  // 243 names expected below.
  EXPECT_EQ(html, 104);
  CStrArray properties;
  local.ListPropertyNames(properties);
  EXPECT_EQ(properties.GetSize(), 243);  // empty-cells is listed once
  EXPECT_EQ(properties[0].str(), u"-ms-accelerator");
  EXPECT_EQ(properties[243 - 1].str(), u"-ms-zoom");
  // Starts from the full list: names already in it are skipped, so the count does not double to
  // 486.
  CStrArray again(properties);
  local.ListPropertyNames(again);
  EXPECT_EQ(again.GetSize(), 243);
}

TEST(AttributeDictionary, FindTrimsAndKeepsKindsApart) {
  // The name width is held both as an attribute and as a property, so the kind decides which row
  // answers.
  const attr_info* html = Attrs().Find(u"  width\t", 0);
  const attr_info* css = Attrs().Find(u" WIDTH ", 1);
  ASSERT_NE(html, nullptr);
  ASSERT_NE(css, nullptr);
  EXPECT_NE(html, css);
  EXPECT_EQ(html->kind, 0);
  EXPECT_EQ(css->kind, 1);
  EXPECT_EQ(Attrs().Find(u"color", 0), nullptr);
  EXPECT_EQ(Attrs().Find(u"nosuch", 1), nullptr);
  EXPECT_EQ(Attrs().Find(nullptr, 1), nullptr);
}

TEST(AttributeDictionary, CandidateValuesForAnElement) {
  struct Case { const char16_t* name; int kind; const char16_t* element; Entries firstValues; int count; };
  // An element in none of the attribute's groups gets no values, as p for type, while a group
  // without listed values yields one empty entry, as alt for img. Element names match in either
  // case, and a CSS property answers the same for div and for no element.
  const Case cases[] = {
      {u"type", 0, u"ol", {u"1⇒【数字】", u"a⇒【アルファベット小文字】"}, 8},
      {u"type", 0, u"UL", {u"1⇒【数字】", u"a⇒【アルファベット小文字】"}, 8},
      {u"type", 0, u"input", {u"text⇒【テキスト】"}, 23},
      {u"type", 0, u"button", {u"button⇒【標準】", u"reset⇒【リセットボタン】", u"submit⇒【送信ボタン】"}, 3},
      {u"type", 0, u"style", {u"text/css⇒【カスケードスタイルシート】"}, 1},
      {u"type", 0, u"p", {}, 0},
      {u"alt", 0, u"img", {u""}, 1},
      {u"cols", 0, u"frameset", {u"", u"%⇒【framesetのみ】", u"*⇒【framesetのみ】"}, 3},
      {u"cols", 0, u"table", {u""}, 1},
      {u"shape", 0, u"area", {u"circle⇒【丸】", u"poly⇒【多角形】", u"rect⇒【四角】", u"default⇒【デフォルト】"}, 4},
      {u"shape", 0, u"div", {}, 0},  // a plain element column still limits the elements
      {u"autocomplete", 0, u"form", {u"on⇒【自動補完する】"}, 2},
      {u"autocomplete", 0, u"input", {u"on⇒【自動補完する】"}, 2},
      {u"background-color", 1, u"div", {u"$カラー参照"}, 1},
      {u"background-color", 1, u"", {u"$カラー参照"}, 1},
      {u"empty-cells", 1, u"td", {u""}, 1},  // the first of the two rows answers
      {u"transition-timing-function", 1, u"div", {u"ease⇒【cubic-bezier(0.25,0.1,0.25,1.0)】"}, 7},
      {u"coords", 0, u"area", {u"0,0,100,100⇒【rect：左,上,右,下】"}, 3},
      {u"nosuch", 0, u"div", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.name).ToUtf8() + " " + CString(c.element).ToUtf8());
    CStrArray list;
    if (c.kind == 0)
      Attrs().GetAttrValuesFor(c.name, c.element, list);
    else
      Attrs().GetPropertyValuesFor(c.name, c.element, list);
    const Entries got = VocabularyOf(list);
    // Ends the test here when the count differs. Each count in the table is at least the number of
    // its first values, so the slice below stays inside the result.
    ASSERT_EQ(static_cast<int>(got.size()), c.count);
    EXPECT_EQ(Entries(got.begin(), got.begin() + c.firstValues.size()), c.firstValues);
  }
  // Values already in the list are not added again; the others are appended.
  CStrArray list(u"rect⇒【四角】");
  Attrs().GetAttrValuesFor(u"shape", u"area", list);
  EXPECT_EQ(list.GetSize(), 4);
  CStrArray all;
  // Without an element the values of the row's groups are merged: 36 entries less 2 repeats leave
  // 34. Entries are compared together with their notes, so button stands in the list twice.
  Attrs().GetAttrValues(u"type", all);
  // submit and reset repeat in the input group with the same notes; button has its own note there
  EXPECT_EQ(all.GetSize(), 3 + 23 + 8 + 1 + 1 - 2);
}

TEST(AttributeDictionary, DescriptionsAndValueNotes) {
  CString text;
  EXPECT_EQ(Attrs().GetDescription(u"alt", text, 0), 1);
  EXPECT_EQ(text.str(), u"画像が表示されない時など、代わりに表示する文を指定。");
  EXPECT_EQ(Attrs().GetDescription(u"cols", text, 0), 1);
  EXPECT_EQ(text.str(), u"欄の数(table)、文字数(textarea)");
  EXPECT_EQ(Attrs().GetDescription(u"background-color", text, 1), 1);
  EXPECT_EQ(text.str(), u"背景色");
  EXPECT_EQ(Attrs().GetDescription(u"empty-cells", text, 1), 1);
  EXPECT_EQ(text.str(), u"表で空の要素を表示するかどうか");
  EXPECT_EQ(Attrs().GetDescription(u"background-color", text, 0), 0);
  // A failed lookup empties the text, unlike GetInfo of the tag dictionary, which leaves its
  // output alone.
  EXPECT_TRUE(text.IsEmpty());

  struct Case { const char16_t* value; const char16_t* name; const char16_t* element; int kind; int result; const char16_t* note; };
  // The two failures differ: an unknown value of a known attribute leaves the note untouched, an
  // unknown attribute empties it. An empty note with result 1 means the value is known but carries
  // none. Values are matched without their note, surrounding blanks or case, so " RECT " finds the
  // entry for rect.
  const Case cases[] = {
      {u"rect", u"shape", u"area", 0, 1, u"四角"},
      {u" RECT ", u"shape", u"area", 0, 1, u"四角"},
      {u"rect", u"shape", u"img", 0, 1, u"四角"},       // second pass: any group holding the value
      {u"", u"cols", u"frameset", 0, 1, u""},           // a value without note
      {u"%", u"cols", u"textarea", 0, 1, u"framesetのみ"},
      {u"submit", u"type", u"input", 0, 1, u"送信ボタン"},
      {u"a", u"type", u"ol", 0, 1, u"アルファベット小文字"},
      {u"ease", u"transition-timing-function", u"div", 1, 1, u"cubic-bezier(0.25,0.1,0.25,1.0)"},
      {u"oval", u"shape", u"area", 0, 0, u"untouched"},
      {u"rect", u"nosuch", u"area", 0, 0, u""},
  };
  for (const Case& c : cases) {
    CString note(u"untouched");
    EXPECT_EQ(Attrs().GetValueNote(c.value, note, c.name, c.element, c.kind), c.result)
        << CString(c.value).ToUtf8();
    EXPECT_EQ(note.str(), c.note) << CString(c.value).ToUtf8();
  }
}

TEST(AttributeRows, GroupsFromElementAndValueColumns) {
  struct Case { const char16_t* elements; const char16_t* values; std::vector<Entries> groupElements; std::vector<Entries> groupValues; };
  // The n-th braced element list goes with the n-th value list. In "{p}}{q}" the stray brace
  // closes an empty second group, which takes the 2 and leaves q with one empty value. A wide
  // comma does not split a value and is stored as a plain one, so a note can contain a comma.
  const Case cases[] = {
      {u"", u"a,b", {{u""}}, {{u"a", u"b"}}},
      {u"", u",%", {{u""}}, {{u"", u"%"}}},
      {u"", u"", {{u""}}, {{u""}}},
      {u"a,area", u"x⇒【１，２】", {{u"a", u"area"}}, {{u"x⇒【１,２】"}}},
      {u"{p}{q,r}", u"{1}{2,3}", {{u"p"}, {u"q", u"r"}}, {{u"1"}, {u"2", u"3"}}},
      {u"{p}{q}", u"{1}", {{u"p"}, {u"q"}}, {{u"1"}, {u""}}},  // fewer value lists than groups
      {u"{p}{q", u"{1}{2}", {{u"p"}}, {{u"1"}}},               // an unclosed group is dropped
      {u"{p}}{q}", u"{1}{2}", {{u"p"}, {u""}, {u"q"}}, {{u"1"}, {u"2"}, {u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.elements).ToUtf8());
    attr_info::pval_array groups;
    groups.Parse(c.elements, c.values);
    ASSERT_EQ(groups.GetSize(), static_cast<INT_PTR>(c.groupElements.size()));
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
      EXPECT_EQ(VocabularyOf(groups[i].elements), c.groupElements[i]);
      EXPECT_EQ(VocabularyOf(groups[i].values), c.groupValues[i]);
    }
  }
  // The columns are kind and name, elements, values, description. The leading digit is one more
  // than the kind: "1x-test" gives kind 0 and the name x-test, and "2color" below gives kind 1.
  const char16_t* const row[4] = {u"1x-test", u"{a}{b}", u"{v}{w}", u"説明"};
  attr_info info;
  info.SetFromRow(row);
  EXPECT_EQ(info.kind, 0);
  EXPECT_EQ(info.name.str(), u"x-test");
  EXPECT_EQ(info.FindGroupFor(u"B"), 1);
  EXPECT_EQ(info.FindGroupFor(u" b"), -1);  // the element name is not trimmed here
  const attr_info copy(info);
  EXPECT_EQ(copy.desc.str(), u"説明");
  ASSERT_EQ(copy.groups.GetSize(), 2);
  EXPECT_EQ(copy.groups[1].values[0].str(), u"w");
  info.SetKindAndName(u"2color");
  EXPECT_EQ(info.kind, 1);
  EXPECT_EQ(info.name.str(), u"color");
}

}  // namespace
