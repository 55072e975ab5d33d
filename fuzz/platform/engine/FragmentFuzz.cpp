// libFuzzer target for markup inserted into a page (insertAdjacentHTML): the input, decoded as
// a page file is, goes in before, at the start of, at the end of or after one element of a
// small page, parsed in that element's context (a table row, a list, a select, raw text, SVG
// and others), and the page is serialised. The first two bytes choose the element and the
// place. No layout: the page target lays pages out, and this one searches the fragment parser
// and the insertion alone, thousands of inputs a second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"

namespace {

// Contexts the fragment parser treats each in its own way.
constexpr char16_t kHostPage[] =
    u"<!DOCTYPE html><html><head><title>t</title><style>p{}</style></head><body><div><p>a</p></div>"
    u"<table><caption>c</caption><colgroup><col></colgroup><tbody><tr><td>d</td></tr></tbody></table>"
    u"<ul><li>l</li></ul><select><optgroup><option>o</option></optgroup></select><textarea>x</textarea>"
    u"<pre>p</pre><form><button>b</button></form><svg><g><text>s</text></g></svg>"
    u"<math><mi>m</mi></math><frameset></frameset><noscript>n</noscript></body></html>";

constexpr const char16_t* kPlaces[] = {u"beforeBegin", u"afterBegin", u"beforeEnd", u"afterEnd"};

// Markup past this only repeats what a shorter input reaches.
constexpr size_t kLargestInput = 4 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return 0;
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(kHostPage);
  std::vector<engine::Element*> elements;
  for (engine::Node* n = doc->documentElement(); n; n = n->nextInTree(doc))
    if (n->isElement()) elements.push_back(n->asElement());
  if (elements.empty()) __builtin_trap();
  const size_t choices = std::min<size_t>(size, 2);
  engine::Element* target = elements[choices > 0 ? data[0] % elements.size() : 0];
  const char16_t* place = kPlaces[choices > 1 ? data[1] % 4 : 0];
  const std::u16string html = engine::Document::DecodePage(
      std::string_view(reinterpret_cast<const char*>(data) + choices, size - choices));
  target->insertAdjacentHtml(place, html);
  doc->documentElement()->outerHtml();
  return 0;
}
