#include "app/DesignKeysInStep.h"

#include <algorithm>
#include <optional>

#include "element/ElementPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/dom/Node.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/ETreeTextSplice.h"
#include "sync/UpdateLocA.h"

namespace {

// The elements a key waits in are a paragraph or an inline element around the caret; one that
// holds more (the caret straight in BODY of a long page) is left to the design page, which
// the journal writes in stretches, rather than compared at every key: at these bounds a key
// costs at most a few milliseconds more.
constexpr size_t kNodesAtMost = 1024;
// A text longer than this (a long PRE) would be written and compared whole at every key; the
// page's stretch the key changed is cheaper to keep.
constexpr size_t kTextAtMost = 16384;

class CCompare {
 public:
  CCompare(CETreeImpl& tree, const CETreeNodeView& view, IHTMLDocument2* document,
           std::vector<CDesignKeysInStep::Change>& changes)
      : m_tree(tree), m_view(view), m_document(document), m_changes(changes) {}

  // Whether a comparison stopped at the bounds of what is compared at every key.
  bool TooLarge() const { return m_tooLarge; }

  // Whether the page's node reads as the tree's node but for the characters of texts, whose
  // changes it adds.
  bool Node(CETreeNode& old, engine::Node* page, CETreeNode* parent) {
    if (++m_nodes > kNodesAtMost || (page->kind() == engine::NodeKind::Text && page->data().size() > kTextAtMost)) {
      m_tooLarge = true;
      return false;
    }
    CETreeNode fresh;
    m_tree.BuildNode(static_cast<IHTMLDOMNode*>(page), &fresh, m_document, parent);
    if (old.type == CETreeNode::kText || fresh.type == CETreeNode::kText) return Text(old, fresh, parent);
    if (!old.SameOwnTags(fresh)) return false;
    if (old.type != CETreeNode::kElement) return true;
    if (page->childCount() != static_cast<size_t>(old.GetChildCount())) return false;
    for (int i = 0; i < old.GetChildCount(); ++i)
      if (!Node(*old.GetChild(i), page->child(static_cast<size_t>(i)), &old)) return false;
    return true;
  }

 private:
  bool Text(CETreeNode& old, const CETreeNode& fresh, CETreeNode* parent) {
    if (old.type != fresh.type || old.m_inPre != fresh.m_inPre) return false;
    if (old.m_contAttr.m_text == fresh.m_contAttr.m_text) return true;
    // The parser takes the text of SCRIPT, STYLE and the like as it stands, and that of
    // TEXTAREA and TITLE up to their end tag only: their source is not the text written.
    if (!parent || CETreeImpl::IsRawTextParent(parent) || parent->m_tag.CompareNoCase(u"textarea") == 0 ||
        parent->m_tag.CompareNoCase(u"title") == 0)
      return false;
    int from = old.m_contStart;
    const int to = old.m_contEnd + 1;
    if (from < 0 || to < from) return false;
    CString shown = m_view.GetRangeText(from, to);
    // A reading drops the line break that opens PRE's or LISTING's first text: the source keeps
    // it before the text compared. A text that now opens with a line feed of its own needs one
    // more written before it, which only the pass writes.
    const bool opensPre = fresh.m_inPre && parent->GetChildCount() > 0 && parent->GetChild(0) == &old &&
                          (parent->m_tag.CompareNoCase(u"pre") == 0 || parent->m_tag.CompareNoCase(u"listing") == 0);
    if (opensPre && fresh.m_contAttr.m_text.str().starts_with(u"\n")) return false;
    if (opensPre && shown.str().starts_with(u"\r")) {
      shown = shown.Mid(1);
      ++from;
    }
    const std::optional<CETreeTextSplice> splice =
        SpliceTextChange(shown.str(), old.m_contAttr.m_text.str(), fresh.m_contAttr.m_text.str(), !fresh.m_inPre);
    // A text the user wrote otherwise than the tree writes it is written whole, as the source
    // will take it.
    if (splice)
      m_changes.push_back({from + splice->from, from + splice->to, splice->text.str()});
    else
      m_changes.push_back({from, to, fresh.m_contAttr.m_text.str()});
    return true;
  }

  CETreeImpl& m_tree;
  const CETreeNodeView& m_view;
  IHTMLDocument2* m_document;
  std::vector<CDesignKeysInStep::Change>& m_changes;
  size_t m_nodes = 0;
  bool m_tooLarge = false;
};

}  // namespace

CDesignKeysInStep::Found CDesignKeysInStep::Find(CETreeImpl& tree, const CETreeNodeView& view,
                                                 const CUpdateLocA& waiting, std::vector<Change>& changes) {
  changes.clear();
  // Offsets a crossing deletion left stale would put the keys in the wrong place.
  if (tree.IsOutOfStep()) return Found::Page;
  // The tree's nodes of the waiting elements; one inside another waiting is compared with it.
  std::vector<CETreeNode*> nodes;
  std::vector<engine::Node*> pages;
  for (INT_PTR i = 0; i < waiting.GetSize(); ++i) {
    IHTMLElement* element = waiting.GetElementAt(i);
    CETreeNode* node = element ? tree.FindNode(element) : nullptr;
    engine::Node* page = element ? engine::Node::FromUnknown(element) : nullptr;
    // A paragraph Enter made is no node of the tree yet: the pass writes it from the nearest
    // element the tree knows.
    if (!node || !page || !node->m_parent) return Found::ForThePass;
    nodes.push_back(node);
    pages.push_back(page);
  }
  if (nodes.empty()) return Found::Page;
  CComPtr<IHTMLDocument2> document;
  CElementPtr(waiting.GetElementAt(0)).GetDocument(&document);
  if (!document) return Found::Page;
  CCompare compare(tree, view, document, changes);
  for (size_t i = 0; i < pages.size(); ++i) {
    const bool inside = std::any_of(pages.begin(), pages.end(), [&](engine::Node* other) {
      return other != pages[i] && other->contains(pages[i]);
    });
    const bool again = std::find(pages.begin(), pages.begin() + static_cast<std::ptrdiff_t>(i), pages[i]) !=
                       pages.begin() + static_cast<std::ptrdiff_t>(i);
    if (inside || again) continue;
    if (!compare.Node(*nodes[i], pages[i], nodes[i]->m_parent)) {
      changes.clear();
      return compare.TooLarge() ? Found::Page : Found::ForThePass;
    }
  }
  // Texts of different elements do not overlap; the last in the text goes first.
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.from > b.from; });
  return Found::Changes;
}
