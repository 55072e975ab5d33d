#pragma once
// CETreeTagRewrite: an element written again whose content the edit left alone (a style or an
// attribute changed on it) takes only its new start tag in the source view. Everything inside
// it stays the text the user has there, with the file's own line breaks, indentation and
// anything between its nodes that the design page does not carry, where a writing of the whole
// element would lay its content out anew.
//
// Threads: UI thread only, like the tree and the view.

class CETreeNode;
class CETreeNodeView;

class CETreeTagRewrite {
 public:
  // `fresh`, built from the design page, has taken the place of `old` in the tree; `old` still
  // holds the offsets of the element's text in the view.
  CETreeTagRewrite(CETreeNode& old, CETreeNode& fresh, CETreeNode& root);

  // When the two differ only in the start tag: the view's start tag replaced by the fresh one,
  // the fresh nodes given the offsets of the text they stand for, the nodes after moved, and
  // true. False, with nothing changed, when anything else differs.
  bool Apply(CETreeNodeView& view);

 private:
  // Whether the nodes below the two, and the two but for their start tags, are the same.
  bool SameContent() const;
  // The fresh node and everything below it take the offsets and layout of their old
  // counterparts, `change` further on (the old offsets read before anything moves).
  void TakeOffsets(int change);

  CETreeNode& m_old;
  CETreeNode& m_fresh;
  CETreeNode& m_root;
};
