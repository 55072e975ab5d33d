#pragma once
// CETreePieceRewrite: an element written again after an edit that changed one piece of it
// takes only that piece in the source view: a start tag (a style or an attribute changed),
// the text of one text node (typing in the design view), or one element inside it whose
// children changed (Enter, a paragraph split, a command on a selection), which is written
// anew alone. Everything else stays the text the user has there, with the file's own line
// breaks, indentation and anything between its nodes that the design page does not carry,
// where a writing of the whole element would lay it out anew.
//
// Threads: UI thread only, like the tree and the view.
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
  // and true. False, with nothing changed, when more differs or the element itself is that
  // piece.
  bool Apply(CETreeNodeView& view);

 private:
  enum class Kind { kNone, kStartTag, kText, kNode };
  // Finds the one piece the two differ in; false when there are more.
  bool FindThePiece();
  bool Take(Kind kind, const CETreeNode* old, CETreeNode* fresh);
  // Whether the node is the old piece's node or holds it.
  bool Holds(const CETreeNode* node) const;
  // The fresh nodes outside the piece's subtree take the offsets and layout of their old
  // counterparts, moved by `change` as the piece's kind says; the piece's own fresh nodes
  // take `written` (their offsets as written, in the order of the walk) when it is a node.
  void TakeOffsets(int to, int change, const std::vector<int>& written);

  CETreeNode& m_old;
  CETreeNode& m_fresh;
  CETreeNode& m_root;
  Kind m_kind = Kind::kNone;
  const CETreeNode* m_oldPiece = nullptr;
  CETreeNode* m_freshPiece = nullptr;
  std::vector<const CETreeNode*> m_holders;  // the old piece and what holds it, up to `old`
};
