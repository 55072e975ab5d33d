/*
 * Answers what a page's form controls hold and which element has the focus, by laying a map of
 * changed state over the elements' attributes. Reads of a value or check look in the map first and
 * use the attributes while its dirty flags are unset; writes of live state set the flags and ask
 * for a repaint. A select stores no selection of its own: it is worked out from its options, which
 * share the checked flags with check boxes. Focus events can change the page, so the new focus is
 * stored before they fire and compared again afterwards. Elements are plain pointers, which forget
 * must clear.
 */
#include "platform/engine/host/FormControls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/win/Paint.h"

namespace engine {

namespace {

// Compares without regard to case, so type="CheckBox" matches u"checkbox". The size test comes
// first because the loop indexes both views by the length of `a`.
bool SameText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (CharToLower16(a[i]) != CharToLower16(b[i])) return false;
  return true;
}

// Line breaks as "\n" alone, as a text area's value holds them.
std::u16string NormalizedBreaks(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out.push_back(u'\n');
      // The "\n" of a "\r\n" pair is skipped, since the "\r" already gave the break: "a\r\nb\rc"
      // becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

FormControls& PageHost::forms() {
  if (!m_forms) m_forms = std::make_shared<FormControls>(m_document);
  return *m_forms;
}

FormControls::Kind FormControls::KindOf(const Element* e) {
  // An element with a non-empty scope is no form control, even when its name is that of one.
  if (!e || !e->scope().empty()) return Kind::None;
  if (e->is(u"textarea")) return Kind::TextArea;
  if (e->is(u"button")) return Kind::ButtonElement;
  if (e->is(u"select")) {
    std::u16string sizeText = e->attribute(u"size");
    // Text that is not a number reads as 0, so a missing or unreadable size leaves a drop-down
    // list; size="1" does too, and size="2" makes a list box.
    long size = std::strtol(std::string(sizeText.begin(), sizeText.end()).c_str(), nullptr, 10);
    return e->hasAttribute(u"multiple") || size > 1 ? Kind::ListBox : Kind::Select;
  }
  if (!e->is(u"input")) return Kind::None;
  static const struct {
    std::u16string_view name;
    Kind kind;
  } kTypes[] = {{u"password", Kind::Password}, {u"number", Kind::Number}, {u"checkbox", Kind::CheckBox},
                {u"radio", Kind::Radio},       {u"button", Kind::Button}, {u"submit", Kind::Submit},
                {u"reset", Kind::Reset},       {u"hidden", Kind::Hidden}, {u"image", Kind::Image},
                {u"file", Kind::File}};
  std::u16string type = e->attribute(u"type");
  for (const auto& t : kTypes)
    if (SameText(type, t.name)) return t.kind;
  // Unknown types (and email, search, url...) behave as text fields.
  return Kind::Text;
}

std::u16string FormControls::defaultValue(Element* e) {
  if (KindOf(e) != Kind::TextArea) return e->attribute(u"value");
  // A text area's text as written, its line breaks as "\n".
  std::u16string text;
  for (Node* n = e->firstChild(); n; n = n->nextInTree(e))
    if (n->kind() == NodeKind::Text) text += n->data();
  return NormalizedBreaks(text);
}

// Writes the default alone. A field whose dirtyValue is set goes on showing its own value.
void FormControls::setDefaultValue(Element* e, std::u16string_view value) {
  if (KindOf(e) == Kind::TextArea) e->setInnerText(value);
  else e->setAttribute(u"value", std::u16string(value));
  repaint();
}

std::u16string FormControls::value(Element* e) {
  Kind kind = KindOf(e);
  if (kind == Kind::Select || kind == Kind::ListBox) {
    int index = selectedIndex(e);
    return index < 0 ? std::u16string() : value(Options(e)[static_cast<size_t>(index)]);
  }
  if (e->is(u"option")) {
    // The attribute's presence decides, not its text: value="" answers an empty string and not the
    // option's label.
    if (e->hasAttribute(u"value")) return e->attribute(u"value");
    BSTR text = nullptr;
    e->get_text(&text);
    std::u16string out = text ? std::u16string(text) : std::u16string();
    // get_text hands over a string the caller must free; it is copied into `out` first.
    SysFreeString(text);
    return out;
  }
  auto it = m_states.find(e);
  // The flag is tested rather than the text, so a field the user emptied stays empty instead of
  // falling back to its attribute. Looking up with find keeps a read from adding an entry.
  if (it != m_states.end() && it->second.dirtyValue) return it->second.value;
  // A check box or radio button without a value attribute answers "on".
  if ((kind == Kind::CheckBox || kind == Kind::Radio) && !e->hasAttribute(u"value")) return u"on";
  return defaultValue(e);
}

void FormControls::setValue(Element* e, std::u16string_view value) {
  Kind kind = KindOf(e);
  if (kind == Kind::Select || kind == Kind::ListBox) {
    std::vector<Element*> options = Options(e);
    int found = -1;
    for (size_t i = 0; i < options.size() && found < 0; ++i)
      if (this->value(options[i]) == value) found = static_cast<int>(i);
    // Without a match `found` is still -1, which leaves the select with no option selected.
    setSelectedIndex(e, found);
    return;
  }
  if (kind == Kind::None) {
    if (e->is(u"option")) e->setAttribute(u"value", std::u16string(value));
    return;
  }
  // Breaks are unified before they are dropped, so a lone "\r" goes too: "a\r\nb" set on a
  // one-line field is stored as "ab".
  std::u16string text = NormalizedBreaks(value);
  // A single-line field holds no line breaks.
  if (kind != Kind::TextArea) std::erase(text, u'\n');
  State& s = state(e);
  s.dirtyValue = true;
  s.value = std::move(text);
  s.anchor = s.caret = static_cast<int>(s.value.size());
  repaint();
}

bool FormControls::checked(Element* e) {
  auto it = m_states.find(e);
  // Once setChecked has run on a radio button, its whole group is dirty and answers here; the
  // attribute search below serves groups nobody has changed.
  if (it != m_states.end() && it->second.dirtyChecked) return it->second.checked;
  if (!e->hasAttribute(u"checked")) return false;
  // Of the radio buttons of a group marked checked, the last one is.
  if (KindOf(e) == Kind::Radio) {
    std::vector<Element*> group = radioGroup(e);
    // Searches from the end for a later button that is also marked. With the first and third of
    // three marked, the first meets the third and answers false, while the third meets itself and
    // stops.
    for (auto i = group.rbegin(); i != group.rend(); ++i) {
      auto st = m_states.find(*i);
      bool dirty = st != m_states.end() && st->second.dirtyChecked;
      if (*i != e && !dirty && (*i)->hasAttribute(u"checked")) return false;
      if (*i == e) break;
    }
  }
  return true;
}

void FormControls::setChecked(Element* e, bool on) {
  if (on && KindOf(e) == Kind::Radio)
    for (Element* other : radioGroup(e)) {
      // The others are marked dirty as well as unchecked; otherwise one with a checked attribute
      // would still answer true.
      State& s = state(other);
      s.dirtyChecked = true;
      s.checked = false;
    }
  State& s = state(e);
  s.dirtyChecked = true;
  s.checked = on;
  repaint();
}

Element* FormControls::form(Element* e) const {
  for (Node* n = e->parent(); n; n = n->parent())
    if (Element* f = n->asElement(); f && f->is(u"form")) return f;
  return nullptr;
}

std::vector<Element*> FormControls::radioGroup(Element* radio) {
  std::vector<Element*> group;
  std::u16string name = radio->attribute(u"name");
  // A radio button without a name is a group of its own.
  if (name.empty()) return {radio};
  Element* owner = form(radio);
  Node* scope = owner ? static_cast<Node*>(owner) : static_cast<Node*>(m_document);
  for (Node* n = scope->firstChild(); n; n = n->nextInTree(scope)) {
    Element* e = n->asElement();
    // Comparing forms keeps out the buttons inside forms when the search runs over the whole
    // document for a button without one.
    if (e && KindOf(e) == Kind::Radio && e->attribute(u"name") == name && form(e) == owner) group.push_back(e);
  }
  return group;
}

std::vector<Element*> FormControls::Options(Element* select) {
  std::vector<Element*> list;
  for (Node* n = select->firstChild(); n; n = n->nextInTree(select)) {
    Element* e = n->asElement();
    if (e && e->is(u"option")) list.push_back(e);
  }
  return list;
}

bool FormControls::optionSelected(Element* option) {
  Element* select = nullptr;
  // The nearest select above counts, through an OPTGROUP if there is one.
  for (Node* n = option->parent(); n && !select; n = n->parent())
    if (Element* e = n->asElement(); e && e->is(u"select")) select = e;
  if (!select || (KindOf(select) == Kind::ListBox && select->hasAttribute(u"multiple"))) {
    auto it = m_states.find(option);
    if (it != m_states.end() && it->second.dirtyChecked) return it->second.checked;
    return option->hasAttribute(u"selected");
  }
  std::vector<Element*> options = Options(select);
  // In a single-choice select the options are not independent: two may be marked selected, yet one
  // alone counts, so the answer comes from selectedIndex.
  int index = selectedIndex(select);
  return index >= 0 && options[static_cast<size_t>(index)] == option;
}

int FormControls::selectedIndex(Element* select) {
  // Each option's changed state outranks its attribute. With options 0 and 2 marked selected, a
  // single-choice select gives 2 and a multiple one gives 0.
  std::vector<Element*> options = Options(select);
  bool multiple = select->hasAttribute(u"multiple");
  int selected = -1;
  bool chosen = false;  // a caller or the user chose among the options (perhaps none)
  for (size_t i = 0; i < options.size(); ++i) {
    auto it = m_states.find(options[i]);
    const bool dirty = it != m_states.end() && it->second.dirtyChecked;
    chosen = chosen || dirty;
    bool on = dirty ? it->second.checked : options[i]->hasAttribute(u"selected");
    if (!on) continue;
    // Several choices: the first selected; one choice: the last marked selected.
    selected = static_cast<int>(i);
    if (multiple) break;
  }
  // A drop-down list shows an option while it has one, the first that is not disabled,
  // unless the selection was set to none (selectedIndex -1).
  if (selected < 0 && !chosen && KindOf(select) == Kind::Select)
    for (size_t i = 0; i < options.size() && selected < 0; ++i)
      if (!options[i]->hasAttribute(u"disabled")) selected = static_cast<int>(i);
  return selected;
}

void FormControls::setSelectedIndex(Element* select, int index) {
  std::vector<Element*> options = Options(select);
  for (size_t i = 0; i < options.size(); ++i) {
    State& s = state(options[i]);
    // All options become dirty, the unselected ones included. That is how selectedIndex tells a
    // selection set to none (-1) from one never made, for which a drop-down list shows its first
    // enabled option.
    s.dirtyChecked = true;
    s.checked = static_cast<int>(i) == index;
  }
  repaint();
}

int FormControls::caret(Element* e) {
  auto it = m_states.find(e);
  int size = static_cast<int>(value(e).size());
  // Without an entry the caret stands at the end. A stored offset is cut to the present length,
  // because a value that still follows its attribute can get shorter after the caret was placed.
  return it == m_states.end() ? size : std::min(it->second.caret, size);
}

int FormControls::anchor(Element* e) {
  auto it = m_states.find(e);
  int size = static_cast<int>(value(e).size());
  return it == m_states.end() ? size : std::min(it->second.anchor, size);
}

void FormControls::setSelection(Element* e, int anchor, int caret) {
  int size = static_cast<int>(value(e).size());
  State& s = state(e);
  s.anchor = std::clamp(anchor, 0, size);
  s.caret = std::clamp(caret, 0, size);
  repaint();
}

bool FormControls::Focusable(const Element* e) {
  if (!e || e->hasAttribute(u"disabled")) return false;
  Kind kind = KindOf(e);
  if (kind == Kind::Hidden) return false;
  if (kind != Kind::None) return true;
  return e->hasAttribute(u"tabindex") || (e->is(u"a") && e->hasAttribute(u"href"));
}

bool FormControls::focus(Element* e) {
  // Null passes this test and clears the focus. An element without a layout box cannot be focused.
  if (e && (!Focusable(e) || e->ownerDocument() != m_document || !m_document->layout().boxOf(e))) return false;
  if (e == m_focus) return true;
  // Holds the element losing the focus until both events have run, as a change handler may remove
  // it from the page.
  CComPtr<Element> old = m_focus;
  m_open = nullptr;
  m_focus = e;
  if (old) {
    // Must come before m_valueAtFocus is replaced below, as it still holds the text the old field
    // started with.
    if (IsTextField(KindOf(old)) && value(old) != m_valueAtFocus) fireEvent(old, u"change");
    fireEvent(old, u"focusout");
  }
  // A handler of the events above may have moved the focus or removed `e`; then it gets no
  // focusin.
  if (e && m_focus == e) {
    m_valueAtFocus = IsTextField(KindOf(e)) ? value(e) : std::u16string();
    fireEvent(e, u"focusin");
  }
  repaint();
  return true;
}

bool FormControls::tab(bool backward) {
  // The Tab order: positive tabindex values ascending, then the rest in document order.
  std::vector<std::pair<long, Element*>> order;
  Element* root = m_document->documentElement();
  for (Node* n = root; n; n = n->nextInTree(root)) {
    Element* e = n->asElement();
    if (!e || !Focusable(e) || !m_document->layout().boxOf(e)) continue;
    std::u16string t = e->attribute(u"tabindex");
    long index = t.empty() ? 0 : std::strtol(std::string(t.begin(), t.end()).c_str(), nullptr, 10);
    // A negative tabindex leaves the element focusable by a press but out of the Tab order.
    if (index < 0) continue;
    order.emplace_back(index, e);
  }
  // The stable sort keeps document order among equals: tabindex values 0, 2, none, 1 are visited
  // as fourth, second, first, third.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return (a.first > 0 && b.first == 0) || (a.first > 0 && b.first > 0 && a.first < b.first);
  });
  int at = -1;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].second == m_focus) at = static_cast<int>(i);
  // When the focus is on nothing in the order, `at` is -1: Tab then starts at the first element
  // and Shift+Tab at the last.
  int next = backward ? (at < 0 ? static_cast<int>(order.size()) - 1 : at - 1) : at + 1;
  if (next < 0 || next >= static_cast<int>(order.size())) {
    focus(nullptr);
    return false;
  }
  Element* e = order[static_cast<size_t>(next)].second;
  focus(e);
  // A field taken by Tab has its whole text selected.
  if (m_focus == e && IsTextField(KindOf(e))) setSelection(e, 0, static_cast<int>(value(e).size()));
  return m_focus == e;
}

void FormControls::fireEvent(Element* target, std::u16string_view type) {
  m_document->host().fire(target, type, EventData{});
}

void FormControls::repaint() {
  // Marks the whole client area for a later WM_PAINT without erasing its background; nothing is
  // drawn during the call.
  if (HWND window = m_document->host().window()) InvalidateRect(window, nullptr, FALSE);
}

void FormControls::forget(Node* node) {
  // Walks the whole map because the keys are Element pointers and the caller has a Node; only
  // addresses are compared.
  for (auto it = m_states.begin(); it != m_states.end();) {
    if (static_cast<Node*>(it->first) == node) it = m_states.erase(it);
    else ++it;
  }
  if (static_cast<Node*>(m_focus) == node) m_focus = nullptr;
  if (static_cast<Node*>(m_open) == node) m_open = nullptr;
  if (static_cast<Node*>(m_selecting) == node) m_selecting = nullptr;
}

}  // namespace engine
