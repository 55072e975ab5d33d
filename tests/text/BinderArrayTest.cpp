#include "text/BinderArray.h"

#include <gtest/gtest.h>

#include <string>

#include "text/StrArray.h"

namespace {

std::u16string Tip(int code, CString text, LPCWSTR name = u"", LPCWSTR element = u"") {
  CString tip = u"old";
  CBinderArray::BuildContextTipText(code, text, tip, name, u"", element);
  return tip.str();
}

class BinderArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { CTagAnal::GetTagsInfo().Load(); }
};

TEST_F(BinderArrayTest, ANewKeyAddsOneAnalysedBinder) {
  CBinderArray cache;
  EXPECT_EQ(cache.FindKey(3), -1);
  const CString page(u"<html><body><p class=\"a\">text</p></body></html>");
  CString text, name, value, tagName;
  CTagAnal::CFinder* node = nullptr;
  const int at = page.Find(u"class") + 1;
  const int code = cache.GetContextAt(3, page.GetString(), &at, text, &node, name, value, tagName);
  EXPECT_EQ(cache.GetSize(), 1);
  EXPECT_EQ(cache.FindKey(3), 0);
  EXPECT_NE(code, 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(tagName, CString(u"p"));
}

TEST_F(BinderArrayTest, TheSameTextIsNotAnalysedAgain) {
  CBinderArray cache;
  const CString page(u"<div><span>x</span></div>");
  CString text, name, value, tagName;
  const int at = 7;
  cache.GetContextAt(1, page.GetString(), &at, text, nullptr, name, value, tagName);
  const CTagAnal* analyser = cache[0]->analyser;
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
  CTagAnal::CFinder* node = reinterpret_cast<CTagAnal::CFinder*>(&cache);
  const int at = 1;
  EXPECT_EQ(cache.GetContextAt(5, u"plain text", &at, text, &node, name, value, tagName), 0);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(tagName, CString());
  EXPECT_EQ(cache.GetContextAt(5, u"plain text", nullptr, text, &node, name, value, tagName), 0);
}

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
  EXPECT_EQ(Tip(118, u"~"), u"~");
  EXPECT_EQ(Tip(119, u"x"), u"スタイル・コメント");
  EXPECT_EQ(Tip(124, u"x"), u"@charset 文字セット指定");
  EXPECT_EQ(Tip(128, u"x"), u"色指定子");
  EXPECT_EQ(Tip(129, u"x"), u"ユニコード文字指定(１０進)");
  EXPECT_EQ(Tip(136, u"x"), u"キーフレームのキー");
  for (int code : {0, 100, 105, 110, 123, 126, 127, 132, 137, -1})
    EXPECT_EQ(Tip(code, u"x"), u"") << code;
}

TEST_F(BinderArrayTest, AttributeTips) {
  CBinderArray cache;  // loads the attribute dictionary
  CString description;
  ASSERT_TRUE(CBinderArray::GetAttrDescription(u"accept-charset", description, 0));
  EXPECT_EQ(Tip(102, u"accept-charset"), u"accept-charset（属性名） : " + description.str());
  EXPECT_EQ(Tip(102, u"no-such-attribute"), u"no-such-attribute（属性名） : ");

  CString note;
  ASSERT_TRUE(CBinderArray::GetAttrValueNote(u"Shift_JIS", note, u"accept-charset", u"form", 0));
  ASSERT_FALSE(note.IsEmpty());
  // The value comes with its quotes from the page; its note is found all the same.
  EXPECT_EQ(Tip(103, u"\"Shift_JIS\"", u"accept-charset", u"form"),
            u"\"Shift_JIS\"（属性値） : " + note.str());
  EXPECT_EQ(Tip(103, u"'Shift_JIS'", u"accept-charset", u"form"),
            u"'Shift_JIS'（属性値） : " + note.str());
  EXPECT_EQ(Tip(103, u"Shift_JIS", u"accept-charset", u"form"),
            u"Shift_JIS（属性値） : " + note.str());
  EXPECT_EQ(Tip(103, u"\"", u"accept-charset", u"form"), u"\"（属性値） : ");

  CStrArray properties;
  CBinderArray::ListCssPropertyNames(properties);
  EXPECT_GT(properties.GetSize(), 100);
  EXPECT_EQ(CBinderArray::AnswerZero(1, 2, 3), 0);
}

TEST_F(BinderArrayTest, Labels) {
  EXPECT_EQ(CBinderArray::GetEndTagRuleLabel(4), CString(u"[閉タグ必須]"));
  EXPECT_EQ(CBinderArray::GetEndTagRuleLabel(2), CString(u"[閉タグなし]"));
  EXPECT_EQ(CBinderArray::GetEndTagRuleLabel(0), CString());
  EXPECT_EQ(CBinderArray::GetDisplayLabel(2), CString(u"[インライン]"));
  EXPECT_EQ(CBinderArray::GetDisplayLabel(3), CString());
}

}  // namespace
