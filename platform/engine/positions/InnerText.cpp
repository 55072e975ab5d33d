#include "platform/engine/positions/InnerText.h"

#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/TagInfo.h"

namespace engine {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

class TextBuilder {
 public:
  std::u16string result() { return std::move(m_out); }

  void collapsedText(std::u16string_view text) {
    for (char16_t c : text) {
      if (IsSpace(c)) {
        m_pendingSpace = true;
      } else {
        visible(c);
      }
    }
  }

  void preformattedText(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      char16_t c = text[i];
      if (c == u'\r' || c == u'\n') {
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        hardBreak();
      } else {
        m_pendingSpace = false;
        flushBreak();
        m_out.push_back(c);
        m_atLineStart = false;
        m_atCellStart = false;
      }
    }
  }

  void hardBreak() {
    flushBreak();
    m_pendingSpace = false;
    m_out.append(u"\r\n");
    m_atLineStart = true;
  }

  // A block boundary: a break unless the line is already empty.
  void softBreak() {
    m_pendingSpace = false;
    if (!m_atLineStart) m_breakPending = true;
  }

  // Between two cells of a row, even when those before are empty: the tabs keep
  // the columns of a copied row apart.
  void cellSeparator() {
    m_pendingSpace = false;
    flushBreak();
    m_out.push_back(u'\t');
    m_atLineStart = false;
    m_atCellStart = true;
  }

 private:
  void visible(char16_t c) {
    flushBreak();
    // White space at the start of a cell is collapsed away as at the start of a line.
    if (m_pendingSpace && !m_atLineStart && !m_atCellStart) m_out.push_back(u' ');
    m_pendingSpace = false;
    m_atCellStart = false;
    m_out.push_back(c);
    m_atLineStart = false;
  }
  void flushBreak() {
    if (!m_breakPending) return;
    m_breakPending = false;
    if (!m_out.empty()) {
      m_out.append(u"\r\n");
      m_atLineStart = true;
    }
  }

  std::u16string m_out;
  bool m_pendingSpace = false;
  bool m_breakPending = false;
  bool m_atLineStart = true;
  bool m_atCellStart = false;
};

void Walk(const Node* node, TextBuilder& b, bool preformatted) {
  switch (node->kind()) {
    case NodeKind::Text:
      if (preformatted)
        b.preformattedText(node->data());
      else
        b.collapsedText(node->data());
      return;
    case NodeKind::Comment:
    case NodeKind::Doctype:
      return;
    case NodeKind::Document:
    case NodeKind::Fragment:
      for (const auto& c : node->children()) Walk(c, b, preformatted);
      return;
    case NodeKind::Element:
      break;
  }
  const Element* e = static_cast<const Element*>(node);
  bool html = e->scope().empty();
  const std::u16string& name = e->localName();
  if (html && IsHiddenTag(name)) return;
  if (html && name == u"br") {
    b.hardBreak();
    return;
  }
  bool block = html && IsBlockTag(name);
  bool cell = html && (name == u"td" || name == u"th");
  if (block) b.softBreak();
  if (cell && e->previousSibling()) {
    // Only after an earlier cell of the same row.
    for (const Node* s = e->previousSibling(); s; s = s->previousSibling()) {
      const Element* se = s->asElement();
      if (se && !se->isComment() && (se->is(u"td") || se->is(u"th"))) {
        b.cellSeparator();
        break;
      }
    }
  }
  bool pre = preformatted || (html && IsPreformattedTag(name));
  for (const auto& c : node->children()) Walk(c, b, pre);
  if (block) b.softBreak();
}

}  // namespace

std::u16string RenderedText(const Node* root) {
  if (!root) return {};
  TextBuilder b;
  if (root->kind() == NodeKind::Element) {
    // The root's own boundaries are not part of its text.
    const Element* e = static_cast<const Element*>(root);
    if (e->isComment()) return {};
    bool pre = e->scope().empty() && IsPreformattedTag(e->localName());
    for (const auto& c : root->children()) Walk(c, b, pre);
  } else {
    Walk(root, b, false);
  }
  return b.result();
}

}  // namespace engine
