// libFuzzer target for the engine's path from bytes to boxes: the input is decoded as a page
// file is, parsed, styled and laid out in a small view, the first elements' boxes are asked
// for and the page is serialised. Nothing is painted, hit-tested or animated: the page target
// (LoadLayoutPaintFuzz) does that after the same load and layout, at about half the inputs a
// second, and this one searches the parser, the cascade and the layout at its own pace.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Time.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"

namespace {

// The page target's view: pages still wrap, scroll and overflow in it.
constexpr int kViewWidth = 160, kViewHeight = 120;

// A clock that stands: a page's own animation or transition is met at one moment in every
// run, so that a run depends on its input alone and not on the wall time it starts at.
DWORD StandingClock() { return 0; }

// Inputs past this are left alone: layout costs grow with the page, and what a larger
// input reaches a page of this size reaches too.
constexpr size_t kLargestInput = 16 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return 0;
  const ScopedServiceOverride<TimeSource> clock(g_timeSource, &StandingClock);
  const std::u16string html = engine::Document::DecodePage(std::string_view(reinterpret_cast<const char*>(data), size));
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(html);
  engine::LayoutView& view = doc->layout();
  view.setViewportSize(kViewWidth, kViewHeight);
  view.update();
  int asked = 0;
  for (engine::Node* n = doc->documentElement(); n && asked < 8; n = n->nextInTree(doc))
    if (n->isElement()) view.offsetRect(n->asElement()), ++asked;
  if (engine::Element* root = doc->documentElement()) root->outerHtml();
  return 0;
}
