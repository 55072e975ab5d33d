/*
 * Holds the start values of the settings as compile-time arrays and hands each array out as a
 * read-only span. The arrays have static storage, so a span and the text pointers in its rows stay
 * good for the whole run. Each span takes its length from its array, so adding or removing a row
 * needs no count changed here. The names in the rows double as registry value or key names and,
 * for some tables, as the first word of a line in the settings file, so renaming one cuts it off
 * from what users have already saved.
 */
#include "foundation/SettingsTables.h"

namespace {

// Each row has a bit of its own, so the flags can be combined without overlap; the four rows that
// start at 1 add up to 0x10 + 0x20 + 0x40 + 0x40000 = 0x40070. A value name must hold no blank,
// because the settings file is read back by splitting "name value" at blanks.
constexpr SettingsFlagRow kFlags[] = {
    {1, u"DownloadImages", 0x00000010, u"DLCTL_DLIMAGES"},
    {1, u"Videos", 0x00000020, u"DLCTL_VIDEOS"},
    {1, u"BGSounds", 0x00000040, u"DLCTL_BGSOUNDS"},
    {0, u"NoScripts", 0x00000080, u"DLCTL_NO_SCRIPTS"},
    {0, u"NoJava", 0x00000100, u"DLCTL_NO_JAVA"},
    {0, u"NoRunActiveX", 0x00000200, u"DLCTL_NO_RUNACTIVEXCTLS"},
    {0, u"NoDownloadActiveX", 0x00000400, u"DLCTL_NO_DLACTIVEXCTLS"},
    {0, u"DownloadOnly", 0x00000800, u"DLCTL_DOWNLOADONLY"},
    {0, u"NoFrameDownload", 0x00001000, u"DLCTL_NO_FRAMEDOWNLOAD"},
    {0, u"Resynchronize", 0x00002000, u"DLCTL_RESYNCHRONIZE"},
    {0, u"NoCache", 0x00004000, u"DLCTL_PRAGMA_NO_CACHE"},
    {0, u"NoBehavior", 0x00008000, u"DLCTL_NO_BEHAVIORS"},
    {0, u"NoMetacharset", 0x00010000, u"DLCTL_NO_METACHARSET"},
    {0, u"UrlEncodingDisableUTF8", 0x00020000, u"DLCTL_URL_ENCODING_DISABLE_UTF8"},
    {1, u"UrlEncodingEnableUTF8", 0x00040000, u"DLCTL_URL_ENCODING_ENABLE_UTF8"},
    {0, u"NoFrames", 0x00080000, u"DLCTL_NOFRAMES"},
    {0, u"ForceOffline", 0x10000000, u"DLCTL_FORCEOFFLINE"},
    {0, u"NoClientpull", 0x20000000, u"DLCTL_NO_CLIENTPULL"},
    {0, u"Silent", 0x40000000, u"DLCTL_SILENT"},
};

// Sizes in megabytes, the interval in minutes; 0 turns the timed backup off.
constexpr SettingsNumberRow kNumbers[] = {
    {u"MaxBackupSize", 100},        {u"TimedBackupMinute", 5},        {u"TimedBackupCapacity", 10},
    {u"SafeOverwrite", 1},          {u"OverwriteBackupCapacity", 100},
};

// Name and text are saved as one registry value joined by a blank and split at blanks when loaded,
// which is why neither may contain a real one: "HTML4 Strict" would come back as the name "HTML4"
// with "Strict" as its text. Each part is also cut at 1000 characters on reading.
constexpr SettingsDoctypeRow kDoctypes[] = {
    {u"doctype1", u"HTML2", u"<!DOCTYPE%20html%20PUBLIC%20\"-//IETF//DTD%20HTML%202.0//EN\">"},
    {u"doctype2", u"HTML3", u"<!DOCTYPE%20HTML%20PUBLIC%20\"-//W3C//DTD%20HTML%203.2%20Final//EN\">"},
    {u"doctype3", u"HTML4%20Strict",
     u"<!DOCTYPE%20HTML%20PUBLIC%20\"-//W3C//DTD%20HTML%204.01//EN\"%20\"http://www.w3.org/TR/html4/strict.dtd\">"},
    {u"doctype4", u"HTML4%20Loose",
     u"<!DOCTYPE%20HTML%20PUBLIC%20\"-//W3C//DTD%20HTML%204.01%20Transitional//EN\"%20"
     u"\"http://www.w3.org/TR/html4/loose.dtd\">"},
    {u"doctype5", u"XHTML1.0%20Transitional",
     u"<!DOCTYPE%20html%20PUBLIC%20\"-//W3C//DTD%20XHTML%201.0%20Transitional//EN\"%20"
     u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"},
    {u"doctype6", u"XHTML1.0%20Strict",
     u"<!DOCTYPE%20html%20PUBLIC%20\"-//W3C//DTD%20XHTML%201.0%20Strict//EN\"%20"
     u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"},
    {u"doctype7", u"HTML5", u"<!doctype%20html>"},
    {u"doctype8", u"", u""},  {u"doctype9", u"", u""},  {u"doctype10", u"", u""}, {u"doctype11", u"", u""},
    {u"doctype12", u"", u""}, {u"doctype13", u"", u""}, {u"doctype14", u"", u""}, {u"doctype15", u"", u""},
    {u"doctype16", u"", u""}, {u"doctype17", u"", u""}, {u"doctype18", u"", u""}, {u"doctype19", u"", u""},
    {u"doctype20", u"", u""},
};

// One layout per main tool bar, in the bars' order.
constexpr SettingsLayoutRow kLayouts[] = {
    {u"toolbar1",
     u"57600,57601,57603,57607,0,32860,57635,57634,57637,33222,33221,0,32905,32904,32909,32908,32856,32990,0,"
     u"130,32935,32798,32911,32799,32913,32772,32810,32861,32879,32918,0,57643,57644,32926,32927,0,32932,32937"},
    {u"toolbar2",
     u"140,33262,33253,33254,33275,33276,33255,33256,33257,33258,33259,33260,33261,33290,33293,33291,33292,"
     u"133,135,136,33407,33408"},
    {u"toolbar3", u"132,137"},
    {u"toolbar4", u"33263,33264,33265,33266,33277,33278,33279,134,141,142,143,144,145,146,147,148,149,150,151"},
    {u"toolbar5",
     u"33342,33344,33345,33346,33347,33348,33349,33351,33352,33353,33354,33355,33356,33358,33359,33360,33361,"
     u"33362,129"},
};

// These texts may contain real blanks, since each is stored as a registry value of its own and
// never split. LoadNamedStrings compares against the literal "DefaultDoctype" to let a stored
// empty text replace the default, so that name has to stay the same in both places.
constexpr SettingsNamedRow kNamed[] = {
    {u"DefaultBrowserMode", u"edge"},
    {u"DefaultDoctype", u"<!doctype html>"},
    {u"ViewAlignment", u"vertical"},
};

// The CSS texts are kept exactly, leading blanks and letter case included: they are what a
// user sees and edits in the display style pages.
constexpr SettingsClassRow kClasses[] = {
    {u"画面全域(BODY)", u"BODY", u"font-family:'メイリオ' ; font-size:11pt ; line-height:12pt;"},
    {u"要素全域", u".cover", u" "},
    {u"タグ内全域", u".tag", u" color:black"},
    {u"文章部分", u".cont", u" color:blue; margin-left: 10px; font-weight: 100"},
    {u"タグ開始、終了記号", u".tag_brace", u" FONT-WEIGHT: 900; color:#666666"},
    {u"属性値", u".attr_val", u" color:#5e5e00"},
    {u"属性名", u".attr_name", u" FONT-WEIGHT: 900; color:#6b7474 ; font-family:'Arial'"},
    {u"タグ名", u".tag_name", u" color:red; FONT-WEIGHT: 900"},
    {u"コメント", u".comment", u" color:green"},
    {u"スタイル属性値", u".sattr_val", u" color:gray"},
    {u"スタイル属性名", u".sattr_name", u" color:darkviolet"},
    {u"クラスセレクタ", u".selector_text_class", u" color:darkblue"},
    {u"ＩＤセレクタ", u".selector_text_id", u" color:cadetblue"},
    {u"タグセレクタ", u".selector_text_tag", u" color:crimson"},
    {u"擬似クラス", u".pseudo_class", u" color:olivedrab"},
    {u"選択式", u".sel_text_in_bracket", u" color:gray"},
    {u"関係選択子", u".sel_text_selector", u" color:violet"},
    {u"ＣＳＳコメント", u".css_comment", u" color:greenyellow"},
    {u"＠マーク", u".at_mark", u" color:dodgerblue"},
    {u"ＵＲＬ", u".url", u" color:maroon"},
    {u"ページセレクタ", u".page_selector", u" color:orange"},
    {u"ＣＳＳ文字セット", u".css_charset", u" color:seagreen"},
    {u"メディアセレクタ", u".media_selector", u" color:olive"},
    {u"その他括弧", u".misc_brace", u" color:darkmagenta"},
    {u"分類外", u".non_categorized", u" color:darkgray"},
    {u"ＲＧＢ色指定", u".rgb_brace", u" color:mediumslateblue"},
    {u"１６進色指定", u".rgb_sharp", u" color:darkcyan"},
    {u"名前空間前置詞", u".namespace_prefix", u"color:crimson"},
    {u"擬似要素", u".selector_text_pseudoelement", u"color:crimson"},
    {u"アニメーション名", u".animation_name", u"color:olive"},
    {u"キーフレームのキー", u".animation_key", u"color:orange"},
};

// How the source view lays a tag out: 1 as a block on lines of its own, 2 inline on the
// current line, 3 inline but starting a new line. "!" stands for comments and declarations.
constexpr SettingsTagRow kTags[] = {
    {u"A", 2}, {u"ABBR", 1}, {u"ACRONYM", 2}, {u"ADDRESS", 2}, {u"APPLET", 2}, {u"AREA", 1},
    {u"ARTICLE", 1}, {u"ASIDE", 1}, {u"AUDIO", 1}, {u"B", 2}, {u"BASE", 2}, {u"BASEFONT", 2},
    {u"BDI", 2}, {u"BDO", 2}, {u"BGSOUND", 2}, {u"BIG", 2}, {u"BLOCKQUOTE", 1}, {u"BODY", 1},
    {u"BR", 2}, {u"BUTTON", 2}, {u"CANVAS", 1}, {u"CAPTION", 2}, {u"CENTER", 1}, {u"CITE", 2},
    {u"CODE", 2}, {u"COL", 1}, {u"COLGROUP", 1}, {u"COMMAND", 2}, {u"COMMENT", 1}, {u"!", 1},
    {u"DATALIST", 1}, {u"DD", 3}, {u"DEL", 2}, {u"DETAILS", 1}, {u"DFN", 1}, {u"DIR", 1},
    {u"DIV", 1}, {u"DL", 1}, {u"DT", 3}, {u"EM", 2}, {u"EMBED", 1}, {u"FIELDSET", 1},
    {u"FIGCAPTION", 1}, {u"FIGURE", 1}, {u"FONT", 2}, {u"FOOTER", 1}, {u"FORM", 1}, {u"FRAME", 1},
    {u"FRAMESET", 2}, {u"H1", 1}, {u"H2", 1}, {u"H3", 1}, {u"H4", 1}, {u"H5", 1}, {u"H6", 1},
    {u"HGROUP", 1}, {u"HEAD", 1}, {u"HEADER", 1}, {u"HR", 1}, {u"HTML", 1}, {u"I", 2},
    {u"IFRAME", 1}, {u"IMG", 2}, {u"INPUT", 2}, {u"INS", 2}, {u"KEYGEN", 2}, {u"KBD", 2},
    {u"LABEL", 2}, {u"LEGEND", 1}, {u"LI", 3}, {u"LINK", 1}, {u"LISTING", 1}, {u"MAP", 1},
    {u"MARK", 2}, {u"MARQUEE", 1}, {u"MENU", 1}, {u"META", 1}, {u"METER", 2}, {u"NAV", 1},
    {u"NOBR", 3}, {u"NOFRAMES", 1}, {u"NOSCRIPT", 1}, {u"OBJECT", 1}, {u"OL", 1}, {u"OPTION", 3},
    {u"OPTGROUP", 1}, {u"P", 1}, {u"PARAM", 1}, {u"PLAINTEXT", 1}, {u"PRE", 1}, {u"PROGRESS", 1},
    {u"Q", 2}, {u"RP", 2}, {u"RT", 2}, {u"RUBY", 2}, {u"S", 2}, {u"SAMP", 2}, {u"SCRIPT", 1},
    {u"SECTION", 1}, {u"SELECT", 1}, {u"SMALL", 2}, {u"SOURCE", 1}, {u"SPAN", 2}, {u"STRIKE", 2},
    {u"STRONG", 2}, {u"STYLE", 1}, {u"SUB", 2}, {u"SUMMARY", 1}, {u"SUP", 2}, {u"TABLE", 1},
    {u"TBODY", 1}, {u"TD", 3}, {u"TEXTAREA", 2}, {u"TFOOT", 1}, {u"TH", 3}, {u"THEAD", 1},
    {u"TIME", 2}, {u"TITLE", 3}, {u"TR", 1}, {u"TRACK", 1}, {u"TT", 2}, {u"U", 2}, {u"UL", 1},
    {u"VAR", 2}, {u"VIDEO", 1}, {u"WBR", 2}, {u"XML", 1}, {u"XMP", 1},
};

}  // namespace

// A default of 1 holds only while loading is skipped or the stored text is not a plain 0 or 1:
// ReadFlag turns a missing value into 0. A flag added here with 1 therefore starts as 0 for a user
// whose registry is already filled.
std::span<const SettingsFlagRow> DownloadControlTable() { return kFlags; }
// On loading, a missing number becomes 0, while a negative or unreadable one keeps the default:
// for TimedBackupMinute, "-3" leaves 5 but no value at all gives 0.
std::span<const SettingsNumberRow> NumberTable() { return kNumbers; }
// The row count is also a limit: SaveDoctypes deletes registry values named "doctype" plus a
// number above it. With 20 rows "doctype21" is removed, and cutting the table to 15 would delete
// users' entries 16 to 20 at the next save.
std::span<const SettingsDoctypeRow> DoctypeTable() { return kDoctypes; }
// A stored layout replaces the default list as a whole, as the ids are cleared before the stored
// ones are parsed. In the settings file the list is a single token, so it must have no blanks.
std::span<const SettingsLayoutRow> ToolbarLayoutTable() { return kLayouts; }
// ExportIni does not write these texts, so they persist through the registry alone.
std::span<const SettingsNamedRow> NamedStringTable() { return kNamed; }
// The class name, dot included, is the value name under "TextColor". An empty stored text keeps
// the default, whereas a single blank counts as a text and replaces it.
std::span<const SettingsClassRow> ColorClassTable() { return kClasses; }
// The tag becomes part of a registry path, as in "TagSettings\A", so it must be unique and free of
// backslashes. Loading accepts kinds 1 to 3; a stored 4 leaves the kind given here.
std::span<const SettingsTagRow> TagBreakTable() { return kTags; }
