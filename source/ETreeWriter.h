#pragma once
// CETreeWriter: writes the element tree (the whole source, prolog first, or one node with what
// is below it) into the source view a step at a time, so that writing a large page can pause
// between the messages of the loop and go on later. The walk keeps its own stack, so a deeply
// nested page needs no deep recursion. Each step enters one node (laying out its children as
// it goes) or closes one; what is written, its formats and every offset are those of a writing
// without pauses: the writer only ever appends at the view's write position.
//
// Threads: UI thread only, like the tree and the view.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mfc/String.h"

class CETreeImpl;
class CETreeNode;
class CETreeNodeView;
class CETreeTextSources;

// The line-break kind of each tag name a layout meets, asked of the settings once: a page's
// tree has a hundred thousand nodes and a few dozen tag names. For one layout only, so that a
// change of the settings counts from the next.
class CBreakKindMemo {
 public:
  int Of(const CString& tag);

 private:
  std::unordered_map<std::u16string, int> m_kinds;
};

class CETreeWriter {
 public:
  // The whole source of the tree: the view is emptied and takes the prolog, then the root. Until
  // the writing ends the tree counts as being built (nothing regenerates through it).
  CETreeWriter(CETreeImpl& tree, CETreeNodeView& view);
  // The node, at the view's write position, with the indent given; its break kind and its
  // descendants' layout are worked out as they are reached.
  CETreeWriter(CETreeNode& node, int indent, CETreeNodeView& view);
  // A writing given up leaves the pieces sent so far in the view, and the tree out of step
  // with it, so nothing regenerates through its offsets until the next full update.
  ~CETreeWriter();
  CETreeWriter(const CETreeWriter&) = delete;
  CETreeWriter& operator=(const CETreeWriter&) = delete;

  // Writes until everything is written (true) or, when given, stop says to pause (false; the
  // next call goes on where this one stopped). stop is asked after every step.
  bool Write(const std::function<bool()>& stop = {});
  bool IsDone() const { return m_done; }
  // Nodes entered so far, for a progress count.
  int GetWrittenCount() const { return m_written; }
  // The texts written take the source these lend them, where they have one, instead of their
  // writing.
  void TakeTextSources(CETreeTextSources* sources) { m_sources = sources; }

 private:
  // A node whose children are being written; `next` is the child to write next.
  struct Frame {
    CETreeNode* node;
    int next;
  };
  bool Step();
  // Writes the node, or its beginning when its children follow (then its frame is pushed);
  // true when a frame was pushed.
  bool Enter(CETreeNode* node);
  // The child at frame.next was written: the line break before a block sibling, and on.
  void ChildWritten(Frame& frame);
  // All the node's children were written: its end.
  void Close(CETreeNode* node);
  void LayOutChildren(CETreeNode* node, bool whole);
  void Finish();

  CETreeImpl* m_tree = nullptr;  // when writing the whole source
  CETreeNodeView& m_view;
  CETreeNode* m_first = nullptr;
  CETreeTextSources* m_sources = nullptr;
  std::vector<Frame> m_frames;
  CBreakKindMemo m_kinds;
  bool m_started = false;
  bool m_done = false;
  int m_written = 0;
  // Everything after a PLAINTEXT start tag is its text, the page's own end tags too: once one
  // is written, no end tag or line break may follow, or each reading would take them as more
  // of its text.
  bool m_plaintextWritten = false;
};
