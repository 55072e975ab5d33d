#include "platform/engine/dom/HtmlParser.h"

#include <gumbo.h>

#include "platform/base/CharClass.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"

namespace engine {

namespace {

std::u16string FromUtf8(const char* s, size_t length) { return Utf8ToUtf16(std::string_view(s ? s : "", s ? length : 0)); }
std::u16string FromUtf8(const char* s) { return s ? Utf8ToUtf16(s) : std::u16string(); }

// The name of an element as written: known tags by their normal name, unknown
// ones (and "prefix:tag" names) from the source text of the start tag.
std::u16string ElementName(const GumboElement& e) {
  if (e.tag != GUMBO_TAG_UNKNOWN) {
    if (e.tag_namespace == GUMBO_NAMESPACE_SVG) {
      GumboStringPiece original = e.original_tag;
      gumbo_tag_from_original_text(&original);
      if (const char* svg = gumbo_normalize_svg_tagname(&original)) return FromUtf8(svg);
    }
    return FromUtf8(gumbo_normalized_tagname(e.tag));
  }
  GumboStringPiece original = e.original_tag;
  gumbo_tag_from_original_text(&original);
  std::u16string name = FromUtf8(original.data, original.length);
  if (e.tag_namespace == GUMBO_NAMESPACE_SVG) {
    if (const char* svg = gumbo_normalize_svg_tagname(&original)) return FromUtf8(svg);
    return Lower(std::move(name));
  }
  return Lower(std::move(name));
}

CComPtr<Node> Convert(Document* doc, const GumboNode* g);

// The nodes of a list of gumbo children; adjacent text runs (gumbo splits them at
// white-space boundaries) become one node.
std::vector<CComPtr<Node>> ConvertList(Document* doc, const GumboVector& children) {
  std::vector<CComPtr<Node>> nodes;
  std::u16string text;
  bool inText = false;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* g = static_cast<const GumboNode*>(children.data[i]);
    if (g->type == GUMBO_NODE_TEXT || g->type == GUMBO_NODE_WHITESPACE || g->type == GUMBO_NODE_CDATA) {
      text += FromUtf8(g->v.text.text);
      inText = true;
      continue;
    }
    if (inText) nodes.emplace_back(doc->createTextNode(std::move(text)));
    text.clear();
    inText = false;
    if (CComPtr<Node> n = Convert(doc, g)) nodes.push_back(n);
  }
  if (inText) nodes.emplace_back(doc->createTextNode(std::move(text)));
  return nodes;
}

CComPtr<Node> Convert(Document* doc, const GumboNode* g) {
  switch (g->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
      return doc->createTextNode(FromUtf8(g->v.text.text));
    case GUMBO_NODE_COMMENT:
      return doc->createComment(FromUtf8(g->v.text.text));
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      const GumboElement& ge = g->v.element;
      std::u16string name = ElementName(ge);
      std::u16string scope;
      size_t colon = name.find(u':');
      if (colon != std::u16string::npos && colon > 0 && colon + 1 < name.size() &&
          ge.tag_namespace == GUMBO_NAMESPACE_HTML) {
        scope = name.substr(0, colon);
        name = name.substr(colon + 1);
      }
      ElementNamespace ns = ge.tag_namespace == GUMBO_NAMESPACE_SVG      ? ElementNamespace::Svg
                            : ge.tag_namespace == GUMBO_NAMESPACE_MATHML ? ElementNamespace::MathMl
                                                                         : ElementNamespace::Html;
      CComPtr<Element> e = Element::Create(doc, name, scope, ns);
      for (unsigned i = 0; i < ge.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(ge.attributes.data[i]);
        Document::SetAttribute(e, FromUtf8(a->name), FromUtf8(a->value));
      }
      for (auto& child : ConvertList(doc, ge.children)) Document::AppendNew(e, child);
      return e;
    }
    case GUMBO_NODE_DOCUMENT:
      return nullptr;
  }
  return nullptr;
}

GumboTag ContextTag(const Element* context) {
  if (!context || context->isComment() || !context->scope().empty()) return GUMBO_TAG_DIV;
  std::string name = Utf16ToUtf8(context->localName());
  GumboTag tag = gumbo_tag_enum(name.c_str());
  // Parsing as the content of html itself would make a head and a body.
  if (tag == GUMBO_TAG_UNKNOWN || tag == GUMBO_TAG_HTML) return GUMBO_TAG_DIV;
  return tag;
}

struct ParseResult {
  explicit ParseResult(const GumboOptions& o, const std::string& text) : options(o) {
    output = gumbo_parse_with_options(&options, text.data(), text.size());
  }
  ~ParseResult() {
    if (output) gumbo_destroy_output(&options, output);
  }
  GumboOptions options;
  GumboOutput* output = nullptr;
};

}  // namespace

void ParseDocumentInto(Document* doc, std::u16string_view html) {
  std::string utf8 = Utf16ToUtf8(html);
  ParseResult parsed(kGumboDefaultOptions, utf8);
  if (!parsed.output) return;
  const GumboDocument& gd = parsed.output->document->v.document;
  if (gd.has_doctype) {
    Document::InsertNode(doc,
                         DoctypeNode::Create(doc, FromUtf8(gd.name), FromUtf8(gd.public_identifier),
                                             FromUtf8(gd.system_identifier)),
                         nullptr);
  }
  for (auto& child : ConvertList(doc, gd.children)) Document::InsertNode(doc, child, nullptr);
}

std::vector<CComPtr<Node>> ParseFragment(Document* doc, std::u16string_view html, const Element* context) {
  std::string utf8 = Utf16ToUtf8(html);
  GumboOptions options = kGumboDefaultOptions;
  options.fragment_context = ContextTag(context);
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  ParseResult parsed(options, utf8);
  if (!parsed.output || !parsed.output->root) return {};
  // The fragment's nodes are the children of the html element gumbo makes.
  return ConvertList(doc, parsed.output->root->v.element.children);
}

}  // namespace engine
