#pragma once
// CETreeBuilder: reads the design document into the element tree one node per step, so that
// the reading of a large page can pause between the messages of the loop and go on later. The
// walk is its own stack of levels, not the call stack, so a deeply nested page needs no deep
// recursion. The tree it makes is the one a whole reading makes: children numbered before
// their parent, a level's children given to their parent together.
//
// Threads: UI thread only, like the tree and the engine it reads.
#include <functional>
#include <vector>

#include "platform/com/ComPtr.h"

class CETreeImpl;
class CETreeNode;
struct IHTMLDocument2;
struct IHTMLDOMNode;

class CETreeBuilder {
 public:
  // Empties the tree and reads the html element as its root.
  CETreeBuilder(CETreeImpl& tree, IHTMLDocument2* document);
  // Reads the DOM children of domNode (and theirs) as the children of the tree node parent.
  CETreeBuilder(CETreeImpl& tree, CETreeNode* parent, IHTMLDOMNode* domNode, IHTMLDocument2* document);
  // A build given up places the nodes read so far where they belong, so the tree stays a
  // sound (partial) tree until the next build replaces it.
  ~CETreeBuilder();
  CETreeBuilder(const CETreeBuilder&) = delete;
  CETreeBuilder& operator=(const CETreeBuilder&) = delete;

  // Reads nodes until the tree is whole (true) or, when given, stop says to pause (false; the
  // next call goes on where this one stopped). stop is asked after every step.
  bool Build(const std::function<bool()>& stop = {});
  bool IsDone() const { return m_levels.empty(); }

 private:
  // One level of the walk: the DOM children of a node being read into the tree node `parent`.
  struct Level {
    CETreeNode* parent = nullptr;
    CComPtr<IHTMLDOMNode> child;  // the DOM child being read; null when the level is done
    CETreeNode* node = nullptr;   // its tree node while its own children are read
    size_t firstPending = 0;      // where this level's finished children begin on the tree's stack
  };
  // A new level of the walk, at the first DOM child of domNode.
  void ReadChildrenOf(CETreeNode* parent, IHTMLDOMNode* domNode);
  // One step of the walk; false once the tree is whole.
  bool Step();
  // The level goes on with the next sibling of its child; the level ends without one.
  static void NextSibling(Level& level);
  // The level's finished children reach its parent, and the level goes.
  void EndLevel();

  CETreeImpl& m_tree;
  CComPtr<IHTMLDocument2> m_document;
  std::vector<Level> m_levels;
  // Reading the whole page: the root owns every node once the build ends.
  bool m_wholeTree = false;
};
