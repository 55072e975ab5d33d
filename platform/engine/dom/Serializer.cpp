#include "platform/engine/dom/Serializer.h"

#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/TagInfo.h"
#include "platform/engine/dom/TextNode.h"

namespace engine {

namespace {

template <class Sink>
void EscapeText(std::u16string_view text, bool attributeMode, Sink& sink) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t* replacement = nullptr;
    switch (text[i]) {
      case u'&': replacement = u"&amp;"; break;
      case 0x00A0: replacement = u"&nbsp;"; break;
      case u'"': replacement = attributeMode ? u"&quot;" : nullptr; break;
      case u'<': replacement = attributeMode ? nullptr : u"&lt;"; break;
      case u'>': replacement = attributeMode ? nullptr : u"&gt;"; break;
      default: break;
    }
    if (replacement) {
      sink.text(text.substr(start, i - start));
      sink.text(replacement);
      start = i + 1;
    }
  }
  sink.text(text.substr(start));
}

bool ParentKeepsRawText(const Node* text) {
  const Element* parent = text->parentElement();
  return parent && parent->scope().empty() && IsRawTextTag(parent->localName());
}

// Writes or measures the pieces of one node. Children are handed to child(), so
// that measuring can use each child's cached length.
template <class Sink>
void Serialise(const Node* node, Sink& sink) {
  switch (node->kind()) {
    case NodeKind::Text:
      if (ParentKeepsRawText(node))
        sink.text(node->data());
      else
        EscapeText(node->data(), false, sink);
      return;
    case NodeKind::Comment:
      sink.text(u"<!--");
      sink.text(node->data());
      sink.text(u"-->");
      return;
    case NodeKind::Doctype: {
      // The identifiers stay, so that a page keeps the rendering mode it asked for.
      const auto* d = static_cast<const DoctypeNode*>(node);
      sink.text(u"<!DOCTYPE ");
      sink.text(d->data());
      if (!d->publicId().empty()) {
        sink.text(u" PUBLIC \"");
        sink.text(d->publicId());
        sink.text(u"\"");
        if (!d->systemId().empty()) {
          sink.text(u" \"");
          sink.text(d->systemId());
          sink.text(u"\"");
        }
      } else if (!d->systemId().empty()) {
        sink.text(u" SYSTEM \"");
        sink.text(d->systemId());
        sink.text(u"\"");
      }
      sink.text(u">");
      return;
    }
    case NodeKind::Document:
    case NodeKind::Fragment:
      for (const auto& c : node->children()) sink.child(c);
      return;
    case NodeKind::Element: {
      const Element* e = static_cast<const Element*>(node);
      std::u16string name = e->qualifiedName();
      sink.text(u"<");
      sink.text(name);
      for (const auto& a : e->attributes()) {
        sink.text(u" ");
        sink.text(a.name);
        sink.text(u"=\"");
        EscapeText(a.value, true, sink);
        sink.text(u"\"");
      }
      sink.text(u">");
      if (e->scope().empty() && IsVoidTag(e->localName())) return;
      for (const auto& c : node->children()) sink.child(c);
      sink.text(u"</");
      sink.text(name);
      sink.text(u">");
      return;
    }
  }
}

struct Writer {
  std::u16string& out;
  void text(std::u16string_view t) { out.append(t); }
  void child(const Node* c) { Serialise(c, *this); }
};

struct Measurer {
  size_t length = 0;
  void text(std::u16string_view t) { length += t.size(); }
  void child(const Node* c) { length += c->serialisedLength(); }
};

}  // namespace

void AppendOuterHtml(const Node* node, std::u16string& out) {
  Writer w{out};
  Serialise(node, w);
}

std::u16string OuterHtml(const Node* node) {
  std::u16string out;
  out.reserve(node->serialisedLength());
  AppendOuterHtml(node, out);
  return out;
}

std::u16string InnerHtml(const Node* node) {
  // A comment's inner HTML is the whole comment.
  if (node->kind() != NodeKind::Element && node->kind() != NodeKind::Document && node->kind() != NodeKind::Fragment)
    return OuterHtml(node);
  std::u16string out;
  for (const auto& c : node->children()) AppendOuterHtml(c, out);
  return out;
}

size_t MeasureOuterHtml(const Node* node) {
  Measurer m;
  Serialise(node, m);
  return m.length;
}

}  // namespace engine
