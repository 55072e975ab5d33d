#pragma once
// CETreeTextSources: the source the view holds for the texts of nodes about to be written anew,
// lent to the fresh nodes' texts that read as a stretch of one of them. A command that only
// wraps text (bold over a selection, a colour) or moves it gives the element new nodes whose
// texts are pieces of the old ones: written from the tree, `&copy;` would become the character
// and the user's line breaks one space; taken from the source they stay as the file spells
// them, and read as the same text.
//
// Threads: UI thread only, like the tree and the view.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/mfc/String.h"

class CETreeNode;
class CETreeNodeView;

class CETreeTextSources {
 public:
  // The texts of these old nodes and everything below them, in document order; they stand in
  // the view in [from, to), which must still hold them. The old nodes must outlive this.
  CETreeTextSources(const std::vector<const CETreeNode*>& tops, const CETreeNodeView& view, int from, int to);
  // The old texts' stretches point into the text read once.
  CETreeTextSources(const CETreeTextSources&) = delete;
  CETreeTextSources& operator=(const CETreeTextSources&) = delete;

  // The source to write for a fresh text, asked in document order: the stretch of an old text
  // at or after the last one lent whose source reads as the fresh text's writing. False when
  // none near does: the text is written from the tree.
  bool SourceFor(const CETreeNode& fresh, CString& source);

 private:
  // The same for a fresh text made of old texts one after the other, from where the last one
  // lent ended (a key took a line break or an image from between them): their sources joined.
  bool JoinedFrom(const CETreeNode& fresh, CString& source);
  // The same for a fresh text that is no stretch of an old one because keys changed it too
  // (letters typed, then bold over the last of them): the next old text not yet lent, changed
  // only where the two differ, when most of it stays.
  bool SplicedFrom(const CETreeNode& fresh, CString& source);

  struct Old {
    std::u16string_view writing;
    std::u16string_view shown;  // a part of m_shown
    bool inPre = false;
    // Where each character of the writing starts in `shown`, worked out when first asked;
    // empty when it does not read as its writing.
    const std::vector<size_t>& Starts();
    std::vector<size_t> starts;
    bool looked = false;
  };
  std::u16string m_shown;
  std::vector<Old> m_old;
  // Where the next look begins: an old text and a character of its writing.
  size_t m_text = 0;
  size_t m_at = 0;
};
