/*
 * Reads and writes the page of a definition dialog by element id, by catalogue row and by form
 * control. The text of a field goes through the form state of the page's host and that of other
 * elements through their inner text, so GetText and SetText serve both kinds. A caller usually
 * takes the labels, goes from each to its list item and reads the row's value from that item's
 * children. The object keeps nothing but the page pointer, which may be null, so it is cheap to
 * make for a single use.
 */
#include "windows/DefinitionPage.h"

#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "text/HtmlStr.h"

namespace {

// Null and non-element nodes answer false, so callers can pass a parent or a sibling without
// testing it first.
bool IsTag(const engine::Node* node, const char16_t* tag) {
  if (node == nullptr || !node->isElement()) return false;
  CString name(node->nodeName().c_str());
  return name.CompareNoCase(tag) == 0;
}

}  // namespace

engine::Element* CDefinitionPage::Element(const char16_t* id) const {
  return m_page != nullptr ? m_page->elementById(id) : nullptr;
}

CString CDefinitionPage::GetText(const char16_t* id) const {
  engine::Element* element = Element(id);
  if (element == nullptr) return CString();
  // A found element implies that m_page is not null, so the host is reached without another test.
  if (engine::FormControls::IsTextField(engine::FormControls::KindOf(element)))
    return CString(m_page->host().forms().value(element).c_str());
  return CString(element->innerText().c_str());
}

void CDefinitionPage::SetText(const char16_t* id, const CString& text) const {
  engine::Element* element = Element(id);
  if (element == nullptr) return;
  if (engine::FormControls::IsTextField(engine::FormControls::KindOf(element))) {
    m_page->host().forms().setValue(element, text.GetString());
  } else {
    element->setInnerText(text.GetString());
  }
}

void CDefinitionPage::AppendLine(const char16_t* id, const CString& line) const {
  // An empty text gets the line break too: "b" appended to "a" gives "a", CR LF, "b", and appended
  // to nothing gives CR LF, "b".
  if (Element(id) == nullptr) return;
  SetText(id, GetText(id) + u"\r\n" + line);
}

std::vector<engine::Element*> CDefinitionPage::CollectLabels() const {
  std::vector<engine::Element*> labels;
  if (m_page == nullptr) return labels;
  for (engine::Node* node = m_page->firstChild(); node != nullptr; node = node->nextInTree(m_page)) {
    if (!node->isElement()) continue;
    auto* element = static_cast<engine::Element*>(node);
    CHtmlStr classes(element->attribute(u"class").c_str());
    if (classes.ContainsWord(u"col")) labels.push_back(element);
  }
  return labels;
}

// Looks at the direct parent only: a label wrapped in another element inside the LI has no row
// here.
engine::Element* CDefinitionPage::RowOf(engine::Element* label) {
  engine::Element* parent = label != nullptr ? label->parentElement() : nullptr;
  return IsTag(parent, u"LI") ? parent : nullptr;
}

void CDefinitionPage::SetStyle(engine::Element* element, const char16_t* property, const char16_t* value) {
  if (element == nullptr) return;
  CComPtr<IHTMLStyle> style;
  if (FAILED(element->get_style(&style)) || !style) return;
  CComBSTR name(property);
  VARIANT text{};
  text.vt = VT_BSTR;
  // A plain VARIANT frees nothing by itself, and setAttribute leaves its argument to the caller,
  // so the string is allocated and released here.
  text.bstrVal = SysAllocString(value);
  style->setAttribute(name, text, 1);
  SysFreeString(text.bstrVal);
}

void CDefinitionPage::ShowRow(engine::Element* row, bool show) { SetStyle(row, u"display", show ? u"block" : u"none"); }

// Reads the inline display alone, the one ShowRow writes. A row hidden by a style sheet rule
// counts as shown, and so does one whose style cannot be had.
bool CDefinitionPage::IsRowShown(engine::Element* row) {
  if (row == nullptr) return false;
  CComPtr<IHTMLStyle> style;
  if (FAILED(row->get_style(&style)) || !style) return true;
  CComBSTR display;
  style->get_display(&display);
  return CString(display).CompareNoCase(u"none") != 0;
}

CString CDefinitionPage::GetSelectText(engine::Element* select) const {
  if (select == nullptr || m_page == nullptr) return CString();
  const std::vector<engine::Element*> options = engine::FormControls::Options(select);
  const int index = m_page->host().forms().selectedIndex(select);
  // With three options, index 2 gives the third text, while -1 (nothing selected) and 3 give an
  // empty one.
  if (index < 0 || index >= static_cast<int>(options.size())) return CString();
  return CString(options[static_cast<size_t>(index)]->innerText().c_str());
}

int CDefinitionPage::GetSelectedIndex(engine::Element* select) const {
  if (select == nullptr || m_page == nullptr) return -1;
  return m_page->host().forms().selectedIndex(select);
}

CString CDefinitionPage::GetInputText(engine::Element* input) const {
  if (input == nullptr || m_page == nullptr) return CString();
  return CString(m_page->host().forms().value(input).c_str());
}

void CDefinitionPage::SetInputText(engine::Element* input, const CString& text) const {
  if (input == nullptr || m_page == nullptr) return;
  m_page->host().forms().setValue(input, text.GetString());
}

// Only direct children count; a field nested deeper adds nothing. An INPUT holding "12" followed
// by a SELECT showing "px" gives "12px".
CString CDefinitionPage::GetRowValue(engine::Element* row) const {
  CString value;
  if (row == nullptr) return value;
  for (engine::Node* child = row->firstChild(); child != nullptr; child = child->nextSibling()) {
    if (!child->isElement()) continue;
    const std::u16string name = child->nodeName();
    if (name == u"SELECT") value += GetSelectText(static_cast<engine::Element*>(child));
    if (name == u"INPUT") value += GetInputText(static_cast<engine::Element*>(child));
  }
  return value;
}

// The search starts at the node itself and runs backwards, so an INPUT passed in is its own
// answer.
engine::Element* CDefinitionPage::FindInputBefore(engine::Node* node) {
  for (engine::Node* at = node; at != nullptr; at = at->previousSibling())
    if (IsTag(at, u"INPUT")) return static_cast<engine::Element*>(at);
  return nullptr;
}
