#pragma once
// CDesignPageChanges: which stretch of a design page's text (its first element written as
// outerHTML) the edits since it was last looked at changed, so that the crash journal writes
// that stretch after a key instead of the whole page. It watches the page's mutations and
// keeps the nearest node holding all of them; the stretch is that node's text, found from the
// lengths the page keeps of its nodes' texts, and its length before the edits is what the
// whole text's length changed by.
//
// Threads: UI thread only, like the page.
#include <cstddef>
#include <string>

#include "platform/com/ComPtr.h"
#include "platform/engine/dom/MutationObserver.h"

namespace engine {
class Document;
class Element;
class Node;
}  // namespace engine

class CDesignPageChanges : public engine::MutationObserver {
 public:
  CDesignPageChanges() = default;
  ~CDesignPageChanges() override;
  CDesignPageChanges(const CDesignPageChanges&) = delete;
  CDesignPageChanges& operator=(const CDesignPageChanges&) = delete;

  // The element of the page whose outerHTML is the page's text (its first element child).
  static engine::Node* WrittenRoot(engine::Document* page);

  // Starts watching the page, whose root's text was just written, `length` units long; stops
  // watching any other.
  void Watch(engine::Document* page, engine::Node* root, size_t length);
  void Stop();

  enum class Found { Nothing, Stretch, Whole };
  struct Change {
    size_t from = 0;  // in the root's text as last taken
    size_t to = 0;
    std::u16string text;
  };
  // The change since the page was watched or last asked: Nothing when it did not change,
  // Stretch with the change, Whole when only the whole text tells it (another page, a change
  // outside the root, a page not watched).
  Found Take(engine::Document* page, Change& change);

  // engine::MutationObserver
  void nodeInserted(engine::Node* parent, engine::Node* child, size_t index) override;
  void nodeWillBeRemoved(engine::Node* parent, engine::Node* child, size_t index) override;
  void attributeChanged(engine::Element* element, const std::u16string& name) override;
  void dataReplaced(engine::Node* node, size_t offset, size_t removed, size_t inserted) override;

 private:
  void Changed(engine::Node* node);

  CComPtr<engine::Document> m_page;
  CComPtr<engine::Node> m_root;
  size_t m_length = 0;  // of the root's text as last taken
  // The nearest node holding every change since then; null when nothing changed.
  CComPtr<engine::Node> m_changed;
  // Changes noted since then: past a bound the root stands for them all, so that a large
  // edit of a deep page does not climb the tree for each of its pieces.
  size_t m_changes = 0;
  bool m_outside = false;  // a change outside the root
};
