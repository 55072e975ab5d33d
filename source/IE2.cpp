/*
 * Shows the settings' per-tag styles as list items and reads them back. The first LI serves as the
 * pattern: Fill empties it, NewItem clones it for each stored style, and its tag list must have
 * its options before the first clone. Buttons add, clear or remove items in the page only. Apply
 * then rebuilds the settings from whatever items are left, so a removed item is a removed style.
 */
#include "source/IE2.h"

#include "foundation/Settings.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/FormControls.h"

namespace {

// The item (LI) that holds a node of the list.
engine::Element* ItemOf(engine::Node* node) {
  while (node && !(node->isElement() && node->asElement()->is(u"li"))) node = node->parent();
  // The walk ends at the nearest enclosing LI, or at null when it runs past the root.
  return node ? node->asElement() : nullptr;
}

std::vector<engine::Element*> Items(engine::Element* list) {
  std::vector<engine::Element*> items;
  // Direct children only: an LI nested deeper is not an item of this list.
  for (const CComPtr<engine::Node>& child : list->children())
    if (child->isElement() && child->asElement()->is(u"li")) items.push_back(child->asElement());
  return items;
}

// The item's two lists (tag, part) and its text area; null where the item lacks one.
struct ItemParts {
  engine::Element* tag = nullptr;
  engine::Element* part = nullptr;
  engine::Element* css = nullptr;
};
ItemParts PartsOf(engine::Element* item) {
  ItemParts parts;
  std::vector<engine::Element*> selects = CSStylePage::ByTag(item, u"select");
  // The order in the page decides the role: the first SELECT is the tag, the second the part.
  if (selects.size() > 0) parts.tag = selects[0];
  if (selects.size() > 1) parts.part = selects[1];
  std::vector<engine::Element*> areas = CSStylePage::ByTag(item, u"textarea");
  if (!areas.empty()) parts.css = areas[0];
  return parts;
}

// The index of the first option whose text (or value) is `wanted`; -1 when none.
int OptionIndex(engine::Element* select, std::u16string_view wanted, bool byValue) {
  if (!select) return -1;
  const std::vector<engine::Element*> options = engine::FormControls::Options(select);
  for (size_t i = 0; i < options.size(); ++i) {
    const std::u16string text = byValue ? options[i]->attribute(u"value") : options[i]->innerText();
    // An exact match, case included.
    if (text == wanted) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

engine::Element* CIE2::List() const {
  engine::Document* page = Page();
  if (!page) return nullptr;
  std::vector<engine::Element*> lists = ByTag(page, u"ul");
  return lists.empty() ? nullptr : lists.front();
}

void CIE2::EnsureTagOptions(engine::Element* list) {
  std::vector<engine::Element*> items = Items(list);
  if (items.empty()) return;
  engine::Element* tags = PartsOf(items.front()).tag;
  // Options already there are kept, so a second Fill does not build them again.
  if (!tags || !engine::FormControls::Options(tags).empty()) return;
  std::u16string html;
  const A_settings::CBreak& breaks = GetSettings().breaks;
  for (INT_PTR i = 0; i < breaks.GetSize(); ++i) html += u"<OPTION>" + std::u16string(breaks[i].tag.GetString()) + u"</OPTION>";
  tags->setInnerHtml(html);
}

void CIE2::ClearItem(engine::Element* item) {
  const ItemParts parts = PartsOf(item);
  SetValue(parts.css, u"");
  SetSelectedIndex(parts.tag, -1);
  SetSelectedIndex(parts.part, -1);
}

engine::Element* CIE2::NewItem(engine::Element* list, engine::Node* before) {
  std::vector<engine::Element*> items = Items(list);
  if (items.empty()) return nullptr;
  // A deep clone brings the lists with their options along. It also copies whatever the first item
  // holds, which is why the copy is cleared below.
  CComPtr<engine::Node> copy = items.front()->clone(true);
  engine::Element* item = copy->asElement();
  // Attached before it is cleared: the form state lives with the page.
  engine::Document::InsertNode(list, copy, before);
  ClearItem(item);
  return item;
}

void CIE2::Fill() {
  engine::Element* list = List();
  if (!list) return;
  EnsureTagOptions(list);
  std::vector<engine::Element*> items = Items(list);
  if (items.empty()) return;
  // Runs backwards because each removal shifts the later children down. Text nodes between the
  // items go too; only the first LI stays.
  for (size_t i = list->childCount(); i-- > 0;) {
    engine::Node* child = list->child(i);
    if (child != items.front()) engine::Document::RemoveNode(child);
  }
  // Cleared after the others are gone, so that every clone made below starts from an empty
  // pattern.
  ClearItem(items.front());

  const A_settings::CBreak& breaks = GetSettings().breaks;
  for (INT_PTR i = 0; i < breaks.GetSize(); ++i) {
    const A_settings::settings_data9& entry = breaks[i];
    for (INT_PTR j = 0; j < entry.styles.GetSize(); ++j) {
      const A_settings::ClassStyle& style = entry.styles[j];
      // A style without CSS gets no item of its own.
      if (style.css.IsEmpty()) continue;
      engine::Element* item = NewItem(list, nullptr);
      if (!item) return;
      const ItemParts parts = PartsOf(item);
      std::u16string_view className = style.className.GetString();
      // The option values are compared without the dot: ".X" is looked up as "X". A name with no
      // option gives -1, which leaves the list without a choice.
      if (!className.empty() && className.front() == u'.') className.remove_prefix(1);
      SetSelectedIndex(parts.tag, OptionIndex(parts.tag, entry.tag.GetString(), false));
      SetSelectedIndex(parts.part, OptionIndex(parts.part, className, true));
      SetValue(parts.css, style.css.GetString());
    }
  }
  items = Items(list);
  // The pattern goes once real items follow it. With no styles stored it stays as the one empty
  // item, since NewItem needs something to clone.
  if (items.size() > 1) engine::Document::RemoveNode(items.front());
}

void CIE2::OnButton(engine::Element* button) {
  engine::Element* list = List();
  if (!list) return;
  const std::u16string text = button->innerText();
  if (text == u"全体を元に戻す") {
    Fill();
    return;
  }
  engine::Element* item = ItemOf(button);
  // A button outside the list's own items, or in a nested list, changes nothing.
  if (!item || item->parent() != list) return;
  if (text == u"空項目を次に挿入") {
    // After the last item nextSibling is null, which puts the new one at the end.
    NewItem(list, item->nextSibling());
  } else if (text == u"この項目を削除") {
    // The last item is emptied instead of removed, because without it NewItem could make no more.
    if (Items(list).size() > 1) engine::Document::RemoveNode(item);
    else ClearItem(item);
  }
}

void CIE2::Apply() {
  engine::Element* list = List();
  if (!list) return;
  A_settings::CBreak& breaks = GetSettings().breaks;
  // Everything is cleared first, so that items deleted or changed in the page leave no old style
  // behind. The checks on list and page come before this, or a missing page would wipe the
  // settings.
  breaks.ClearOptionStyles();
  for (engine::Element* item : ByTag(Page(), u"li")) {
    const ItemParts parts = PartsOf(item);
    const int tag = SelectedIndex(parts.tag), part = SelectedIndex(parts.part);
    // An item with no tag or no part chosen is not stored; the check also keeps -1 from being used
    // as an index below.
    if (tag < 0 || part < 0) continue;
    const std::u16string tagName = engine::FormControls::Options(parts.tag)[tag]->innerText();
    const std::u16string className = engine::FormControls::Options(parts.part)[part]->attribute(u"value");
    breaks.SetOptionStyle(tagName.c_str(), className.c_str(), Value(parts.css).c_str());
  }
}
