#include "platform/engine/layout/BrowserInnerText.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/TagInfo.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"

namespace engine {

namespace {

// One piece of the text: a character, or a run of required line breaks between blocks.
struct Item {
  char16_t c = 0;
  bool collapsible = false;  // a space white-space processing may still drop
  int breaks = 0;            // > 0: this many line breaks at most, where text follows
  bool midLine = false;      // breaks of a paragraph shown inline: the line goes on past them
  bool atom = false;         // a picture or control: shown on the line, but gives no text
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

class Collector {
 public:
  explicit Collector(LayoutView& view) : m_view(view) {}

  void children(Node* node) {
    for (const auto& c : node->children()) walk(c);
  }

  std::u16string result() {
    // Spaces that end a line or a block go, as they do when the text is shown. The breaks of
    // a paragraph shown inline end no line, so spaces beside them stay as they are shown.
    std::vector<Item> kept;
    auto lastShown = [&kept]() -> ptrdiff_t {
      ptrdiff_t i = static_cast<ptrdiff_t>(kept.size()) - 1;
      while (i >= 0 && kept[static_cast<size_t>(i)].midLine) --i;
      return i;
    };
    auto dropTrailingSpaces = [&] {
      for (ptrdiff_t i = lastShown(); i >= 0 && kept[static_cast<size_t>(i)].collapsible; i = lastShown())
        kept.erase(kept.begin() + i);
    };
    for (const Item& it : m_items) {
      if ((it.breaks > 0 && !it.midLine) || (it.c == u'\n' && !it.collapsible) || it.c == u'\t') dropTrailingSpaces();
      if (it.collapsible) {
        const ptrdiff_t i = lastShown();
        if (i < 0) continue;
        const Item& before = kept[static_cast<size_t>(i)];
        if (before.breaks > 0 || before.c == u'\n' || before.c == u'\t' || before.collapsible) continue;
      }
      kept.push_back(it);
    }
    dropTrailingSpaces();
    // Runs of required breaks become the most any of them asks for; none at either end.
    std::u16string out;
    int pending = 0;
    for (const Item& it : kept) {
      if (it.breaks > 0) {
        pending = std::max(pending, it.breaks);
        continue;
      }
      if (it.atom) continue;
      if (pending > 0 && !out.empty()) out.append(static_cast<size_t>(pending), u'\n');
      pending = 0;
      out.push_back(it.c);
    }
    return out;
  }

 private:
  void text(const std::u16string& data, const BoxStyle& s) {
    if (!s.visible) return;
    const bool keepSpaces = s.whiteSpace == WhiteSpace::Pre || s.whiteSpace == WhiteSpace::PreWrap;
    const bool keepBreaks = keepSpaces || s.whiteSpace == WhiteSpace::PreLine;
    for (size_t i = 0; i < data.size(); ++i) {
      char16_t c = data[i];
      if (c == u'\r' && i + 1 < data.size() && data[i + 1] == u'\n') continue;  // CR LF is one break
      if ((c == u'\n' || c == u'\r') && keepBreaks) {
        m_items.push_back({u'\n', false, 0});
      } else if (IsBlank(c) && !keepSpaces) {
        m_items.push_back({u' ', true, 0});
      } else {
        m_items.push_back({TransformCase(c, s.textTransform), false, 0});
      }
    }
  }

  char16_t TransformCase(char16_t c, TextTransform t) {
    if (t == TextTransform::Uppercase && c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (t == TextTransform::Lowercase && c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    return c;
  }

  // Flex and grid containers lay their children out as blocks and show no white space
  // between them.
  static bool LaysOutItems(const BoxStyle* s) {
    return s && (s->display == Display::Flex || s->display == Display::InlineFlex || s->display == Display::Grid ||
                 s->display == Display::InlineGrid);
  }

  static bool AllBlank(const std::u16string& data) {
    return std::all_of(data.begin(), data.end(), [](char16_t c) { return IsBlank(c); });
  }

  void walk(Node* node) {
    Element* parent = node->parent() ? node->parent()->asElement() : nullptr;
    const bool item = parent && LaysOutItems(m_view.styleOf(parent));
    if (node->kind() == NodeKind::Text) {
      const BoxStyle* s = parent ? m_view.styleOf(parent) : nullptr;
      if (item && AllBlank(node->data())) return;
      if (s && s->display != Display::None) text(node->data(), *s);
      return;
    }
    Element* e = node->asElement();
    if (!e || e->isComment()) return;
    const BoxStyle* s = m_view.styleOf(e);
    if (!s || s->display == Display::None) return;
    const bool html = e->scope().empty();
    if (html && (e->is(u"script") || e->is(u"style") || e->is(u"template"))) return;
    if (html && e->is(u"br")) {
      if (s->visible) m_items.push_back({u'\n', false, 0});
      return;
    }
    // Replaced elements and form controls give no text of their own, but stand on their line:
    // a space after a picture at the start of a line is shown.
    if (html && (e->is(u"img") || e->is(u"input") || e->is(u"select") || e->is(u"textarea") ||
                 e->is(u"iframe") || e->is(u"object") || e->is(u"embed") || e->is(u"video") ||
                 e->is(u"audio") || e->is(u"canvas") || e->is(u"svg"))) {
      if (item) m_items.push_back({0, false, 1});
      if (s->visible) m_items.push_back({0, false, 0, false, true});
      if (item) m_items.push_back({0, false, 1});
      return;
    }
    // A paragraph stands between blank lines whatever its display; other blocks on lines of their own.
    int around = 0;
    switch (s->display) {
      case Display::Block: case Display::ListItem: case Display::Table: case Display::Flex:
      case Display::Grid: case Display::TableCaption:
        around = 1;
        break;
      default:
        break;
    }
    if (item) around = std::max(around, 1);
    const bool midLine = html && e->is(u"p") && around == 0;
    if (html && e->is(u"p")) around = 2;
    if (around) m_items.push_back({0, false, around, midLine});
    if (html && e->is(u"details") && !e->hasAttribute(u"open")) {
      // A closed DETAILS shows its summary alone.
      for (const auto& c : e->children())
        if (Element* ce = c->asElement(); ce && ce->is(u"summary")) {
          walk(ce);
          break;
        }
    } else {
      children(e);
    }
    if (s->display == Display::TableCell && s->visible && !isLast(e, Display::TableCell))
      m_items.push_back({u'\t', false, 0});
    if (s->display == Display::TableRow && !isLast(e, Display::TableRow)) m_items.push_back({u'\n', false, 0});
    if (around) m_items.push_back({0, false, around, midLine});
  }

  // Whether no later sibling (through row groups, for rows) has the same display.
  bool isLast(Element* e, Display display) {
    auto laterHas = [&](Node* from) {
      for (Node* n = from; n; n = n->nextSibling())
        if (Element* se = n->asElement(); se && !se->isComment())
          if (const BoxStyle* s = m_view.styleOf(se); s && s->display == display) return true;
      return false;
    };
    if (laterHas(e->nextSibling())) return false;
    if (display != Display::TableRow) return true;
    Element* group = e->parent() ? e->parent()->asElement() : nullptr;
    const BoxStyle* gs = group ? m_view.styleOf(group) : nullptr;
    if (!gs || gs->display == Display::Table) return true;
    for (Node* g = group->nextSibling(); g; g = g->nextSibling())
      if (Element* ge = g->asElement(); ge && !ge->isComment())
        for (const auto& r : ge->children())
          if (Element* re = r->asElement(); re && !re->isComment())
            if (const BoxStyle* rs = m_view.styleOf(re); rs && rs->display == Display::TableRow) return false;
    return true;
  }

  LayoutView& m_view;
  std::vector<Item> m_items;
};

}  // namespace

std::u16string BrowserInnerText(LayoutView& view, Element* element) {
  if (!element) return {};
  Collector c(view);
  c.children(element);
  return c.result();
}

}  // namespace engine
