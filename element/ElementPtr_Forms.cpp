// Values of the form controls on the program's own dialog pages, and building and
// inspecting table parts: cell spans, rows of cells, child positions, grid cells.
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

using engine_com::AllOf;
using engine_com::ChildNodeAt;
using engine_com::ChildNodesOf;
using engine_com::CollectionElement;
using engine_com::CollectionLength;
using engine_com::VariantToText;

namespace {

// A null object gives a null node, so callers can pass a failed creation straight in and test
// once.
CComPtr<IHTMLDOMNode> NodeOf(IUnknown* object) {
  CComPtr<IHTMLDOMNode> node;
  if (object) object->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  return node;
}

CString TypeOf(IHTMLElement* element) {
  CComVariant value;
  CComBSTR name(u"type");
  element->getAttribute(name, 0, &value);
  return VariantToText(value);
}

// The OPTION at the select's selected index; null when nothing is selected.
CComPtr<IHTMLOptionElement> SelectedOption(const CElementPtr& self) {
  if (self.GetTagName().CompareNoCase(u"select") != 0) return nullptr;
  CComQIPtr<IHTMLSelectElement> select(self.m_element.p);
  if (!select) return nullptr;
  // Starts at -1, so a failed read is treated like a select in which nothing is chosen.
  LONG index = -1;
  select->get_selectedIndex(&index);
  if (index < 0) return nullptr;
  CComVariant at(index, VT_I4);
  CComPtr<IDispatch> item;
  // The same number serves as name and index: item takes a numeric first argument as the position.
  select->item(at, at, &item);
  CComQIPtr<IHTMLOptionElement> option(item.p);
  return CComPtr<IHTMLOptionElement>(option.p);
}

// Sets the attribute on this option alone; the other options of the select are not touched.
void MarkSelected(const CElementPtr& option) { option.SetAttribute(u"selected", u"selected"); }

CComPtr<IHTMLElement> Create(IHTMLDocument2* document, LPCWSTR tag) {
  CComPtr<IHTMLElement> created;
  CComBSTR name(tag);
  if (document) document->createElement(name, &created);
  return created;
}

// -1 means that the element is not a table cell or that the span could not be read.
LONG CellSpan(IHTMLElement* element, bool columns) {
  CComQIPtr<IHTMLTableCell> cell(element);
  if (!cell) return -1;
  LONG span = -1;
  if (columns)
    cell->get_colSpan(&span);
  else
    cell->get_rowSpan(&span);
  return span;
}

}  // namespace

// ---- Form controls ----------------------------------------------------------------------------

void CElementPtr::GetInputValue(CString& value) const {
  CComQIPtr<IHTMLInputElement> input(m_element.p);
  // An element that is not an input leaves the caller's text unchanged, while an input without a
  // value sets it to empty.
  if (!input) return;
  CComBSTR text;
  input->get_value(&text);
  value = text.m_str ? text.m_str : u"";
}

void CElementPtr::SetInputValue(LPCWSTR value) const {
  CComQIPtr<IHTMLInputTextElement> input(m_element.p);
  if (!input) return;
  CComBSTR text(value ? value : u"");
  input->put_value(text);
}

int CElementPtr::IsChecked() const {
  CComQIPtr<IHTMLInputElement> input(m_element.p);
  VARIANT_BOOL checked = VARIANT_FALSE;
  if (input) input->get_checked(&checked);
  return checked == VARIANT_TRUE ? 1 : 0;
}

// Gives the text shown for the option; GetSelectedOptionValue gives its value. With nothing
// selected, both leave the caller's string as it was.
void CElementPtr::GetSelectedOptionText(CString& text) const {
  CComPtr<IHTMLOptionElement> option = SelectedOption(*this);
  if (!option) return;
  CComBSTR value;
  option->get_text(&value);
  text = value.m_str ? value.m_str : u"";
}

void CElementPtr::GetSelectedOptionValue(CString& value) const {
  CComPtr<IHTMLOptionElement> option = SelectedOption(*this);
  if (!option) return;
  CComBSTR text;
  option->get_value(&text);
  value = text.m_str ? text.m_str : u"";
}

// Looks only at direct children, so an option inside a group is not reached; SelectOptionByValue
// searches the element's whole collection. The text must be equal, case included, and the first
// match wins.
void CElementPtr::SelectOptionByText(LPCWSTR text) const {
  const CString wanted(text ? text : u"");
  const int count = GetChildCount();
  for (int i = 0; i < count; ++i) {
    CElementPtr child;
    GetChild(i, child);
    CString inner;
    child.GetInnerText(inner);
    if (!child.IsEmpty() && inner == wanted) {
      MarkSelected(child);
      return;
    }
  }
}

void CElementPtr::SelectOptionByValue(LPCWSTR value) const {
  if (!m_element) return;
  const CString wanted(value ? value : u"");
  CComPtr<IHTMLElementCollection> all = AllOf(m_element);
  const LONG length = CollectionLength(all);
  CComBSTR name(u"value");
  for (LONG i = 0; i < length; ++i) {
    CElementPtr item(CollectionElement(all, i));
    if (item.IsEmpty()) continue;
    CComVariant raw;
    item->getAttribute(name, 0, &raw);
    // Elements without a value attribute are passed over, so that a search for empty text does not
    // pick one of them.
    if (raw.vt == VT_EMPTY || raw.vt == VT_NULL) continue;
    CComVariant text;
    if (FAILED(text.ChangeType(VT_BSTR, &raw)) || text.vt != VT_BSTR) continue;
    if (CString(text.bstrVal ? text.bstrVal : u"") == wanted) {
      MarkSelected(item);
      return;
    }
  }
}

CString CElementPtr::GetInputControlValue() const {
  if (!m_element) return CString();
  const CString tag = GetTagName();
  if (tag.CompareNoCase(u"input") == 0) {
    CString value;
    GetInputValue(value);
    if (TypeOf(m_element).CompareNoCase(u"checkbox") != 0) return value;
    CComQIPtr<IHTMLInputElement> input(m_element.p);
    if (!input) return CString();
    CStrArray pieces;
    // A checkbox carries both answers in its value, split at "_": with "yes_no" it reports piece
    // 0, "yes", when checked and piece 1, "no", when not.
    CHtmlStr(value.GetString()).SplitAtRunsOf(u"_", pieces);
    VARIANT_BOOL checked = VARIANT_FALSE;
    input->get_checked(&checked);
    const INT_PTR piece = checked == VARIANT_TRUE ? 0 : 1;
    // A value of one piece names only the checked state; unchecked it reports nothing.
    return piece < pieces.GetSize() ? pieces[piece] : CString();
  }
  if (tag.CompareNoCase(u"select") == 0) {
    CString text;
    GetSelectedOptionText(text);
    return text;
  }
  return CString();
}

// For a select this returns the value of the option, whereas GetInputControlValue returns its
// text. Inputs are treated the same by both.
CString CElementPtr::GetControlValue() const {
  const CString tag = GetTagName();
  if (tag.CompareNoCase(u"select") == 0) {
    CString value;
    GetSelectedOptionValue(value);
    return value;
  }
  if (tag.CompareNoCase(u"input") == 0) return GetInputControlValue();
  return CString();
}

// The tag picks the way to write, and elements other than input and select are left alone. For a
// select the value is looked up among the options and is not written to the select itself.
void CElementPtr::SetControlValue(LPCWSTR value) const {
  const CString tag = GetTagName();
  if (tag.CompareNoCase(u"input") == 0)
    SetInputValue(value);
  else if (tag.CompareNoCase(u"select") == 0)
    SelectOptionByValue(value);
}

// ---- Tables and grid cells --------------------------------------------------------------------

int CElementPtr::GetColSpan() const { return static_cast<int>(CellSpan(m_element, true)); }

int CElementPtr::GetRowSpan() const { return static_cast<int>(CellSpan(m_element, false)); }

// A span of -1, for something that is not a cell, is not above 1 and so answers 0.
int CElementPtr::IsSpanningCell() const { return GetRowSpan() > 1 || GetColSpan() > 1 ? 1 : 0; }

// Adds rows after whatever the element already holds. A failure stops the filling at once, and the
// rows and cells placed so far remain. With columns at 0 the rows are added empty.
void CElementPtr::FillTable(int rows, int columns, LPCWSTR text, LPCWSTR className) const {
  if (!m_element) return;
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CComPtr<IHTMLDOMNode> self = NodeOf(m_element);
  if (!document || !self) return;
  for (int r = 0; r < rows; ++r) {
    CComPtr<IHTMLElement> row = Create(document, u"TR");
    CComPtr<IHTMLDOMNode> rowNode = NodeOf(row);
    CComPtr<IHTMLDOMNode> placed;
    // The row joins the element before its cells exist, and the cells are appended to the node
    // that appendChild returned.
    if (rowNode) self->appendChild(rowNode, &placed);
    if (!placed) return;
    for (int c = 0; c < columns; ++c) {
      CComPtr<IHTMLElement> cell = Create(document, u"TD");
      if (!cell) return;
      CComBSTR content(text ? text : u"");
      // The text is set as plain text, so markup characters in it are shown and not parsed.
      cell->put_innerText(content);
      if (className) {
        CComBSTR name(className);
        cell->put_className(name);
      }
      CComPtr<IHTMLDOMNode> cellNode = NodeOf(cell);
      CComPtr<IHTMLDOMNode> appended;
      if (cellNode) placed->appendChild(cellNode, &appended);
      if (!appended) return;
    }
  }
}

void CElementPtr::AddTBody(int rows, int columns, LPCWSTR text, LPCWSTR className) const {
  if (!m_element) return;
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CComPtr<IHTMLElement> body = Create(document, u"tBody");
  CComPtr<IHTMLDOMNode> self = NodeOf(m_element);
  CComPtr<IHTMLDOMNode> bodyNode = NodeOf(body);
  if (!self || !bodyNode) return;
  CComPtr<IHTMLDOMNode> placed;
  // The body is placed first and filled afterwards, so FillTable works on a part that is already
  // in the table.
  self->appendChild(bodyNode, &placed);
  CElementPtr(static_cast<IUnknown*>(placed.p)).FillTable(rows, columns, text, className);
}

void CElementPtr::InsertChildNodeAt(int index, IUnknown* node, CElementPtr& inserted) const {
  // Emptied first, so after any early return the caller finds inserted empty and can tell that
  // nothing went in.
  inserted.m_element = nullptr;
  CComPtr<IHTMLDOMNode> self = NodeOf(m_element);
  CComPtr<IHTMLDOMNode> child = NodeOf(node);
  if (!self || !child) return;
  VARIANT_BOOL has = VARIANT_FALSE;
  self->hasChildNodes(&has);
  CComPtr<IHTMLDOMNode> placed;
  if (has == VARIANT_TRUE) {
    CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(self);
    if (!children) return;
    LONG length = 0;
    children->get_length(&length);
    // With three children, index 1 puts the node before the second child, and 3 or more appends
    // it. Text nodes count as children here.
    if (index < length) {
      // A negative index names no child: nothing goes in.
      CComPtr<IHTMLDOMNode> at = index < 0 ? nullptr : ChildNodeAt(children, index);
      if (!at) return;
      // insertBefore expects the reference child as a variant that holds an IDispatch pointer.
      CComVariant reference(static_cast<IDispatch*>(at.p));
      self->insertBefore(child, reference, &placed);
    } else {
      self->appendChild(child, &placed);
    }
  } else {
    // Without children the index is not looked at, so here even a negative one appends the node.
    self->appendChild(child, &placed);
  }
  inserted = static_cast<IUnknown*>(placed.p);
}

void CElementPtr::AppendGridCell(int row, int column, LPCWSTR className, const CStrArray& pairs) const {
  if (!m_element) return;
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CElementPtr cell(Create(document, u"DIV"));
  if (cell.IsEmpty()) return;
  // A null or blank class name adds nothing, because AddClassName returns on empty text.
  cell.AddClassName(className);
  CString number;
  number.Format(u"%d", row);
  cell.SetStyleValueChecked(u"-ms-grid-row", number.GetString());
  number.Format(u"%d", column);
  cell.SetStyleValueChecked(u"-ms-grid-column", number.GetString());
  // The pairs are applied after the row and the column are set.
  cell.SetStyleValuePairs(pairs);
  // The cell joins the page last, when its class and style are complete.
  AppendChild(cell.m_element);
}
