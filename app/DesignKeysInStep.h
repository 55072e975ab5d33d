#pragma once
// CDesignKeysInStep: the source text as the design view's waiting keys will leave it, told as
// changes of the text the source view holds now. Keys typed in the design view reach the
// source a second after the last of them; a crash in that second must give back the page the
// user wrote with the keys in it, not the page written anew from the design view (every tag
// lowered, every line break and character reference of the file lost). Where the keys changed
// only the characters of texts inside the elements waiting, each text's source takes the least
// change that makes it read as the new text, as the source will take it after the pause.
//
// Threads: UI thread only, like the tree and the page it reads.
#include <string>
#include <vector>

class CETreeImpl;
class CETreeNodeView;
class CUpdateLocA;

class CDesignKeysInStep {
 public:
  struct Change {
    int from = 0;  // in the source text as the view holds it now
    int to = 0;
    std::u16string text;
  };

  enum class Found {
    Changes,  // the changes of the text
    // The waiting elements changed otherwise than in their texts' characters (a paragraph made
    // or joined, an element taken out, a text of PRE, SCRIPT or the like, an element the tree
    // does not know yet): only the pass to the source writes them as it will, which the caller
    // may bring forward.
    ForThePass,
    // The tree is out of step with the text (its offsets cannot place a change, and the pass
    // itself leaves the page to the full update), or the waiting elements hold more nodes than
    // are worth comparing at every key: the caller keeps the design page itself.
    Page,
  };
  // The changes, last in the text first, so that each applies to the text the ones before it
  // left.
  static Found Find(CETreeImpl& tree, const CETreeNodeView& view, const CUpdateLocA& waiting, std::vector<Change>& changes);
};
