/*
 * Builds the box for one piece of generated content: the cascade gives a style and text, the
 * display picks the box kind, and the text becomes a single child box. The caller owns the result
 * and must insert it among the parent's children, since only the parent pointer is set here.
 */
#include "platform/engine/layout/GeneratedContent.h"

#include "platform/engine/dom/TextNode.h"
#include "platform/engine/layout/LayoutBox.h"
#include "platform/engine/style/Cascade.h"

namespace engine {

std::unique_ptr<LayoutBox> MakeGeneratedBox(Cascade& cascade, Element* element, LayoutBox* parent, bool after,
                                            PageCounters& counters) {
  if (!cascade.hasGeneratedContentRules()) return nullptr;
  if (parent->kind == BoxKind::Replaced || parent->kind == BoxKind::LineBreak || parent->kind == BoxKind::Text)
    return nullptr;
  std::optional<GeneratedStyle> generated = ComputeGeneratedStyle(cascade, element, *parent->style, after, &counters);
  if (!generated) return nullptr;
  auto box = std::make_unique<LayoutBox>();
  box->generated = true;
  box->parent = parent;
  switch (generated->style->display) {
    case Display::Table:
    case Display::InlineTable: box->kind = BoxKind::Table; break;
    case Display::TableRowGroup:
    case Display::TableHeaderGroup:
    case Display::TableFooterGroup: box->kind = BoxKind::RowGroup; break;
    case Display::TableRow: box->kind = BoxKind::Row; break;
    case Display::Inline: box->kind = BoxKind::Inline; break;
    default: box->kind = BoxKind::Block; break;
  }
  // Moved only after the switch has read display, and before the text box derives its own style
  // from it.
  box->style = std::move(generated->style);
  // Empty text still yields a box, just without children.
  if (!generated->text.empty()) {
    auto text = std::make_unique<LayoutBox>();
    text->kind = BoxKind::Text;
    text->generated = true;
    // A node of no page: nothing that walks the page meets it, and the box keeps it.
    Node* node = TextNode::Create(nullptr, std::move(generated->text)).Detach();
    // The deleter calls Release to give back the reference taken over from Detach; the plain node
    // pointer set next relies on this shared_ptr staying alive.
    text->extra().generatedText = std::shared_ptr<Node>(node, [](Node* n) { n->Release(); });
    text->node = node;
    text->style = AnonymousBoxStyle(*box->style, Display::Inline);
    text->parent = box.get();
    box->children.push_back(std::move(text));
  }
  return box;
}

}  // namespace engine
