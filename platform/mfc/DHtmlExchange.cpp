// The DDX_DHtml_ functions: a dialog's members and the elements of its page, by id.
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/mfc/DHtmlDialog.h"

namespace {

// Null at each stage gives null: no exchange, a dialog of another class, or a view that has not
// been made yet. The DDX_DHtml_ functions then return without touching the member.
engine::Document* PageOf(CDataExchange* dx) {
  auto* dialog = dx ? dynamic_cast<CDHtmlDialog*>(dx->m_pDlgWnd) : nullptr;
  engine::DocumentView* view = dialog ? dialog->GetDocumentView() : nullptr;
  return view ? view->document() : nullptr;
}

// The id is tested here too, so a null id ends like an id the page lacks.
engine::Element* ElementOf(CDataExchange* dx, LPCWSTR id) {
  engine::Document* doc = PageOf(dx);
  return doc && id ? doc->elementById(id) : nullptr;
}

}  // namespace

// The value is read and written through the form controls of the page's host, not through the
// element's own content as the inner text and HTML functions do.
void DDX_DHtml_ElementText(CDataExchange* dx, LPCWSTR id, CString& value) {
  engine::Element* e = ElementOf(dx, id);
  if (!e) return;
  engine::FormControls& forms = e->ownerDocument()->host().forms();
  if (dx->m_bSaveAndValidate) value.str() = forms.value(e);
  else forms.setValue(e, value.str());
}

void DDX_DHtml_ElementInnerText(CDataExchange* dx, LPCWSTR id, CString& value) {
  engine::Element* e = ElementOf(dx, id);
  if (!e) return;
  if (dx->m_bSaveAndValidate) value.str() = e->innerText();
  else e->setInnerText(value.str());
}

void DDX_DHtml_ElementInnerHtml(CDataExchange* dx, LPCWSTR id, CString& value) {
  engine::Element* e = ElementOf(dx, id);
  if (!e) return;
  if (dx->m_bSaveAndValidate) value.str() = e->innerHtml();
  else e->setInnerHtml(value.str());
}

// On the way in, every value but 0 checks the box, so a member of 2 comes back as 1 after a save.
void DDX_DHtml_CheckBox(CDataExchange* dx, LPCWSTR id, int& value) {
  engine::Element* e = ElementOf(dx, id);
  if (!e) return;
  engine::FormControls& forms = e->ownerDocument()->host().forms();
  if (dx->m_bSaveAndValidate) value = forms.checked(e) ? 1 : 0;
  else forms.setChecked(e, value != 0);
}

// Walks the whole document in tree order and keeps the radio buttons whose name attribute equals
// `name`. Forms are not looked at, so equal names in two forms make one group.
void DDX_DHtml_Radio(CDataExchange* dx, LPCWSTR name, long& value) {
  engine::Document* doc = PageOf(dx);
  if (!doc || !name) return;
  std::vector<engine::Element*> group;
  engine::Element* root = doc->documentElement();
  for (engine::Node* n = root; n; n = n->nextInTree(root)) {
    engine::Element* e = n->asElement();
    if (e && engine::FormControls::KindOf(e) == engine::FormControls::Kind::Radio && e->attribute(u"name") == name)
      group.push_back(e);
  }
  // Leaving before value is set to -1 keeps the member as it is when the page has no such group.
  if (group.empty()) return;
  engine::FormControls& forms = doc->host().forms();
  if (dx->m_bSaveAndValidate) {
    // With the second of three buttons checked, value goes from -1 to 1 and ends the loop.
    value = -1;
    for (size_t i = 0; i < group.size() && value < 0; ++i)
      if (forms.checked(group[i])) value = static_cast<long>(i);
  } else {
    // Each button is set outright, so -1 or an index past the end unchecks the whole group.
    for (size_t i = 0; i < group.size(); ++i) forms.setChecked(group[i], static_cast<long>(i) == value);
  }
}

// An element of another kind counts as missing: the member and the page stay as they are.
void DDX_DHtml_SelectIndex(CDataExchange* dx, LPCWSTR id, long& value) {
  engine::Element* e = ElementOf(dx, id);
  if (!e || !e->is(u"select")) return;
  engine::FormControls& forms = e->ownerDocument()->host().forms();
  if (dx->m_bSaveAndValidate) value = forms.selectedIndex(e);
  else forms.setSelectedIndex(e, static_cast<int>(value));
}

void DDX_DHtml_SelectValue(CDataExchange* dx, LPCWSTR id, CString& value) {
  engine::Element* e = ElementOf(dx, id);
  if (!e || !e->is(u"select")) return;
  engine::FormControls& forms = e->ownerDocument()->host().forms();
  if (dx->m_bSaveAndValidate) value.str() = forms.value(e);
  else forms.setValue(e, value.str());
}
