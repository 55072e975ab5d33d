#pragma once
// CETreePieceRewrite: an element written again after an edit that changed one piece of it
// (its start tag, by a style or an attribute, or the text of one text node inside it, by
// typing in the design view) takes only that piece in the source view. Everything else in it
// stays the text the user has there, with the file's own line breaks, indentation and
// anything between its nodes that the design page does not carry, where a writing of the whole
// element would lay it out anew.
//
// Threads: UI thread only, like the tree and the view.

class CETreeNode;
class CETreeNodeView;

class CETreePieceRewrite {
 public:
  // `fresh`, built from the design page, has taken the place of `old` in the tree; `old` still
  // holds the offsets of the element's text in the view.
  CETreePieceRewrite(CETreeNode& old, CETreeNode& fresh, CETreeNode& root);

  // When the two differ in one piece at most: that piece of the view replaced by the fresh
  // one, the fresh nodes given the offsets of the text they stand for, the nodes after moved,
  // and true. False, with nothing changed, when more differs.
  bool Apply(CETreeNodeView& view);

 private:
  // Whether the two differ in the start tag or in one text node's text alone; finds that
  // text node's pair when it is one.
  bool FindThePiece();
  // The fresh node and everything below it take the offsets and layout of their old
  // counterparts, those at or after `to` (old offsets) `change` further on.
  void TakeOffsets(int to, int change);

  CETreeNode& m_old;
  CETreeNode& m_fresh;
  CETreeNode& m_root;
  // The text node whose text changed, old and fresh; null when the piece is the start tag.
  const CETreeNode* m_oldText = nullptr;
  const CETreeNode* m_freshText = nullptr;
};
