// The texts the insertion commands write: META snippets with typed values kept inside their
// attribute, the robots choices, the templates of the Insert menu, the attribute text of a
// tag item and its place in a new element's start tag; the drop-down builder's lines; the
// expiry date in GMT with English names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "insert/InsMetaDlgs.h"
#include "insert/InsOption.h"
#include "insert/InsertTexts.h"
#include "platform/base/Utf.h"
#include "text/StrArray.h"

namespace {

// UTF-8 bytes let the result compare with the plain narrow literals of the cases, Japanese ones
// included, and print readably when a check fails.
std::string InsertTextsU8(const CString& text) { return Utf16ToUtf8(text.str()); }

TEST(InsertTexts, FixedMetasAreTheSnippetsOfTheirCommandsAndNothingElse) {
  // rfind with start position 0 can only match at the very beginning, so the answer 0 means
  // "starts with". The rest of the keyword list is left open by this check.
  EXPECT_EQ(InsertTextsU8(inserttext::FixedMeta(33388)).rfind("<meta name=\"keywords\" content=\"game,food,business", 0), 0u)
      << "search engines read the plural name only";
  EXPECT_EQ(InsertTextsU8(inserttext::FixedMeta(33387)), "<meta http-equiv=\"cache-control\" content=\"no-cache\">");
  EXPECT_EQ(InsertTextsU8(inserttext::FixedMeta(33393)), "<meta name=\"author\" content=\"ここに著者情報を入力\">");
  // Ids without a fixed snippet, 0 included, give an empty text rather than an error, so a caller
  // can tell them apart with IsEmpty.
  for (UINT id : {33384u, 33385u, 33386u, 33390u, 33391u, 33397u, 0u}) EXPECT_TRUE(inserttext::FixedMeta(id).IsEmpty()) << id;
}

TEST(InsertTexts, TypedValuesStayInsideTheirAttribute) {
  struct Case {
    const char16_t* delay;
    const char16_t* target;
    const char* written;
  } cases[] = {
      {u"10", u"next.html", "<meta http-equiv=\"refresh\" content=\" 10; url='next.html'\">"},
      {u"30", u"", "<meta http-equiv=\"refresh\" content=\" 30; url=''\">"},
      {u"5", u"a.html?x=1&y=2", "<meta http-equiv=\"refresh\" content=\" 5; url='a.html?x=1&amp;y=2'\">"},
      {u"1", u"x'\"><script>", "<meta http-equiv=\"refresh\" content=\" 1; url='x&#39;&quot;&gt;&lt;script&gt;'\">"},
  };
  // The target sits in single quotes inside a double-quoted attribute, so both kinds of quote have
  // to be escaped: x'"> becomes x&#39;&quot;&gt;. An & is written as &amp;, and an empty target
  // still leaves the url='' part in place.
  for (const Case& c : cases) EXPECT_EQ(InsertTextsU8(inserttext::RefreshMeta(c.delay, c.target)), c.written);
  // ExpiresMeta appends " GMT" itself. The moment passed in must therefore already be GMT and
  // carry no zone, which is the form FormatHttpDate gives.
  EXPECT_EQ(InsertTextsU8(inserttext::ExpiresMeta(u"Fri, 05 Jan 2024 10:20:30")),
            "<meta http-equiv=\"expires\" content=\"Fri, 05 Jan 2024 10:20:30 GMT\">");
  EXPECT_EQ(InsertTextsU8(inserttext::CharsetMeta(u"utf-8")), "<meta http-equiv=\"content-Type\" content=\"text/html; charset='utf-8'\">");
}

TEST(InsertTexts, RobotsContentFollowsTheTwoChoices) {
  // The first argument decides about indexing and the second about following links: true, false
  // gives nofollow. Building a u16string makes the check compare characters, where two bare
  // pointers would compare addresses.
  EXPECT_EQ(std::u16string(inserttext::RobotsContent(true, true)), u"all");
  EXPECT_EQ(std::u16string(inserttext::RobotsContent(true, false)), u"nofollow");
  EXPECT_EQ(std::u16string(inserttext::RobotsContent(false, true)), u"noindex");
  EXPECT_EQ(std::u16string(inserttext::RobotsContent(false, false)), u"none");
  EXPECT_EQ(InsertTextsU8(inserttext::RobotsMeta(false, false)), "<meta name=\"robots\" content=\"none\">");
}

TEST(InsertTexts, TheStyleBlockKeepsItsThreeBlanks) {
  EXPECT_EQ(InsertTextsU8(inserttext::StyleBlock()), "<style type=\"text/css\"><!-- 【ここにスタイルを記述】   --></style>");
}

TEST(InsertTexts, TemplatesAreFoundByTheirWholeItemText) {
  struct Case {
    const char16_t* item;
    const char* source;  // null: no source template
    bool design;
  } cases[] = {
      {u"ひな形 - 1,2,3,...", "<ol type='1'><li>1番目のリスト</li><li>２番目のリスト</li><li>３番目のリスト</li></ol>", false},
      {u"ひな形 - I,II,III,...", "<ol type='I'><li>1番目のリスト</li><li>２番目のリスト</li><li>３番目のリスト</li></ol>", false},
      {u"ひな形 - ■", "<ul style='list-style-type:square'><li>1番目のリスト</li><li>２番目のリスト</li><li>３番目のリスト</li></ul>", false},
      {u"ひな形 - リストボックス", "<select size=3><option selected>選択肢１</option><option>選択肢２</option><option>選択肢３</option></select>", false},
      {u"ひな形 - 赤丸", nullptr, true},
      {u"ひな形 - フレックスボックスを使う方法", nullptr, true},
      {u"ひな形 - リスト・テーブルを使う方法", nullptr, true},
      {u"ひな形 - 1,2,3,..", nullptr, false},    // not whole
      {u"ひな形 - 赤丸 ", nullptr, false},
      {u"ひな形 - なにか", nullptr, false},
  };
  // A near miss finds nothing: one dot too few in "1,2,3,.." or a blank after the last character
  // is enough to lose the template.
  for (const Case& c : cases) {
    const char16_t* source = inserttext::FindSourceTemplate(c.item);
    if (c.source) {
      // An assertion is needed here because the next line reads through the pointer. When it fails
      // it ends the whole test, so the later items are not tried.
      ASSERT_NE(source, nullptr) << Utf16ToUtf8(c.item);
      EXPECT_EQ(Utf16ToUtf8(source), c.source);
    } else {
      EXPECT_EQ(source, nullptr) << Utf16ToUtf8(c.item);
    }
    // Only the presence of a design template is compared, not its text. No item in the table has
    // both a source and a design template.
    EXPECT_EQ(inserttext::FindDesignTemplate(c.item) != nullptr, c.design) << Utf16ToUtf8(c.item);
    // This holds for every item of the table, also for those where both lookups gave null. A true
    // answer from IsTemplateItem therefore does not promise a template, and the results of the two
    // Find functions still need a null check.
    EXPECT_TRUE(inserttext::IsTemplateItem(c.item));
  }
  const std::string skeleton = Utf16ToUtf8(inserttext::FindSourceTemplate(u"ひな形 - ホームページ基本構造"));
  EXPECT_EQ(skeleton.rfind("<header><h1>行きたい国内旅行紹介</h1><nav><ul><li>九州地方</li>", 0), 0u);
  EXPECT_NE(skeleton.find("</aside><footer><small>Copyright 旅行先おすすめ All Rights Reserved.</small></footer>"), std::string::npos);
  // The skeleton is one single line; a line feed anywhere in the template text makes this fail.
  EXPECT_EQ(skeleton.find('\n'), std::string::npos);
  EXPECT_FALSE(inserttext::IsTemplateItem(u"h1 <h1>"));
}

TEST(InsertTexts, TagItemsGiveTheirTypeAttributeAndItsPlaceInTheStartTag) {
  struct Case {
    const char16_t* item;
    const char* attributes;
  } cases[] = {
      {u"ボタン<input type=button>", "type=\"button\""},
      {u"送信ボタン(画像)<input type=image>", "type=\"image\""},
      {u"h1 <h1>", ""},
      {u"改行<br>", ""},
      {u"type=", ""},
  };
  // The value is written back in double quotes although the item has none: type=button gives
  // type="button". An item with a tag but no type gives an empty text, and so does a bare "type="
  // outside a tag.
  for (const Case& c : cases) EXPECT_EQ(InsertTextsU8(inserttext::TypeAttributeOfItem(c.item)), c.attributes) << Utf16ToUtf8(c.item);

  struct Placing {
    const char16_t* outer;
    const char16_t* attributes;
    const char* markup;
  } placings[] = {
      {u"<p></p>", u"", "<p ></p>"},
      {u"<input>", u"type=\"button\"", "<input type=\"button\">"},
      {u"<h1>\r\n</h1>", u"a\tb", "<h1 ab></h1>"},
      {u"", u"type=\"x\"", ""},
      {u"no tag", u"", ""},
  };
  // The attribute text goes in front of the first tag's closing bracket after one blank, and that
  // blank is written even when there is nothing to add: <p> becomes <p >. Line breaks and tabs are
  // dropped from the result, so a, tab, b ends up as ab. A source without a tag gives an empty
  // text, not the source itself.
  for (const Placing& p : placings) EXPECT_EQ(InsertTextsU8(inserttext::PlaceAttributeText(p.outer, p.attributes)), p.markup);
}

TEST(InsOption, LinesBecomeGroupsAndEntries) {
  struct Case {
    const char16_t* text;
    const char* html;
  } cases[] = {
      {u"[A]\r\nx\r\n[B]\r\ny\r\n",
       "<select><optgroup label=\"A\"><option>x</option></optgroup><optgroup label=\"B\"><option>y</option></optgroup></select>"},
      {u"a\r\n[G]\r\nb", "<select><option>a</option><optgroup label=\"G\"><option>b</option></optgroup></select>"},
      {u"[]\r\n[\r\nx]\r\n", "<select><optgroup label=\"\"><option>[</option><option>x]</option></optgroup></select>"},
      {u"   \r\n  x  \r\n\r\n", "<select><option>x</option></select>"},
      {u"", "<select></select>"},
      {u"\r\n\r\n", "<select></select>"},
      {u"a<b & c\r\n[\"q\"]", "<select><option>a&lt;b &amp; c</option><optgroup label=\"&quot;q&quot;\"></optgroup></select>"},
  };
  // A line is a group heading only when it has both brackets: [] opens a group with an empty
  // label, while "[" and "x]" are plain entries. Entries before the first heading stand directly
  // in the select, and a new heading or the end of the text closes the open group. Blank lines
  // give no entry.
  for (const Case& c : cases) {
    CStrArray lines;
    CInsOption::SplitLines(c.text, lines);
    EXPECT_EQ(InsertTextsU8(CInsOption::BuildSelectHtml(lines)), c.html) << Utf16ToUtf8(c.text);
  }
  // Only the pair CR LF separates lines, so the single LF stays inside "b\nc". The break at the
  // end leaves an empty third line; BuildSelectHtml is what drops it, as the cases above that end
  // in a break show.
  CStrArray lines;
  CInsOption::SplitLines(u"a\r\nb\nc\r\n", lines);
  // Stops the test on a wrong count, before lines[1] and lines[2] are read.
  ASSERT_EQ(lines.GetSize(), 3);
  EXPECT_EQ(InsertTextsU8(lines[1]), "b\nc");
  EXPECT_EQ(InsertTextsU8(lines[2]), "");
}

TEST(InsMetaExpire, TheDateIsTheSameMomentInGmtWithEnglishNames) {
  // std::tm counts years from 1900, months from 0 and weekdays from Sunday as 0, so 124, 0, 5 and
  // weekday 5 stand for Friday, 5 January 2024.
  std::tm utc{};
  utc.tm_year = 124;
  utc.tm_mon = 0;
  utc.tm_mday = 5;
  utc.tm_wday = 5;
  utc.tm_hour = 10;
  utc.tm_min = 20;
  utc.tm_sec = 30;
  EXPECT_EQ(InsertTextsU8(CInsMeta_Expire::FormatHttpDate(utc)), "Fri, 05 Jan 2024 10:20:30");
  // GetMonthName counts months from 1, unlike tm_mon: 12 is Dec, and 13 is out of range and gives
  // an empty text.
  EXPECT_EQ(std::u16string(CInsMeta_Expire::GetMonthName(12)), u"Dec");
  EXPECT_EQ(std::u16string(CInsMeta_Expire::GetMonthName(13)), u"");

  // Local Tokyo time is nine hours ahead of GMT: the tag names the GMT moment. The day comes
  // from the date picker and the time of day from the time picker, whatever else each holds.
  const char* savedZone = getenv("TZ");
  // The value is copied because a later setenv may invalidate the pointer getenv returned. After
  // this, savedZone only tells whether TZ was set at all.
  const std::string saved = savedZone ? savedZone : "";
  // wDayOfWeek stays 0 in each moment made here, so the weekday in the expected texts has to be
  // worked out from the date.
  auto moment = [](int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME m{};
    m.wYear = static_cast<WORD>(year);
    m.wMonth = static_cast<WORD>(month);
    m.wDay = static_cast<WORD>(day);
    m.wHour = static_cast<WORD>(hour);
    m.wMinute = static_cast<WORD>(minute);
    m.wSecond = static_cast<WORD>(second);
    return m;
  };
  // In a TZ string the sign is reversed: JST-9 lies nine hours ahead of GMT. So 08:00 on 5 January
  // becomes 23:00 on the 4th, and the weekday moves back to Thursday with it. In the last zone the
  // clock jumps from 02:00 to 03:00 on 31 March 2024: 02:30 does not exist, and 03:30 is already
  // two hours ahead, which gives 01:30.
  struct Case {
    const char* zone;
    SYSTEMTIME date, time;
    const char* http;  // null: refused
  } cases[] = {
      {"JST-9", moment(2024, 1, 5, 0, 0, 0), moment(2000, 1, 1, 10, 20, 30), "Fri, 05 Jan 2024 01:20:30"},
      {"JST-9", moment(2024, 1, 5, 23, 59, 59), moment(2024, 1, 5, 8, 0, 0), "Thu, 04 Jan 2024 23:00:00"},
      {"JST-9", moment(2024, 12, 31, 0, 0, 0), moment(2024, 12, 31, 23, 59, 59), "Tue, 31 Dec 2024 14:59:59"},
      {"JST-9", moment(2024, 2, 29, 0, 0, 0), moment(2024, 1, 1, 0, 0, 0), "Wed, 28 Feb 2024 15:00:00"},
      // The hour a summer clock skips is no local time at all.
      {"CET-1CEST,M3.5.0,M10.5.0/3", moment(2024, 3, 31, 0, 0, 0), moment(2024, 1, 1, 2, 30, 0), nullptr},
      {"CET-1CEST,M3.5.0,M10.5.0/3", moment(2024, 3, 31, 0, 0, 0), moment(2024, 1, 1, 3, 30, 0), "Sun, 31 Mar 2024 01:30:00"},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    // setenv changes only the environment; tzset makes the C library take over the new zone.
    tzset();
    std::tm out{};
    const bool ok = CInsMeta_Expire::LocalMomentToUtc(c.date, c.time, out);
    EXPECT_EQ(ok, c.http != nullptr) << c.zone << " " << c.date.wMonth << "/" << c.date.wDay << " " << c.time.wHour;
    if (ok && c.http) EXPECT_EQ(InsertTextsU8(CInsMeta_Expire::FormatHttpDate(out)), c.http);
  }
  // TZ belongs to the whole process, so tests that run later would otherwise work in the last zone
  // of the table. An unset variable is removed again, since an empty TZ is not the same as none.
  // The loop uses only EXPECT checks, so a mismatch there does not skip this step.
  if (savedZone) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(InsMetaMove, TheDelayIsAWholeNumberOfSeconds) {
  struct Case {
    const char16_t* typed;
    const char* seconds;  // null: refused
  } cases[] = {
      {u"10", "10"},       {u" 30 ", "30"},   {u"0", "0"},        {u"007", "7"},
      {u"５", "5"},        {u"１２", "12"},   {u"", nullptr},     {u"   ", nullptr},
      {u"abc", nullptr},   {u"-5", nullptr},  {u"1.5", nullptr},  {u"10秒", nullptr},
      {u"1 0", nullptr},   {u"10; url=x", nullptr},
  };
  // Blanks around the number are ignored, full-width digits become ASCII ones and leading zeros
  // go: 007 gives 7. Anything else refuses the whole text instead of keeping its first digits, so
  // "10; url=x" cannot carry a second url into the refresh content.
  for (const Case& c : cases) {
    // The starting value is no number, so a call that answers true without writing the seconds is
    // noticed.
    CString seconds(u"unchanged");
    const bool ok = CInsMeta_Move::ReadDelay(c.typed, seconds);
    EXPECT_EQ(ok, c.seconds != nullptr) << Utf16ToUtf8(c.typed);
    if (ok && c.seconds) EXPECT_EQ(InsertTextsU8(seconds), c.seconds) << Utf16ToUtf8(c.typed);
  }
}

}  // namespace
