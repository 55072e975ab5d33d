#pragma once
// CETreePieceRewrite: an element written again after an edit that changed one piece of it
// takes only that piece in the source view: a start tag (a style or an attribute changed),
// the text of one text node (typing in the design view), the run of one element's children
// that changed (Enter puts a line break into a paragraph, a command wraps a word), which is
// written anew alone between the children that read as before, or an element replaced whole.
// Everything else stays the text the user has there, with the file's own line breaks,
// indentation, character references and anything between its nodes that the design page does
// not carry, where a writing of the whole element would lay it out anew.
//
// Threads: UI thread only, like the tree and the view.
#include <functional>
#include <vector>

class CETreeNode;
class CETreeNodeView;

class CETreePieceRewrite {
 public:
  // `fresh`, built from the design page, has taken the place of `old` in the tree; `old` still
  // holds the offsets of the element's text in the view.
  CETreePieceRewrite(CETreeNode& old, CETreeNode& fresh, CETreeNode& root);

  // When the two differ in one piece at most: that piece of the view replaced by the fresh
  // one, the fresh nodes given the offsets of the text they stand for, the nodes after moved,
  // and true; nothing written when nothing differs. False, with nothing changed, when more
  // differs or the element itself is that piece.
  bool Apply(CETreeNodeView& view);

 private:
  enum class Kind { kNone, kStartTag, kText, kNode, kChildren };
  // Finds the one piece the two differ in; false when there are more.
  bool FindThePiece();
  bool Take(Kind kind, const CETreeNode* old, CETreeNode* fresh);
  // The element's children that changed, as one piece: those that read as before at the
  // start and at the end stay; false when its children cannot be written apart from it.
  bool TakeChildren(const CETreeNode* old, CETreeNode* fresh);
  // A second difference among the children of `old`: the piece found before becomes the run
  // of `old`'s changed children when it was one of them; false when it lies elsewhere.
  bool Widen(const CETreeNode* old, CETreeNode* fresh);
  // Whether the node is the old piece's node or holds it.
  bool Holds(const CETreeNode* node) const;
  // The fresh nodes outside the piece's subtree take the offsets and layout of their old
  // counterparts, moved by `change` as the piece's kind says; the piece's own fresh nodes
  // take `written` (their offsets as written, in the order of the walk) when it is a node.
  void TakeOffsets(int to, int change, const std::vector<int>& written);
  // kChildren: the fresh run written at the view's write position, each child by `write` with
  // the indent of its first line; `replacing` when it takes the place of old children,
  // `atLineStart` when a line break comes right before, `indent` the indent of that line.
  void WriteRun(CETreeNodeView& view, bool replacing, bool atLineStart, int indent,
                const std::function<void(CETreeNode*, int)>& write) const;

  CETreeNode& m_old;
  CETreeNode& m_fresh;
  CETreeNode& m_root;
  Kind m_kind = Kind::kNone;
  const CETreeNode* m_oldPiece = nullptr;
  CETreeNode* m_freshPiece = nullptr;
  std::vector<const CETreeNode*> m_holders;  // the old piece and what holds it, up to `old`
  // kChildren: the changed run, [begin, end) of the old piece's children and of the fresh one's.
  int m_oldBegin = 0, m_oldEnd = 0, m_freshBegin = 0, m_freshEnd = 0;
};
