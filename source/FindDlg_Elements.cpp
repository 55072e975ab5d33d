// The element search of the find dialog: nine condition lists filled from the live design
// page, each offering only what would still leave some element meeting the other
// conditions, and the list of the elements that meet them all.
#include "foundation/IPageViews.h"
#include "foundation/IViewSync.h"
#include "css/Cascade.h"
#include "design/DesignView.h"
#include "element/EngineCom.h"
#include "element/Styles.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "source/FindDlg.h"
#include "text/HtmlStr.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

using engine_com::VariantToText;

namespace {

// The conditions in the order they are tested.
constexpr UINT kConditionIds[] = {1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};

// The specified attributes of an element as (name, value) pairs; a null value has no text.
template <class F>
void ForEachSpecifiedAttribute(IHTMLElement* element, F&& visit) {
  // Each step down to the attribute collection may fail to give an interface; the element then
  // simply has no attributes to visit.
  CComQIPtr<IHTMLDOMNode> node(element);
  if (!node) return;
  CComPtr<IDispatch> dispatch;
  node->get_attributes(&dispatch);
  CComQIPtr<IHTMLAttributeCollection> attributes(dispatch.p);
  if (!attributes) return;
  LONG length = 0;
  attributes->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(i, VT_I4);
    CComPtr<IDispatch> item;
    attributes->item(&index, &item);
    CComQIPtr<IHTMLDOMAttribute> attribute(item.p);
    if (!attribute) continue;
    // The engine's collection can also list attributes that the element does not have set. Without
    // this test they would appear in the lists as if the page used them.
    VARIANT_BOOL specified = VARIANT_FALSE;
    attribute->get_specified(&specified);
    if (specified != VARIANT_TRUE) continue;
    CComBSTR name;
    attribute->get_nodeName(&name);
    CComVariant value;
    attribute->get_nodeValue(&value);
    visit(CString(name), value);
  }
}

// The current style value of a property as text ("" when nothing applies).
CString CurrentStyleValue(IHTMLElement* element, LPCWSTR property) {
  CComQIPtr<IHTMLElement2> element2(element);
  if (!element2) return CString();
  CComPtr<IHTMLCurrentStyle> current;
  element2->get_currentStyle(&current);
  if (!current) return CString();
  CComVariant value;
  current->getAttribute(CComBSTR(property), 1, &value);
  return VariantToText(value);
}

CCascade::css InlineStyleOf(IHTMLElement* element) {
  CCascade::css declarations;
  declarations.ReadInlineStyle(element);
  return declarations;
}

CCascade::css RuntimeStyleOf(IHTMLElement* element) {
  CCascade::css declarations;
  declarations.ReadRuntimeStyle(element);
  return declarations;
}

}  // namespace

// Takes a snapshot in which each pointer holds a reference, so the elements outlive the loops that
// use them. The vector is emptied first, so without a document or collection the callers see no
// elements and show an empty list.
void CFindDlg::CollectElements(std::vector<CComPtr<IHTMLElement>>& elements) const {
  elements.clear();
  IPageViews* frame = m_roles.views;
  CComPtr<IHTMLDocument2> document;
  if (!frame || frame->GetDesignDocument(&document) != 0 || !document) return;
  CComPtr<IHTMLElementCollection> all;
  document->get_all(&all);
  if (!all) return;
  LONG length = 0;
  all->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item;
    all->item(CComVariant(i, VT_I4), CComVariant(), &item);
    // An element that does not answer IHTMLElement is passed over.
    CComQIPtr<IHTMLElement> element(item.p);
    if (element) elements.push_back(element);
  }
}

void CFindDlg::CollectStyleRows(IHTMLElement* element, style_array& rows) {
  rows.RemoveAll();
  // A row is added even when its value is empty, so every element yields the same names in the
  // same order; FillCurrentStyleNames relies on that. The current style is fetched again for each
  // property, which makes this costly per element.
  for (const std::u16string& name : engine::StylePropertyScriptingNames()) {
    Styles row;
    row.name = CString(name.c_str());
    row.currentValue = CurrentStyleValue(element, row.name);
    rows.Add(row);
  }
}

CString CFindDlg::GetConditionValue(UINT id) const {
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  // The last blank is the one CountEntries puts before the count: "1px solid red (3)" becomes "1px
  // solid red". Cutting at the first blank would leave only "1px". Text without a blank, such as a
  // current style name, passes unchanged.
  const int blank = text.ReverseFind(u' ');
  return blank < 0 ? text : text.Left(blank);
}

// Gathers the nine texts in the order of kConditionIds, then refuses at the first one that fails.
// A list being filled passes its own id with each candidate, so its present choice does not narrow
// it: with DIV chosen as tag, filling the attribute names tests v[0] as "DIV" and v[1] as the
// candidate. An empty text, from a control or as candidate, counts as no condition.
int CFindDlg::MatchesConditions(IHTMLElement* element, UINT id, LPCWSTR value) const {
  if (!element) return 0;
  CString v[9];
  for (int i = 0; i < 9; ++i)
    v[i] = kConditionIds[i] == id ? CString(value ? value : u"") : GetConditionValue(kConditionIds[i]);
  const CElementPtr e(element);
  // The comparison is exact, which works because the tag list is filled from the same GetTagName.
  if (!v[0].IsEmpty() && e.GetTagName().Compare(v[0]) != 0) return 0;
  if (!v[1].IsEmpty() && !e.GetSpecifiedAttribute(v[1])) return 0;
  // With a name chosen, that very attribute must have the value; without one, any attribute of the
  // element may have it.
  if (!v[2].IsEmpty()) {
    if (!v[1].IsEmpty()) {
      CString attribute;
      if (!e.GetSpecifiedAttribute(v[1], &attribute) || attribute.Compare(v[2]) != 0) return 0;
    } else if (!e.HasAttributeValue(v[2])) {
      return 0;
    }
  }
  // The declarations are read only when one of their two conditions is set, as this function runs
  // for every candidate of every element.
  if (!v[3].IsEmpty() || !v[4].IsEmpty()) {
    const CCascade::css declarations = InlineStyleOf(element);
    if (!v[3].IsEmpty() && declarations.FindDomName(v[3]) < 0) return 0;
    if (!v[4].IsEmpty() && declarations.FindValue(v[4]) < 0) return 0;
  }
  // A property chosen without a value asks only that the element has some current value for it.
  if (!v[5].IsEmpty() && CurrentStyleValue(element, v[5]).IsEmpty()) return 0;
  if (!v[6].IsEmpty()) {
    if (!v[5].IsEmpty()) {
      if (CurrentStyleValue(element, v[5]).Compare(v[6]) != 0) return 0;
    } else {
      style_array rows;
      CollectStyleRows(element, rows);
      if (CElementPtr::FindNamedEntry(rows, v[6]) < 0) return 0;
    }
  }
  if (!v[7].IsEmpty() || !v[8].IsEmpty()) {
    const CCascade::css declarations = RuntimeStyleOf(element);
    if (!v[7].IsEmpty() && declarations.FindDomName(v[7]) < 0) return 0;
    if (!v[8].IsEmpty() && declarations.FindValue(v[8]) < 0) return 0;
  }
  return 1;
}

// The callers finish gathering before they call this, so the old entries remain until the new ones
// are ready. No entries leave the list empty.
void CFindDlg::FillList(UINT id, const CStrArray& entries) {
  CWnd* list = GetDlgItem(static_cast<int>(id));
  if (!list) return;
  list->SendMessage(CB_RESETCONTENT);
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(entries[i])));
}

namespace {

// Sorted, merged and counted: "value (n)".
void CountEntries(CStrArray& entries) {
  // DIV, P, DIV becomes "DIV (2)" and "P (1)". GetConditionValue cuts the suffix off again at its
  // blank, so the two must change together.
  CIntArray counts;
  entries.SortAndCount(counts);
  entries.AppendCounts(counts);
}

}  // namespace

// Each element offers its one tag, so the count is the number of elements that would be listed if
// that tag were chosen. With an attribute name set, only tags of elements having that attribute
// appear.
void CFindDlg::OnDropDownTag() {
  if (m_busy) return;
  CWaitCursor wait;
  std::vector<CComPtr<IHTMLElement>> elements;
  CollectElements(elements);
  CStrArray entries;
  for (const auto& element : elements) {
    const CString tag = CElementPtr(element.p).GetTagName();
    if (MatchesConditions(element, kTag, tag)) entries.AddStr(tag);
  }
  CountEntries(entries);
  FillList(kTag, entries);
}

void CFindDlg::OnDropDownAttrName() {
  if (m_busy) return;
  CWaitCursor wait;
  std::vector<CComPtr<IHTMLElement>> elements;
  CollectElements(elements);
  CStrArray entries;
  // An element offers one candidate for each specified attribute, so it can add to several
  // entries.
  for (const auto& element : elements)
    ForEachSpecifiedAttribute(element, [&](const CString& name, const VARIANT&) {
      if (MatchesConditions(element, kAttrName, name)) entries.AddStr(name);
    });
  CountEntries(entries);
  FillList(kAttrName, entries);
}

void CFindDlg::OnDropDownAttrValue() {
  if (m_busy) return;
  CWaitCursor wait;
  std::vector<CComPtr<IHTMLElement>> elements;
  CollectElements(elements);
  CStrArray entries;
  for (const auto& element : elements)
    ForEachSpecifiedAttribute(element, [&](const CString&, const VARIANT& value) {
      // These values have no text. As an empty candidate they would count as no condition in
      // MatchesConditions, and pass for any element meeting the others.
      if (value.vt == VT_NULL || value.vt == VT_EMPTY) return;
      const CString text = VariantToText(value);
      if (MatchesConditions(element, kAttrValue, text)) entries.AddStr(text);
    });
  CountEntries(entries);
  FillList(kAttrValue, entries);
}

// The two current style lists come from computed values, which every element has, and not from
// declarations, so they have fillers of their own.
void CFindDlg::OnDropDownStyle(UINT id) {
  if (id == kCurrentName)
    FillCurrentStyleNames();
  else if (id == kCurrentValue)
    FillCurrentStyleValues();
  else
    FillStyleList(id);
}

void CFindDlg::FillStyleList(UINT id) {
  if (m_busy) return;
  // The id alone decides both the source of the declarations and whether names or values are
  // offered; any id other than these counts as inline or as a value.
  const BOOL runtime = id == kRuntimeName || id == kRuntimeValue;
  const BOOL names = id == kInlineName || id == kRuntimeName;
  std::vector<CComPtr<IHTMLElement>> elements;
  CollectElements(elements);
  CStrArray entries;
  for (const auto& element : elements) {
    const CCascade::css declarations = runtime ? RuntimeStyleOf(element) : InlineStyleOf(element);
    for (INT_PTR i = 0; i < declarations.GetSize(); ++i) {
      CString candidate;
      if (names)
        CCascade::css::CssNameToDomName(declarations[i].name, candidate);
      else
        candidate = declarations[i].value;
      if (MatchesConditions(element, id, candidate)) entries.AddStr(candidate);
    }
  }
  CountEntries(entries);
  FillList(id, entries);
}

// The body alone is enough, because CollectStyleRows gives the same names for any element. The
// other conditions are not consulted and no counts are added, so the names are only sorted.
void CFindDlg::FillCurrentStyleNames() {
  if (m_busy) return;
  IPageViews* frame = m_roles.views;
  CComPtr<IHTMLDocument2> document;
  CStrArray entries;
  if (frame && frame->GetDesignDocument(&document) == 0 && document) {
    CComPtr<IHTMLElement> body;
    document->get_body(&body);
    if (body) {
      style_array rows;
      CollectStyleRows(body, rows);
      for (INT_PTR i = 0; i < rows.GetSize(); ++i) entries.AddStr(rows[i].name);
    }
  }
  entries.Sort();
  FillList(kCurrentName, entries);
}

void CFindDlg::FillCurrentStyleValues() {
  if (m_busy) return;
  // The values of all properties together would be a meaningless mix, so a name must be chosen
  // first. Without one the list is left as it was.
  const CString property = GetConditionValue(kCurrentName);
  if (property.IsEmpty()) {
    MessageBox(u"まず、スタイル名を選択してください", u"検索", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::vector<CComPtr<IHTMLElement>> elements;
  CollectElements(elements);
  CStrArray entries;
  for (const auto& element : elements) {
    const CString value = CurrentStyleValue(element, property);
    if (!value.IsEmpty()) entries.AddStr(value);
  }
  CountEntries(entries);
  FillList(kCurrentValue, entries);
}

// Id 0 is no condition's id, so all nine texts come from the controls; with none set, every
// element is listed. The records are gathered in full before m_results is replaced, and m_results
// is renewed even when the list control is missing.
void CFindDlg::OnUpdateList() {
  if (m_busy) return;
  std::vector<CComPtr<IHTMLElement>> elements;
  CollectElements(elements);
  CArray<CSearchRes> found;
  for (const auto& element : elements) {
    if (!MatchesConditions(element, 0, nullptr)) continue;
    CSearchRes record;
    record.Fill(element);
    found.Add(record);
  }
  m_results.RemoveAll();
  for (INT_PTR i = 0; i < found.GetSize(); ++i) m_results.Add(found[i]);
  CWnd* list = GetDlgItem(kResults);
  if (!list) return;
  list->SendMessage(LVM_DELETEALLITEMS);
  for (INT_PTR i = 0; i < m_results.GetSize(); ++i) {
    // The item carries only a pointer to this text, so the string has to live until the insert
    // message returns.
    const CString index = FormatString(u"%d", m_results[i].sourceIndex);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(index));
    // The item remembers its index in m_results, which OnClickResult uses to get back to the
    // record without relying on the row number.
    item.lParam = static_cast<LPARAM>(i);
    // The list reports where it put the item, and the second column must be written to that row.
    const int row = static_cast<int>(list->SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    CHtmlStr shown(m_results[i].outerHtml);
    shown.StripControlChars();
    const CString html = shown.GetText();
    LVITEMW sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(html));
    // This message takes the row from its first parameter and reads only the subitem and the text,
    // so no mask is needed.
    list->SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
  }
}

void CFindDlg::OnClickResult(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_busy || !header) return;
  // A click beside the items reports row -1, which the range test below turns away.
  const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
  CWnd* list = GetDlgItem(kResults);
  if (!list || row < 0 || row >= static_cast<int>(list->SendMessage(LVM_GETITEMCOUNT))) return;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  list->SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  const INT_PTR index = static_cast<INT_PTR>(item.lParam);
  // The stored index is checked against the present results before it is used.
  if (index < 0 || index >= m_results.GetSize()) return;
  IPageViews* frame = m_roles.views;
  IHTMLElement* element = m_results[index].element;
  if (!frame || !element) return;
  // The element goes to the design view's selection and its range to the source view.
  if (CDesignView* view = frame->GetDesignView()) view->SelectElement(element);
  if (IViewSync* sync = m_roles.sync) sync->SelectElementInSource(element);
}
