/*
 * Shows the selected element as a report list of attributes, computed values, positions and inline
 * style properties, and lets the user edit attributes and styles from it. Refresh empties the
 * list, fills it group by group and sorts it. The prefix in the first column, "(C)", "(P)" or
 * "(S)", is the only record of a row's kind, and a row without one is an attribute. No element is
 * stored: each edit asks the CAnal frame for the selected one. Activating a row runs EditRow, and
 * its answer 0 leads to RefreshAfterEdit, which commits the change and fills the list again. The
 * sort order lives in g_listSort, outside the object.
 */
#include "windows/ElemList.h"

#include <cwchar>

#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "css/Cascade.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/MessageBox.h"
#include "source/ETreeImpl.h"
#include "text/HtmlStr.h"
#include "windows/Anal.h"
#include "windows/IStyleEditors.h"

IMPLEMENT_DYNCREATE(CElemList, CListView)

BEGIN_MESSAGE_MAP(CElemList, CListView)
  ON_NOTIFY_REFLECT(LVN_ITEMACTIVATE, OnItemActivate)
END_MESSAGE_MAP()

namespace {

// The order is fixed by index elsewhere: AddStyleRow writes columns 1 to 4, and EditRow reads an
// attribute's value from column 1 and a style's from column 2.
constexpr const char16_t* kColumns[] = {u"属性名", u"属性値", u"Inline", u"Current", u"Runtime"};

// Height comes before width, in the parameters as in the text: 8, 16, 20, 300 gives "L:    8, T:
// 16, H:   20, W:  300".
CString FourNumbers(LONG left, LONG top, LONG height, LONG width) {
  CString text;
  text.Format(u"L:%5d, T:%5d, H:%5d, W:%5d", static_cast<int>(left), static_cast<int>(top),
              static_cast<int>(height), static_cast<int>(width));
  return text;
}

}  // namespace

// ---- the attribute text ----

CString CElemClassBase::CAttr::GetValue(const CString& text) const {
  CString v = value.Of(text);
  const auto isQuote = [](char16_t c) { return c == u'\'' || c == u'"'; };
  // Each end is tested on its own, the last character first. A text that is a single quote mark is
  // empty after this step, which is why the next one tests for emptiness again.
  if (!v.IsEmpty() && isQuote(v[v.GetLength() - 1])) v = v.Left(v.GetLength() - 1);
  if (!v.IsEmpty() && isQuote(v[0])) v = v.Mid(1);
  return v;
}

// Adds to m_attrs without clearing it, and returns the total held. The records are positions in
// the text, not copies, so the caller must pass the same unchanged text to Of and GetValue later.
int CElemClassBase::ParseAttributes(const CString& text, int start) {
  CHtmlStr parsed(text);
  const int length = text.GetLength();
  int at = start;
  while (at < length) {
    // next starts at the end of the text, so a parser call that leaves it alone ends the loop.
    int nameFirst = -1, nameLast = -1, valueFirst = -1, valueLast = -1, next = length;
    const int result = parsed.ParseAttributeAt(at, nameFirst, nameLast, valueFirst, valueLast, next);
    if (result == -2) break;
    CAttr attr;
    if (result >= 0) {
      // The parser's last positions are inclusive, hence the + 1: a name at 0 to 4 becomes start
      // 0, length 5.
      attr.name = {nameFirst, nameLast - nameFirst + 1};
      attr.value = {valueFirst, valueLast - valueFirst + 1};
    } else if (nameFirst >= 0) {
      // A name without "=": an attribute that is there with no value (disabled, checked).
      int end = nameFirst;
      while (end < length && end < next && !iswspace(static_cast<wint_t>(text[end])) && text[end] != u'=') ++end;
      // In "checked id=x" the scan from 0 stops at the blank, which gives start 0, length 7.
      if (end > nameFirst) attr.name = {nameFirst, end - nameFirst};
    }
    if (attr.name.start >= 0) m_attrs.push_back(attr);
    if (next <= at) break;  // no progress: the rest cannot be read as attributes
    at = next;
  }
  return static_cast<int>(m_attrs.size());
}

// ---- the list ----

CElemList::CElemList() = default;

BOOL CElemList::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER;
  return CListView::PreCreateWindow(cs);
}

BOOL CElemList::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                         int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  // Columns and header exist only once the window does, so they are set up after the base class
  // has succeeded.
  if (!CListView::CreateEx(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu, param))
    return FALSE;
  CListCtrl& list = GetListCtrl();
  for (int i = 0; i < 5; ++i) list.InsertColumn(i, kColumns[i], LVCFMT_LEFT, 100);
  // LVS_NOSORTHEADER gives the list a header that does not react to clicks. HDS_BUTTONS makes its
  // items act as buttons again, and OnNotify needs their click notifications to sort.
  if (CHeaderCtrl* header = list.GetHeaderCtrl()) header->ModifyStyle(0, HDS_BUTTONS);
  list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
  return TRUE;
}

// Null when the list sits in a frame of another class; the callers test for that.
CAnal* CElemList::GetAnal() const {
  CFrameWnd* frame = GetParentFrame();
  return frame && frame->IsKindOf(RUNTIME_CLASS(CAnal)) ? static_cast<CAnal*>(frame) : nullptr;
}

CElementPtr CElemList::SelectedElement() const {
  CElementPtr element;
  if (CAnal* anal = GetAnal()) anal->GetSelectedElement(element);
  return element;
}

// An empty element leaves the rows as they are. EnsurePropertyNames has to run before
// CollectStyles, which reads the names it gathers, and Sort comes after the last row is added.
void CElemList::Refresh(const CElementPtr& element) {
  if (element.IsEmpty()) return;
  CListCtrl& list = GetListCtrl();
  // The list keeps where the user scrolled it; an empty one was scrolled nowhere.
  const bool hadRows = list.GetItemCount() > 0;
  POINT before{0, 0};
  // Taken before the rows go: the first row's position tells how far the list is scrolled.
  list.GetItemPosition(0, &before);
  list.DeleteAllItems();
  EnsurePropertyNames(element);
  AddAttributeRows(element);
  AddComputedRows(element);
  AddPropertyRows(element);
  CollectStyles(element, nullptr);
  Sort();
  POINT after{0, 0};
  list.GetItemPosition(0, &after);
  // The refilled list is back at its top, so the difference restores the old offset: a first row
  // at -60 before and at 20 now scrolls by 80.
  if (hadRows) list.Scroll(CSize(0, after.y - before.y));
}

void CElemList::EnsurePropertyNames(const CElementPtr& element) {
  // The style rows are those of the element's own inline properties: the properties of an
  // element shown before would stay as rows without an inline value.
  m_propertyNames.RemoveAll();
  CComPtr<IHTMLStyle> style;
  static_cast<IHTMLElement*>(element)->get_style(&style);
  CComQIPtr<IHTMLCSSStyleDeclaration> declaration(style);
  // The names are already cleared here, so an element without a declaration gets no style rows.
  if (!declaration) return;
  LONG length = 0;
  declaration->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComBSTR name;
    declaration->item(i, &name);
    m_propertyNames.AddUnique(CString(name));
  }
}

void CElemList::AddTextRow(LPCWSTR name, LPCWSTR value) {
  CListCtrl& list = GetListCtrl();
  const int row = list.InsertItem(list.GetItemCount(), name);
  list.SetItemText(row, 1, value);
}

void CElemList::AddRow(LPCWSTR name, const VARIANT& value) {
  CComVariant text;
  // A value that does not turn into text (null among them) leaves the value column empty.
  if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR)) || text.vt != VT_BSTR) {
    AddTextRow(name, u"");
    return;
  }
  AddTextRow(name, CString(text.bstrVal));
}

void CElemList::AddAttributeRows(const CElementPtr& element) {
  CComQIPtr<IHTMLDOMNode> node(static_cast<IHTMLElement*>(element));
  if (!node) return;
  CComPtr<IDispatch> dispatch;
  node->get_attributes(&dispatch);
  CComQIPtr<IHTMLAttributeCollection> attributes(dispatch);
  if (!attributes) return;
  LONG length = 0;
  attributes->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(i, VT_I4);
    CComPtr<IDispatch> item;
    attributes->item(&index, &item);
    CComQIPtr<IHTMLDOMAttribute> attribute(item);
    // An entry that does not offer IHTMLDOMAttribute is passed over. The others are added under
    // their bare name, which marks them as attributes for EditRow.
    if (!attribute) continue;
    CComBSTR name;
    attribute->get_nodeName(&name);
    CComVariant value;
    attribute->get_nodeValue(&value);
    AddRow(CString(name), value);
  }
}

void CElemList::AddComputedRows(const CElementPtr& element) {
  CComPtr<IHTMLComputedStyle> computed;
  element.GetComputedStyle(&computed);
  if (!computed) return;
  OLECHAR face[1000] = {};
  computed->get_fontName(face);
  AddTextRow(u"(C)fontName", face);
  LONG size = 0;
  computed->get_fontSize(&size);
  CString sizeText;
  sizeText.Format(u"%d", static_cast<int>(size));
  AddTextRow(u"(C)fontSize", sizeText);
  DWORD colour = 0;
  computed->get_backgroundColor(&colour);
  AddTextRow(u"(C)backgroundColor", CHtmlStr::FormatHexColor(colour));
}

void CElemList::AddPropertyRows(const CElementPtr& element) {
  auto* e = static_cast<IHTMLElement*>(element);
  LONG l = 0, t = 0, h = 0, w = 0;
  e->get_offsetLeft(&l);
  e->get_offsetTop(&t);
  e->get_offsetHeight(&h);
  e->get_offsetWidth(&w);
  AddTextRow(u"(P) offset (Lt, Top, Ht, Wd)", FourNumbers(l, t, h, w));
  LONG index = 0;
  e->get_sourceIndex(&index);
  CComVariant indexValue(index, VT_I4);
  AddRow(u"(P) sourceIndex", indexValue);
  CComQIPtr<IHTMLElement2> e2(e);
  // The offset and sourceIndex rows are already in the list and stay there; only the client and
  // scroll rows need this interface.
  if (!e2) return;
  e2->get_clientLeft(&l);
  e2->get_clientTop(&t);
  e2->get_clientHeight(&h);
  e2->get_clientWidth(&w);
  AddTextRow(u"(P) client (Lt, Top, Ht, Wd)", FourNumbers(l, t, h, w));
  e2->get_scrollLeft(&l);
  e2->get_scrollTop(&t);
  e2->get_scrollHeight(&h);
  e2->get_scrollWidth(&w);
  AddTextRow(u"(P) scroll (Lt, Top, Ht, Wd)", FourNumbers(l, t, h, w));
}

// With out given, the styles go there as records and the list stays untouched; Refresh passes null
// to get rows. The three value arrays run parallel to m_propertyNames.
void CElemList::CollectStyles(const CElementPtr& element, style_array* out) {
  if (element.IsEmpty() || m_propertyNames.GetSize() == 0) return;
  CStrArray inlineValues, currentValues, runtimeValues;
  element.GetInlineStyleValues(m_propertyNames, inlineValues);
  element.GetCurrentStyleValues(m_propertyNames, currentValues);
  element.GetRuntimeStyleValues(m_propertyNames, runtimeValues);
  // A value array shorter than the names yields empty text for the rest instead of a read past its
  // end.
  const auto at = [](const CStrArray& values, INT_PTR i) { return i < values.GetSize() ? values[i] : CString(); };
  for (INT_PTR i = 0; i < m_propertyNames.GetSize(); ++i)
    AddStyleRow(m_propertyNames[i], at(inlineValues, i), at(currentValues, i), at(runtimeValues, i), out);
}

void CElemList::AddStyleRow(LPCWSTR name, LPCWSTR inlineValue, LPCWSTR currentValue, LPCWSTR runtimeValue,
                            style_array* out) {
  if (out) {
    Styles record;
    record.name = name;
    record.inlineValue = inlineValue;
    record.currentValue = currentValue;
    record.runtimeValue = runtimeValue;
    out->Add(record);
    return;
  }
  CString summary;
  summary.Format(u"I: %s C: %s R: %s", inlineValue, currentValue, runtimeValue);
  CListCtrl& list = GetListCtrl();
  // The prefix is four characters with its blank, and EditRow cuts off exactly four to get the
  // property name back.
  const int row = list.InsertItem(list.GetItemCount(), CString(u"(S) ") + name);
  list.SetItemText(row, 1, summary);
  list.SetItemText(row, 2, inlineValue);
  list.SetItemText(row, 3, currentValue);
  list.SetItemText(row, 4, runtimeValue);
}

void CElemList::BuildSortKeys() {
  m_sortKeys.clear();
  CListCtrl& list = GetListCtrl();
  // g_listSort holds twice the column, plus 1 for descending order: 5 is column 2, descending.
  const int column = g_listSort / 2;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    // SortItems hands the callback each row's item data, not its index. The data is therefore set
    // to the row's place in m_sortKeys before every sort.
    list.SetItemData(i, static_cast<DWORD_PTR>(i));
    m_sortKeys.push_back({list.GetItemText(i, column)});
  }
}

// Compares by character code, without regard to language or numbers, so "10" comes before "9". A
// text that ends counts as 0 there, which puts "ab" before "abc".
int CElemList::CompareRows(LPARAM a, LPARAM b, LPARAM data) {
  auto* self = reinterpret_cast<CElemList*>(data);
  const auto& keys = self->m_sortKeys;
  // Item data that names no key compares as equal, so the key array is never read out of range.
  if (a < 0 || b < 0 || static_cast<size_t>(a) >= keys.size() || static_cast<size_t>(b) >= keys.size()) return 0;
  const CString& x = keys[static_cast<size_t>(a)].text;
  const CString& y = keys[static_cast<size_t>(b)].text;
  int order = 0;
  for (int i = 0;; ++i) {
    const int cx = i < x.GetLength() ? x[i] : 0, cy = i < y.GetLength() ? y[i] : 0;
    if (cx != cy) {
      order = cx < cy ? -1 : 1;
      break;
    }
    if (cx == 0) break;
  }
  return g_listSort % 2 ? -order : order;
}

// The keys are a snapshot of one column, so they are rebuilt each time: rows or column may have
// changed since the last sort.
void CElemList::Sort() {
  BuildSortKeys();
  GetListCtrl().SortItems(&CElemList::CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

void CElemList::OnHeaderItemClick(int column) {
  // The first click on column 1 sets 2 (ascending), the next 3 (descending), the one after that 2
  // again. A click on another column starts ascending.
  g_listSort = g_listSort == 2 * column ? 2 * column + 1 : 2 * column;
  Sort();
}

BOOL CElemList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // The header is a child of the list, so its notifications arrive here. It may send the wide or
  // the ANSI code, and iItem lies at the same place in both structures.
  if (hdr && (hdr->code == HDN_ITEMCLICKW || hdr->code == HDN_ITEMCLICKA)) {
    OnHeaderItemClick(reinterpret_cast<NMHEADERW*>(lParam)->iItem);
    *result = 0;
    return TRUE;
  }
  return CListView::OnNotify(wParam, lParam, result);
}

void CElemList::OnItemActivate(NMHDR* notify, LRESULT* result) {
  const int row = reinterpret_cast<NMITEMACTIVATE*>(notify)->iItem;
  *result = EditRow(row);
  // Any other result means that the edit was cancelled or refused, so there is nothing to commit.
  if (*result == 0) RefreshAfterEdit();
}

// Returns 0 once the new value has been handed to the element, and -1 when the row is out of
// range, of a read-only kind, the editor is missing or not confirmed, or no element or style is at
// hand.
int CElemList::EditRow(int row) {
  CListCtrl& list = GetListCtrl();
  if (row < 0 || row >= list.GetItemCount()) return -1;
  const CString label = list.GetItemText(row, 0);
  IStyleEditors* editors = g_styleEditors.Get();
  if (label.Find(u"(S)") >= 0) {
    // "(S) color" gives "color".
    const CString property = label.Mid(4);
    CString domName;
    // The converted name is for the editor only; the style itself is written under the name the
    // row shows.
    CCascade::css::CssNameToDomName(property, domName);
    // Column 2 holds the inline value, the only one of the three that this edit writes.
    CString value = list.GetItemText(row, 2);
    if (!editors || editors->EditStyleProperty(this, GetAnal() ? GetAnal()->Roles().bars : nullptr, domName, value) != IDOK) return -1;
    CElementPtr element = SelectedElement();
    if (element.IsEmpty()) return -1;
    CComPtr<IHTMLStyle> style;
    static_cast<IHTMLElement*>(element)->get_style(&style);
    if (!style) return -1;
    CComBSTR name(property.GetString());
    // Confirming an empty text takes the property off the inline style instead of setting it to
    // nothing.
    if (value.IsEmpty()) {
      VARIANT_BOOL removed = VARIANT_FALSE;
      style->removeAttribute(name, 1, &removed);
    } else {
      style->setAttribute(name, CComVariant(value.GetString()), 1);
    }
    return 0;
  }
  if (label.Find(u"(P)") >= 0) {
    MessageBox(u"プロパティー（Pで始まる要素）は、変更できません！", nullptr, MB_OK | MB_ICONHAND);
    return -1;
  }
  if (label.Find(u"(C)") >= 0) {
    // A computed value is the engine's answer, not an attribute: there is nothing to set.
    MessageBox(u"計算値（Cで始まる要素）は、変更できません！", nullptr, MB_OK | MB_ICONHAND);
    return -1;
  }
  CString value = list.GetItemText(row, 1);
  if (!editors || editors->EditAttributeValue(this, label, value) != IDOK) return -1;
  CElementPtr element = SelectedElement();
  if (element.IsEmpty()) return -1;
  CComBSTR name(label.GetString());
  // As with styles, an empty text removes the attribute.
  if (value.IsEmpty()) {
    VARIANT_BOOL removed = VARIANT_FALSE;
    static_cast<IHTMLElement*>(element)->removeAttribute(name, 1, &removed);
  } else {
    static_cast<IHTMLElement*>(element)->setAttribute(name, CComVariant(value.GetString()), 1);
  }
  return 0;
}

void CElemList::RefreshAfterEdit() {
  CElementPtr element = SelectedElement();
  CAnal* anal = GetAnal();
  if (element.IsEmpty() || !anal) return;
  // The page changed: the document is marked, so that closing asks to save it, and the
  // element's source is rendered again (the state says so when that fails).
  const FrameRoles& roles = anal->Roles();
  // Without both roles nothing is committed or redrawn.
  if (!roles.pageEdits || !roles.views) return;
  // The source selection stays on the element's rewritten text: the window's next command
  // reads its element from there.
  roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, element, u"要素の編集", true});
  CETreeImpl* tree = roles.views->GetElementTree();
  const int index = tree ? tree->IndexOfElement(static_cast<IHTMLElement*>(element)) : -1;
  // An element that the tree does not list has been committed by now, but no branch, row or source
  // view is renewed for it.
  if (index < 0) return;
  anal->RebuildSelectedBranch(index);
  // Asks for the selected element again, after the branch was rebuilt, so the rows show the values
  // the element holds after the edit.
  RefreshSelected();
  anal->ShowSelectedSource();
}

void CElemList::RefreshSelected() { Refresh(SelectedElement()); }

void CElemList::GetSelectedStyleText(CString& text) const {
  // Emptied first, so that a caller without a selected element does not keep its earlier text.
  text.Empty();
  CElementPtr element = SelectedElement();
  if (!element.IsEmpty()) element.GetStyleText(text);
}

// Changes the element only; committing the edit and renewing the rows are left to the caller.
void CElemList::SetSelectedStyleText(LPCWSTR text) {
  CElementPtr element = SelectedElement();
  if (!element.IsEmpty()) element.SetStyleText(text);
}

// Sets what the text names and leaves the element's other attributes alone. The names go into
// named, when given, in the order of the text, so that the caller can tell the two groups apart.
void CElemList::ApplyAttributeText(CString text, CStrArray* named) {
  CHtmlStr stripped(text);
  stripped.StripControlChars();
  // The cleaned text replaces the parameter before parsing, because the parsed positions must
  // refer to the very string that Of and GetValue read below.
  text = stripped.GetText();
  CElementPtr element = SelectedElement();
  if (element.IsEmpty()) return;
  CElemClassBase parsed;
  parsed.ParseAttributes(text, 0);
  for (const CElemClassBase::CAttr& attr : parsed.m_attrs) {
    const CString name = attr.name.Of(text);
    // The text is start-tag text: its values hold character references (a double quote inside
    // a double-quoted value is written &quot;), which stand for the characters, as in a page.
    const CString value = CHtmlStr().DecodeEntities(attr.GetValue(text).GetString());
    static_cast<IHTMLElement*>(element)->setAttribute(CComBSTR(name.GetString()), CComVariant(value.GetString()), 1);
    if (named) named->AddStr(name.GetString());
  }
}

// Reads the rows and not the element, so the answer is as fresh as the last Refresh. The trimmed
// copy serves the prefix test alone; the name is added as the row shows it, and an empty one is
// added too.
void CElemList::GetAttributeRowNames(CStrArray& names) const {
  CListCtrl& list = GetListCtrl();
  for (int i = 0; i < list.GetItemCount(); ++i) {
    CString name = list.GetItemText(i, 0);
    CString trimmed = name;
    trimmed.Trim();
    if (trimmed.IsEmpty() || trimmed[0] != u'(') names.AddStr(name);
  }
}
