// The source display style dialog (285) and its three pages (286 category styles, 287
// per-tag overrides, 289 wrap kinds). The pages' lists of tags come from the settings when
// a page loads, so every tag the source view knows can be set.
#include <string>

#include "platform/base/Utf.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// One row of the table that drives the pages: CategoryPage turns each row into a list entry, and
// LabelOf searches the rows for the text of an option.
struct ClassLabel {
  // Becomes the tail of element ids and the value of an option, so it must stay unique in the
  // table and free of quotes.
  const char16_t* className;
  // Goes into the HTML unescaped, so a label with < or & would be read as markup.
  const char16_t* label;
};

// The colouring classes in page order, with their labels.
constexpr ClassLabel kClasses[] = {
    {u"BODY", u"画面全域"}, {u"cover", u"要素全域"}, {u"tag", u"タグ内全域"}, {u"cont", u"文章部分"},
    {u"tag_brace", u"タグ開始、終了記号"}, {u"attr_val", u"属性値"}, {u"attr_name", u"属性名"},
    {u"tag_name", u"タグ名"}, {u"comment", u"コメント"}, {u"sattr_val", u"スタイル属性値"},
    {u"sattr_name", u"スタイル属性名"}, {u"selector_text_class", u"クラスセレクタ"},
    {u"selector_text_id", u"IDセレクタ"}, {u"selector_text_tag", u"タグセレクタ"}, {u"pseudo_class", u"擬似クラス"},
    {u"sel_text_in_bracket", u"選択式"}, {u"sel_text_selector", u"関係選択子"}, {u"css_comment", u"CSSコメント"},
    {u"at_mark", u"＠マーク"}, {u"url", u"ＵＲＬ"}, {u"page_selector", u"ページセレクタ"},
    {u"css_charset", u"CSS文字セット"}, {u"media_selector", u"メディアセレクタ"}, {u"misc_brace", u"その他括弧"},
    {u"non_categorized", u"分類外"}, {u"rgb_brace", u"ＲＧＢ色指定"}, {u"rgb_sharp", u"１６進色指定"},
    {u"namespace_prefix", u"名前空間前置詞"}, {u"selector_text_pseudoelement", u"擬似要素"},
    {u"animation_name", u"アニメーション名"}, {u"animation_key", u"キーフレームのキー"},
};

// The parts a per-tag override can name: every class but BODY.
constexpr const char16_t* kParts[] = {
    u"cover", u"tag", u"cont", u"tag_brace", u"attr_val", u"attr_name", u"tag_name", u"comment",
    u"sattr_val", u"sattr_name", u"selector_text_class", u"selector_text_id", u"selector_text_tag",
    u"pseudo_class", u"sel_text_in_bracket", u"sel_text_selector", u"css_comment", u"at_mark", u"url",
    u"page_selector", u"css_charset", u"media_selector", u"namespace_prefix", u"selector_text_pseudoelement",
    u"misc_brace", u"non_categorized", u"rgb_brace", u"rgb_sharp",
};

// Compares by content, not by pointer, and the first match wins. A class missing from kClasses
// gets its own name as label, so its option never shows up blank.
std::u16string LabelOf(std::u16string_view className) {
  for (const ClassLabel& c : kClasses)
    if (className == c.className) return c.label;
  return std::u16string(className);
}

// Leaves BODY open: each page builder appends its content and must close BODY and HTML itself. The
// declared charset has to agree with the Utf16ToUtf8 call that ends each builder.
constexpr char16_t kHead[] =
    u"<!DOCTYPE html><HTML><HEAD><META charset=\"utf-8\"><STYLE>"
    u"BODY { font-size: 9pt; margin: 4px } H3 { font-size: 11pt; margin: 2px 0 6px 0 }"
    u" UL { margin: 0; padding-left: 16px } LI { margin-bottom: 6px } TEXTAREA { vertical-align: top }"
    u"</STYLE></HEAD><BODY>";

// Builds one entry for each class, with ids made from the class name: tag_name gives LI_tag_name,
// TEXTAREA_tag_name, BUTTON_RESET_tag_name and BUTTON_DEFAULT_tag_name. The text areas start
// empty.
std::string CategoryPage() {
  std::u16string html = kHead;
  html += u"<H3>ソースウィンドウのスタイルの設定</H3><UL>";
  for (const ClassLabel& c : kClasses) {
    // A string object is needed here, since a literal and a plain character pointer cannot be
    // joined with +.
    const std::u16string name = c.className;
    html += u"<LI id=\"LI_" + name + u"\">" + c.label + u"<BR><TEXTAREA id=\"TEXTAREA_" + name +
            u"\" style=\"width:252px;height:101px\"></TEXTAREA><BUTTON id=\"BUTTON_RESET_" + name +
            u"\">元に戻す</BUTTON><BUTTON id=\"BUTTON_DEFAULT_" + name + u"\">既定値</BUTTON></LI>";
  }
  return Utf16ToUtf8(html + u"</UL></BODY></HTML>");
}

// The first SELECT, for the tag, is left empty; the second is filled here from kParts. Unlike on
// the category page, the elements carry no ids, so only their kind and order tell them apart: keep
// both when editing the markup.
std::string OverridePage() {
  std::u16string html = kHead;
  html += u"<H3>ソースウィンドウのスタイルの設定</H3><UL><LI>タグ名：<SELECT></SELECT> 部分名：<SELECT>";
  for (const char16_t* part : kParts)
    html += u"<OPTION value=\"" + std::u16string(part) + u"\">" + LabelOf(part) + u"</OPTION>";
  html +=
      u"</SELECT><BR><TEXTAREA style=\"width:252px;height:60px\"></TEXTAREA>"
      u"<BUTTON>空項目を次に挿入</BUTTON><BUTTON>この項目を削除</BUTTON></LI></UL>"
      u"<BUTTON style=\"color:red\">全体を元に戻す</BUTTON></BODY></HTML>";
  return Utf16ToUtf8(html);
}

// Only the frame of the table is fixed; wrap_rows is an empty body for the rows.
std::string WrapPage() {
  std::u16string html = kHead;
  html +=
      u"<H3>要素表示の折り返しの設定</H3><BUTTON id=\"go_back\">元に戻す</BUTTON>"
      u"<TABLE border=\"1\" cellspacing=\"0\"><TBODY id=\"wrap_rows\"></TBODY></TABLE></BODY></HTML>";
  return Utf16ToUtf8(html);
}

// Places a button in the row beside the tabs, 44 units wide. Callers step x by 47 (186, 233, 280),
// which leaves gaps of 3, and the last button ends at 324, inside the dialog's 330.
DialogItemTemplate Button(UINT id, std::u16string text, short x, DWORD style = 0) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | style, 0, x, 2, 44, 13};
}

// A page: a child window the dialog places below its tabs.
DialogTemplate PageFrame() {
  DialogTemplate page;
  page.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
  // Fits under the tabs, which end at 16: 16 + 220 = 236 of the dialog's 250 units in height.
  page.cx = 320;
  page.cy = 220;
  page.faceName = u"MS Shell Dlg";
  page.pointSize = 8;
  return page;
}

}  // namespace

void RegisterSourceStyleResources() {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  dialog.cx = 330;
  dialog.cy = 250;
  dialog.caption = u"ソースコードの表示スタイルのカスタマイズ";
  dialog.faceName = u"MS Shell Dlg";
  dialog.pointSize = 8;
  dialog.items = {
      DialogItemTemplate{1126, WC_TABCONTROLW, u"", WS_VISIBLE | WS_TABSTOP, 0, 2, 2, 180, 14},
      Button(1, u"OK", 186, BS_DEFPUSHBUTTON),
      Button(2, u"キャンセル", 233),
      Button(1004, u"適用", 280),
  };
  AfxRegisterDialogResource(285, dialog);

  // Static because the resource table is handed pointers into these strings, which must outlive
  // this call. They are built on the first call and reused afterwards.
  static const std::string pages[] = {CategoryPage(), OverridePage(), WrapPage()};
  // Matched to pages by position, so the override page gets 287. A further page needs an entry in
  // both arrays and a higher loop bound.
  constexpr UINT ids[] = {286, 287, 289};
  // One child-window template for the three pages, under an id of its own (dialog 286 is the
  // class clear panel's).
  AfxRegisterDialogResource(2860, PageFrame());
  for (int i = 0; i < 3; ++i)
    AfxRegisterDataResource(RT_HTML, ids[i], reinterpret_cast<const BYTE*>(pages[i].data()), pages[i].size());
}
