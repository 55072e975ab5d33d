#include "platform/engine/dom/Serializer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/TextNode.h"

namespace engine {

namespace {

// The units written as entities, by where they stand: one look-up a unit below U+0100 (all
// the others stand as they are) instead of a comparison with each of them.
enum EscapeIn : unsigned char { kInText = 1, kInValue = 2 };
constexpr std::array<unsigned char, 256> kEscapes = [] {
  std::array<unsigned char, 256> where{};
  where[u'&'] = kInText | kInValue;
  where[0xA0] = kInText | kInValue;
  where[u'<'] = kInText;
  where[u'>'] = kInText;
  where[u'"'] = kInValue;
  return where;
}();

const char16_t* Escaped(char16_t c) {
  switch (c) {
    case u'&': return u"&amp;";
    case 0x00A0: return u"&nbsp;";
    case u'"': return u"&quot;";
    case u'<': return u"&lt;";
    default: return u"&gt;";
  }
}

// Whether none of the four units at p is written as an entity where they stand. Text and
// values are mostly letters, so they are read four units at a time: a unit equal to c leaves
// its lane of (word ^ c in every lane) zero, which the borrow of a subtraction finds.
bool NoneEscaped(const char16_t* p, EscapeIn in) {
  constexpr std::uint64_t kOnes = 0x0001000100010001u, kHighs = 0x8000800080008000u;
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  auto has = [word](char16_t c) {
    const std::uint64_t x = word ^ (kOnes * c);
    return (x - kOnes) & ~x & kHighs;
  };
  return !(has(u'&') | has(0xA0) | (in == kInText ? has(u'<') | has(u'>') : has(u'"')));
}

template <class Sink>
void EscapeText(std::u16string_view text, EscapeIn in, Sink& sink) {
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    if (text.size() - i >= 4 && NoneEscaped(text.data() + i, in)) {
      i += 4;
      continue;
    }
    const char16_t c = text[i++];
    if (c >= kEscapes.size() || !(kEscapes[c] & in)) continue;
    sink.text(text.substr(start, i - 1 - start));
    sink.text(Escaped(c));
    start = i;
  }
  sink.text(text.substr(start));
}

bool ParentKeepsRawText(const Node* text) {
  const Element* parent = text->parentElement();
  return parent && parent->keepsRawText();
}

// "prefix:tag" or the local name, without making the string.
template <class Sink>
void Name(const Element* e, Sink& sink) {
  if (!e->scope().empty()) {
    sink.text(e->scope());
    sink.text(u":");
  }
  sink.text(e->localName());
}

// Writes or measures the pieces of one node before its children; true when its
// children and its end (Close) follow.
template <class Sink>
bool Open(const Node* node, Sink& sink) {
  switch (node->kind()) {
    case NodeKind::Text:
      if (ParentKeepsRawText(node))
        sink.text(node->data());
      else
        EscapeText(node->data(), kInText, sink);
      return false;
    case NodeKind::Comment:
      sink.text(u"<!--");
      sink.text(node->data());
      sink.text(u"-->");
      return false;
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
      return false;
    }
    case NodeKind::Document:
    case NodeKind::Fragment:
      return true;
    case NodeKind::Element: {
      const Element* e = static_cast<const Element*>(node);
      sink.text(u"<");
      Name(e, sink);
      for (const auto& a : e->attributes()) {
        sink.text(u" ");
        sink.text(a.name);
        sink.text(u"=\"");
        EscapeText(a.value, kInValue, sink);
        sink.text(u"\"");
      }
      sink.text(u">");
      return !e->isVoid();
    }
  }
  return false;
}

// The end of a node whose Open said its children follow.
template <class Sink>
void Close(const Node* node, Sink& sink) {
  if (node->kind() != NodeKind::Element) return;
  sink.text(u"</");
  Name(static_cast<const Element*>(node), sink);
  sink.text(u">");
}

struct Writer {
  std::u16string& out;
  void text(std::u16string_view t) { out.append(t); }
};

struct Measurer {
  size_t length = 0;
  void text(std::u16string_view t) { length += t.size(); }
};

}  // namespace

void AppendOuterHtml(const Node* node, std::u16string& out) {
  // A walk with a stack of its own: the page decides how deep it goes. Each node keeps the
  // length written for it, which is the length a measure would give.
  struct Frame {
    const Node* node;
    size_t next;
    size_t start;  // where its text began in out
  };
  Writer w{out};
  std::vector<Frame> stack;
  size_t start = out.size();
  if (Open(node, w))
    stack.push_back({node, 0, start});
  else
    node->keepSerialisedLength(out.size() - start);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (const Node* c = f.node->child(f.next)) {
      ++f.next;
      start = out.size();
      if (Open(c, w))
        stack.push_back({c, 0, start});  // f is not used past this point
      else
        c->keepSerialisedLength(out.size() - start);
      continue;
    }
    Close(f.node, w);
    f.node->keepSerialisedLength(out.size() - f.start);
    stack.pop_back();
  }
}

std::u16string OuterHtml(const Node* node) {
  // A length kept from an earlier serialisation reserves the room; without one, a page's
  // root reserves the length of the text the page was loaded from and a quarter more (the
  // quotes and end tags a hand-written page leaves out, which made the text grow once, by
  // copying it whole), and other text is written as it grows: both cost less than measuring
  // the whole tree first. (The page's callers copy the text out, so the room left over is
  // not kept.)
  size_t room = node->keptSerialisedLength();
  if (!room && node->isElement())
    if (const Document* doc = node->ownerDocument(); doc && doc->documentElement() == node)
      room = doc->loadedTextLength() + doc->loadedTextLength() / 4 + 64;
  std::u16string out;
  out.reserve(room);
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

// One level: the children's lengths are those they keep (Node::serialisedLength measures
// the nodes below first).
size_t MeasureOuterHtml(const Node* node) {
  Measurer m;
  if (Open(node, m)) {
    for (const auto& c : node->children()) m.length += c->serialisedLength();
    Close(node, m);
  }
  return m.length;
}

size_t OuterHtmlOffset(const Node* node, const Node* root) {
  size_t offset = 0;
  for (const Node* n = node; n != root; n = n->parent()) {
    const Node* parent = n->parent();
    if (!parent) return std::u16string::npos;
    Measurer start;
    if (!Open(parent, start)) return std::u16string::npos;
    offset += start.length;
    for (size_t i = 0; i < n->indexInParent(); ++i) offset += parent->child(i)->serialisedLength();
  }
  return offset;
}

}  // namespace engine
