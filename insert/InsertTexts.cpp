/*
 * Builds the snippets that the insert commands write, partly from constant tables and partly from
 * values the caller passes in. The tables are searched from the top by command id or by the exact
 * menu text, and a miss gives an empty string or null, which the caller has to test. Values put
 * between quotes pass through EscapeAttribute first. Nothing here keeps state between calls, and
 * the pointers handed out refer to constants that live as long as the program.
 */
#include "insert/InsertTexts.h"

#include "resources/CommandIds.h"
#include "text/HtmlStr.h"

namespace inserttext {

namespace {

// One row ties a menu command id to its finished snippet; FixedMeta compares the ids one by one,
// so the order of the rows does not matter as long as each id occurs once.
struct FixedMetaText {
  UINT command;
  const char16_t* text;
};

// The name of the keywords META is "keywords": search engines read no other spelling.
constexpr FixedMetaText kFixedMetas[] = {
    {33387, u"<meta http-equiv=\"cache-control\" content=\"no-cache\">"},
    {33388, u"<meta name=\"keywords\" content=\"game,food,business【カンマで区切ってキーワードを記述、この説明は削除してください】\">"},
    {33389, u"<meta name=\"description\" content=\"【例：私のページ（この説明は削除してください）】\">"},
    {33392, u"<meta name=\"copyright\" content=\"ここに著作権情報を入力\">"},
    {33393, u"<meta name=\"author\" content=\"ここに著者情報を入力\">"},
    {33394, u"<meta name=\"reply-to\" content=\"ここに連絡先メールアドレスを入力\">"},
    {33395, u"<meta name=\"content-language\" content=\"ここに記述言語(日本語:Japaneseなど)を入力\">"},
    {33396, u"<meta name=\"build\" content=\"創作日時を入力\">"},
};

// The key is the whole menu item text. FindSourceTemplate compares it character for character, so
// a menu text and its key have to be changed together.
struct SourceTemplate {
  const char16_t* key;
  const char16_t* text;
};

// A macro rather than a constant, because only adjacent literals are joined at compile time; that
// makes each table entry a single string without any building at run time.
#define QV_LIST_ITEMS u"<li>1番目のリスト</li><li>２番目のリスト</li><li>３番目のリスト</li>"

constexpr SourceTemplate kSourceTemplates[] = {
    {u"ひな形 - 1,2,3,...", u"<ol type='1'>" QV_LIST_ITEMS u"</ol>"},
    {u"ひな形 - a,b,c,...", u"<ol type='a'>" QV_LIST_ITEMS u"</ol>"},
    {u"ひな形 - A,B,C,...", u"<ol type='A'>" QV_LIST_ITEMS u"</ol>"},
    {u"ひな形 - i,ii,iii,...", u"<ol type='i'>" QV_LIST_ITEMS u"</ol>"},
    {u"ひな形 - I,II,III,...", u"<ol type='I'>" QV_LIST_ITEMS u"</ol>"},
    {u"ひな形 - マークなしリスト", u"<ul style='list-style-type:none'>" QV_LIST_ITEMS u"</ul>"},
    {u"ひな形 - ●", u"<ul style='list-style-type:disc'>" QV_LIST_ITEMS u"</ul>"},
    {u"ひな形 - ○", u"<ul style='list-style-type:circle'>" QV_LIST_ITEMS u"</ul>"},
    {u"ひな形 - ■", u"<ul style='list-style-type:square'>" QV_LIST_ITEMS u"</ul>"},
    {u"ひな形 - テーブルを使う方法",
     u"<table><tbody><tr><td>１番目のリスト</td><td>２番目のリスト</td><td>３番目のリスト</td></tr></tbody></table>"},
    {u"ひな形 - ホームページ基本構造",
     u"<header><h1>行きたい国内旅行紹介</h1><nav><ul><li>九州地方</li><li>中国・四国地方</li><li>近畿地方</li>"
     u"<li>関東甲信越地方</li><li>東北・北海道地方</li></ul></nav></header><main role='main'><article>"
     u"<h2>九州編</h2><section><h3>鹿児島県</h3><p>桜島、奄美大島、種子島</p></section><section><h3>長崎県</h3>"
     u"<p>五島列島、軍艦島、ハウステンボス</p></section><section><h3>大分県</h3><p>別府、湯布院、豊後高田</p>"
     u"</section></article></main><aside><h2>海外編はこちら</h2><p>世界遺産は…</p></aside><footer>"
     u"<small>Copyright 旅行先おすすめ All Rights Reserved.</small></footer>"},
    {u"ひな形 - 段組", u"<div style='width:600px; column-count:3; column-rule:1px dotted grey;'>コンテンツ</div>"},
    {u"ひな形 - コンボボックス",
     u"<select><option selected>選択肢１</option><option>選択肢２</option><option>選択肢３</option></select>"},
    {u"ひな形 - リストボックス",
     u"<select size=3><option selected>選択肢１</option><option>選択肢２</option><option>選択肢３</option></select>"},
};

#undef QV_LIST_ITEMS

#define QV_WIDE_ITEMS u"<li>１番目のリスト</li><li>２番目のリスト</li><li>３番目のリスト</li>"

// Rule text and markup of one entry are tied by the class name, such as "flex_box", which has to
// be spelled alike in both. The keys must match the menu texts exactly here too.
constexpr DesignTemplate kDesignTemplates[] = {
    {u"ひな形 - 赤丸",
     u"ul.red-circle li:before{content:' ';width:5pt;height:5pt;display:inline-block;border-radius:100%;"
     u"background:red;position:relative;left:-10px;top:-2px;}",
     u"<ul class='red-circle' style='list-style-type:none'>" QV_WIDE_ITEMS u"</ul>"},
    {u"ひな形 - リスト・テーブルを使う方法",
     u".list_table{display:table;background-color:grey;}\r\n.list_table div{display:table-cell;vertical-align:middle}",
     u"<div class='list_table'><div>１番目のリスト</div><div>２番目のリスト</div><div>３番目のリスト</div></div>"},
    {u"ひな形 - フレックスボックスを使う方法",
     u"ul.flex_box{display:flex;width:310px;align-content:center; }\r\n"
     u"ul.flex_box li{list-style-type:none;background-color:skyblue;color:white;width:100px;}",
     u"<ul class='flex_box'>" QV_WIDE_ITEMS u"</ul>"},
    {u"ひな形 - インラインブロックを使う方法",
     u"ul.inline_block_list{width:500px;border:1px solid black; padding:0; font-size:0px;}\r\n"
     u"ul.inline_block_list li{width:150px;border:1px solid black; display:inline-block;}",
     u"<ul class='inline_block_list'>" QV_WIDE_ITEMS u"</ul>"},
};

#undef QV_WIDE_ITEMS

// Drops each code unit below 0x20, which includes tab, CR and LF, and puts no blank in its place:
// "a\r\nb" becomes "ab".
CString WithoutControlChars(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] >= 0x20) out.AppendChar(text[i]);
  return out;
}

}  // namespace

CString FixedMeta(UINT command) {
  for (const FixedMetaText& meta : kFixedMetas)
    if (meta.command == command) return meta.text;
  return CString();
}

// Works in one pass, so the "&" of a reference it has just written is not escaped again. A value
// that already holds references is escaped once more and so shows as it was typed. Both quote
// kinds are covered because callers place values inside single quotes that stand within a
// double-quoted attribute.
CString EscapeAttribute(const CString& value) {
  CString out;
  for (int i = 0; i < value.GetLength(); ++i) {
    switch (const char16_t ch = value[i]) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&#39;"; break;
      default: out.AppendChar(ch);
    }
  }
  return out;
}

CString CharsetMeta(const CString& charset) {
  return CString(u"<meta http-equiv=\"content-Type\" content=\"text/html; charset='") + EscapeAttribute(charset) +
         u"'\">";
}

// Delay "5" and target "a.html" give the content value " 5; url='a.html'", with the target in
// single quotes inside the double-quoted attribute.
CString RefreshMeta(const CString& delay, const CString& target) {
  return CString(u"<meta http-equiv=\"refresh\" content=\" ") + EscapeAttribute(delay) + u"; url='" +
         EscapeAttribute(target) + u"'\">";
}

// The zone is added here, so the date has to be passed in GMT and without a zone of its own.
CString ExpiresMeta(const CString& date) {
  return CString(u"<meta http-equiv=\"expires\" content=\"") + EscapeAttribute(date) + u" GMT\">";
}

// The four results cover both flags: page and links allowed gives "all", page only "nofollow",
// links only "noindex", neither "none".
const char16_t* RobotsContent(bool thisPageAllowed, bool linkedPagesAllowed) {
  if (thisPageAllowed) return linkedPagesAllowed ? u"all" : u"nofollow";
  return linkedPagesAllowed ? u"noindex" : u"none";
}

CString RobotsMeta(bool thisPageAllowed, bool linkedPagesAllowed) {
  return CString(u"<meta name=\"robots\" content=\"") + RobotsContent(thisPageAllowed, linkedPagesAllowed) + u"\">";
}

CString StyleBlock() { return u"<style type=\"text/css\"><!-- 【ここにスタイルを記述】   --></style>"; }

const char16_t* FindSourceTemplate(const CString& itemText) {
  for (const SourceTemplate& t : kSourceTemplates)
    if (itemText.Compare(t.key) == 0) return t.text;
  return nullptr;
}

// The result points into the constant table; the caller must not free it.
const DesignTemplate* FindDesignTemplate(const CString& itemText) {
  for (const DesignTemplate& t : kDesignTemplates)
    if (itemText.Compare(t.key) == 0) return &t;
  return nullptr;
}

// Looser than the two lookups: a text that holds the marker but matches no key gives true here and
// null from both of them.
bool IsTemplateItem(const CString& itemText) { return itemText.Find(u"ひな形") >= 0; }

CString TypeAttributeOfItem(const CString& itemText) {
  CHtmlStr text(itemText);
  const CString type = text.GetTypeAttributeText();
  if (type.IsEmpty()) return CString();
  return CString(u"type=\"") + type + u"\"";
}

// The first ">" is taken as the end of the start tag. An LI start tag with the attribute text
// type="a" becomes an LI start tag carrying that attribute, and whatever follows the ">" is left
// in place. Control characters go first, so the position found still fits the text that is
// changed.
CString PlaceAttributeText(const CString& outerHtml, const CString& attributes) {
  CString markup = WithoutControlChars(outerHtml);
  const int gt = markup.Find(u'>');
  if (gt < 0) return CString();
  markup.Insert(gt, (CString(u" ") + WithoutControlChars(attributes)).GetString());
  return markup;
}

}  // namespace inserttext
