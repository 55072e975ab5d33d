#include "tests/app/EndToEndTree.h"

#include <algorithm>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/CssParser.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The source text writes a run of blanks that holds a no-break space as no-break spaces only
// (so that the run keeps its width), so a no-break space counts as white space here.
bool IsLayoutBlank(char16_t c) { return IsBlank(c) || c == u'\u00A0'; }

// White space runs as one blank, and none at either end of a text node: the source view lays
// elements out on lines of their own with indentation, so white space around and between
// elements is layout, not content.
std::u16string CollapseBlanks(std::u16string_view text) {
  std::u16string out;
  bool blank = false;
  for (char16_t c : text) {
    if (IsLayoutBlank(c)) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += u' ';
    blank = false;
    out += c;
  }
  return out;
}

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return s;
}

void Write(const engine::Node* node, std::u16string& out) {
  if (node->kind() == engine::NodeKind::Text) {
    // A text node of blanks only is layout the source view adds between elements.
    std::u16string text = CollapseBlanks(node->data());
    if (!text.empty()) out += u"\"" + text + u"\"";
    return;
  }
  const engine::Element* element = node->asElement();
  if (!element) return;
  if (element->isComment()) {
    out += u"<!--" + CollapseBlanks(node->data()) + u"-->";
    return;
  }
  out += u"<" + element->tagName();
  // Attribute order is the serialiser's choice; names compare without case.
  std::vector<std::u16string> attributes;
  for (const engine::Attribute& a : element->attributes()) {
    const std::u16string name = Lower(a.name);
    // A style is compared by its declarations: the source keeps the user's spelling of those a
    // command did not change (comments, case, blanks), where the design page holds them as the
    // style object writes them.
    const std::u16string value =
        name == u"style" ? engine::CssParser::FormatDeclarations(engine::CssParser::ParseDeclarations(a.value)) : a.value;
    attributes.push_back(name + u"=\"" + value + u"\"");
  }
  std::sort(attributes.begin(), attributes.end());
  for (const std::u16string& a : attributes) out += u" " + a;
  out += u">";
  for (const auto& child : node->children()) Write(child.p, out);
  out += u"</" + element->tagName() + u">";
}

}  // namespace

std::u16string CanonicalBody(const engine::Document* document) {
  std::u16string out;
  if (document && document->body()) Write(document->body(), out);
  return out;
}

std::u16string CanonicalBodyOfText(std::u16string_view html) {
  CComPtr<engine::Document> document = engine::Document::Create();
  document->loadFromString(html);
  return CanonicalBody(document);
}

std::u16string VisibleChars(const engine::Node* node) {
  std::u16string out;
  if (!node) return out;
  if (node->kind() == engine::NodeKind::Text) {
    for (char16_t c : node->data())
      if (!IsBlank(c) && c != u'\u00A0') out += c;
    return out;
  }
  if (const engine::Element* element = node->asElement(); element && element->isComment()) return out;
  for (const auto& child : node->children()) out += VisibleChars(child.p);
  return out;
}

void CollectTextNodes(engine::Node* node, std::vector<engine::Node*>& out, bool typedOnly) {
  if (node->kind() == engine::NodeKind::Text) {
    for (char16_t c : node->data())
      if (c > u' ' && c != u'\u00A0') {
        out.push_back(node);
        return;
      }
    return;
  }
  if (engine::Element* element = node->asElement()) {
    if (element->isComment() || element->is(u"script") || element->is(u"style")) return;
    if (typedOnly && (element->is(u"textarea") || element->is(u"select") || element->is(u"option") ||
                      element->is(u"title")))
      return;
  }
  for (const auto& child : node->children()) CollectTextNodes(child.p, out, typedOnly);
}
