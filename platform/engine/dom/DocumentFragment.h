#pragma once
// A document fragment: a parentless holder of nodes outside the page (node type
// 11). Inserting it anywhere inserts its children in its place and leaves it empty.
#include "platform/engine/dom/Node.h"

namespace engine {

class DocumentFragment final : public ParentNode {
 public:
  static CComPtr<DocumentFragment> Create(Document* owner);
  std::u16string nodeName() const override { return u"#document-fragment"; }
  CComPtr<Node> clone(bool deep) const override;

 private:
  explicit DocumentFragment(Document* owner) : ParentNode(owner, NodeKind::Fragment) {}
};

}  // namespace engine
