/*
 * Builds a selector in an edit field out of typed text and parts picked from four combo boxes.
 * Dropping a box down refills it: three of them gather names from the design page's elements and
 * its style sheets, the fourth copies a fixed table. The add buttons read the text of their box,
 * give it the prefix it needs or cut off its explanation, and pass it to InsertText. The edit
 * field holds the working text until OnOK copies it out.
 */
#include "windows/SelectorDlg.h"

#include "foundation/IPageViews.h"
#include "css/Cascade.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Controls.h"
#include "text/StrArray.h"

IMPLEMENT_DYNAMIC(CSelectorDlg, CDialog)

namespace {

// The message map repeats the combo ids 1012 to 1015 as plain numbers, so a changed id must be
// changed in both places.
constexpr int kSelectorText = 1016;
constexpr int kSelectorClassCombo = 1012;
constexpr int kIdCombo = 1013;
constexpr int kTagCombo = 1014;
constexpr int kModifierCombo = 1015;

// Empty text is dropped here, which lets callers pass on raw split results. The comparison is
// exact, so two names that differ in case both stay.
void AddUnique(CStrArray& list, const CString& text) {
  if (text.IsEmpty()) return;
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == text) return;
  list.AddStr(text.GetString());
}

// The page's style sheets with their imports, read afresh.
void LoadSheets(IHTMLDocument2* document, cascades& all) {
  // Adds to whatever the caller's list already holds. With no document or no sheet collection the
  // list stays as it is, and an item that is not a style sheet is passed over.
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  if (!document || FAILED(document->get_styleSheets(&sheets)) || !sheets) return;
  LONG length = 0;
  sheets->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(i);
    CComVariant item;
    sheets->item(&index, &item);
    CComQIPtr<IHTMLStyleSheet> sheet(item.vt == VT_DISPATCH ? item.pdispVal : nullptr);
    if (!sheet) continue;
    CCascade cascade;
    cascade.Load(sheet, FALSE);
    all.Add(cascade);
  }
}

// The page's elements in document order (its all collection).
template <class Visit>
void ForEachElement(IHTMLDocument2* document, Visit visit) {
  engine::Node* page = engine::Node::FromUnknown(document);
  if (page == nullptr) return;
  // Starts below the document node and steps through the whole tree under it; text and other
  // non-element nodes are passed over.
  for (engine::Node* node = page->firstChild(); node != nullptr; node = node->nextInTree(page))
    if (node->isElement()) visit(static_cast<engine::Element*>(node));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectorDlg, CDialog)
  ON_BN_CLICKED(1004, OnAddClass)
  ON_BN_CLICKED(1005, OnAddId)
  ON_BN_CLICKED(1006, OnAddTag)
  ON_BN_CLICKED(1007, OnAddModifier)
  ON_CONTROL(CBN_DROPDOWN, 1012, OnDropDownClass)
  ON_CONTROL(CBN_DROPDOWN, 1013, OnDropDownId)
  ON_CONTROL(CBN_DROPDOWN, 1014, OnDropDownTag)
  ON_CONTROL(CBN_DROPDOWN, 1015, OnDropDownModifier)
END_MESSAGE_MAP()

const char16_t* const CSelectorDlg::kModifiers[] = {
    u" > （説明: 親要素 > 自分）",
    u" + （説明: 自分の直前の要素 + 自分）",
    u" ~ （説明: 自分の前の要素 ~ 自分）",
    u"[属性名]（説明: 属性名が定義）",
    u"[属性名=\"属性値\"]（説明：一致）",
    u"[属性名~=\"属性値\"]（説明：空白区切り）",
    u"[属性名|=\"属性値\"]（説明：ハイフン区切り）",
    u"[属性名^=\"属性値\"]（説明：前方一致）",
    u"[属性名$=\"属性値\"]（説明：後方一致）",
    u"[属性名*=\"属性値\"]（説明：部分一致）",
    u":active（アクティブ）",
    u":first-child（第一子）",
    u":first-letter（１文字目）",
    u":last-child（最後の子）",
    u":first-of-type（同タグ名で最初子）",
    u":last-of-type（同タグ名で最後子）",
    u":only-child（一人っ子）",
    u":only-of-type（同タグ名の兄弟なし）",
    u":empty（子なし）",
    u":root（＜HTML＞のこと）",
    u":not(s)（sの否定）",
    u":lang(fr)（言語fr:フランス）",
    u":indeterminate（未確定）",
    u"::selection（選択部分）",
    u":first-line（１行目）",
    u":hover（マウスがかざされている）",
    u":link（未訪問）",
    u":visited（既訪問）",
    u":focus（フォーカスを持つ）",
    u":enabled（要素が許可状態）",
    u":disabled（要素が不許可状態）",
    u":checked（チェックマークあり）",
    u":indeterminate（未定状態）",
    u":before（content:以下の分を要素前に挿入）",
    u":after（content:以下の分を要素後に挿入）",
    u":nth-child(n)（第n番目の子）",
    u":nth-last-child(n)（後ろからn番目）",
    u":nth-of-type(n)（同タグ名でn番目の子）",
    u":nth-last-of-type(n)（同タグ名で後ろからn番目の子）",
    u"",
};

CString CSelectorDlg::ModifierPart(const CString& entry) {
  // U+FF08 is the full-width opening bracket, so the ASCII one in ":nth-child(n)（…）" does not cut
  // the entry and ":nth-child(n)" remains. Spaces before the mark stay too: the child combinator
  // goes in as " > ".
  const int cut = entry.Find(u'\xFF08');
  return cut >= 0 ? entry.Left(cut) : entry;
}

BOOL CSelectorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kSelectorText, m_strSelector);
  return TRUE;
}

void CSelectorDlg::OnOK() {
  // Read before the base class ends the dialog. Cancel does not come through here, so m_strResult
  // then keeps its earlier value.
  GetDlgItemText(kSelectorText, m_strResult);
  CDialog::OnOK();
}

void CSelectorDlg::InsertText(const CString& text) {
  CWnd* edit = GetDlgItem(kSelectorText);
  if (edit == nullptr) return;
  // A start of -1 drops the selection and leaves the caret in place. Without this, EM_REPLACESEL
  // would overwrite the text the user had selected; its FALSE makes the insertion one that the
  // edit field cannot undo.
  edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  edit->SendMessage(EM_SCROLLCARET);
  edit->SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.GetString()));
}

CString CSelectorDlg::ComboText(int id) const {
  CString text;
  if (CWnd* combo = GetDlgItem(id)) combo->GetWindowText(text);
  return text;
}

void CSelectorDlg::FillCombo(int id, const CStrArray& entries) {
  CWnd* combo = GetDlgItem(id);
  if (combo == nullptr) return;
  // Without the reset each drop-down would append the same names again.
  combo->SendMessage(CB_RESETCONTENT);
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].GetString()));
}

// The prefix is what tells the parts apart: "box" becomes ".box" as a class and "#box" as an id,
// while a tag name goes in bare.
void CSelectorDlg::OnAddClass() { InsertText(u"." + ComboText(kSelectorClassCombo)); }
void CSelectorDlg::OnAddId() { InsertText(u"#" + ComboText(kIdCombo)); }
void CSelectorDlg::OnAddTag() { InsertText(ComboText(kTagCombo)); }
void CSelectorDlg::OnAddModifier() { InsertText(ModifierPart(ComboText(kModifierCombo))); }

namespace {

CComPtr<IHTMLDocument2> DesignDocument(IPageViews* views) {
  CComPtr<IHTMLDocument2> document;
  if (views) views->GetDesignDocument(&document);
  return document;
}

}  // namespace

void CSelectorDlg::CollectClassNames(IHTMLDocument2* document, CStrArray& names) {
  cascades all;
  LoadSheets(document, all);
  CStrArray found;
  all.CollectClassNames(found);
  // Names from the sheets come first, then those that just the elements use, in document order.
  for (INT_PTR i = 0; i < found.GetSize(); ++i) AddUnique(names, found[i]);
  ForEachElement(document, [&](engine::Element* element) {
    CString classes(element->attribute(u"class").c_str());
    CStrArray words;
    // The attribute may separate its names by tabs and line breaks, but Split is given the space
    // alone. "a", tab, "b a" thus becomes "a b a" and adds a and b once each.
    classes.Replace(u'\t', u' ');
    classes.Replace(u'\r', u' ');
    classes.Replace(u'\n', u' ');
    words.Split(classes, u' ');
    for (INT_PTR i = 0; i < words.GetSize(); ++i) AddUnique(names, words[i]);
  });
}

void CSelectorDlg::CollectIds(IHTMLDocument2* document, CStrArray& ids) {
  // The page's ids come first, in document order; an id from the sheets follows if it is not
  // listed yet.
  ForEachElement(document, [&](engine::Element* element) {
    const CString id(element->attribute(u"id").c_str());
    if (!id.IsEmpty()) ids.AddStr(id.GetString());
  });
  cascades all;
  LoadSheets(document, all);
  CStrArray found;
  all.CollectIds(found);
  for (INT_PTR i = 0; i < found.GetSize(); ++i) AddUnique(ids, found[i]);
}

void CSelectorDlg::CollectTagNames(IHTMLDocument2* document, CStrArray& names) {
  ForEachElement(document, [&](engine::Element* element) {
    CString name(element->tagName().c_str());
    const CString scope(element->scopeName().c_str());
    // Elements outside the html scope are listed with their prefix: scope "v" and name "rect" give
    // "v:rect", while an html element keeps its plain name.
    if (!scope.IsEmpty() && scope.CompareNoCase(u"html") != 0) name = scope + u":" + name;
    AddUnique(names, name);
  });
  cascades all;
  LoadSheets(document, all);
  CStrArray found;
  all.CollectTagNames(found);
  for (INT_PTR i = 0; i < found.GetSize(); ++i) AddUnique(names, found[i]);
}

void CSelectorDlg::OnDropDownClass() {
  CWaitCursor wait;
  CStrArray names;
  // The temporary smart pointer holds the document until the collecting call has returned. Without
  // views it is null.
  CollectClassNames(DesignDocument(m_views), names);
  FillCombo(kSelectorClassCombo, names);
}

void CSelectorDlg::OnDropDownId() {
  CWaitCursor wait;
  CStrArray ids;
  CollectIds(DesignDocument(m_views), ids);
  FillCombo(kIdCombo, ids);
}

void CSelectorDlg::OnDropDownTag() {
  CWaitCursor wait;
  CStrArray names;
  CollectTagNames(DesignDocument(m_views), names);
  FillCombo(kTagCombo, names);
}

void CSelectorDlg::OnDropDownModifier() {
  CStrArray entries;
  // The table carries no count: the loop stops at the first empty string, so the closing u"" must
  // stay last and new entries go before it. Entries are listed with their explanations, which
  // OnAddModifier cuts off.
  for (const char16_t* const* entry = kModifiers; **entry != 0; ++entry) entries.AddStr(*entry);
  FillCombo(kModifierCombo, entries);
}
