#pragma once
// CTextChangeBatch: the source text's change observer, kept by the synchronisation unit on the
// source edit it is handed. A change goes on to the reader (the crash journal) as it is made,
// except while the edit road holds the changes of a commit: those are kept in order and handed
// to the document's owner with what the commit did, so that a commit that writes the text in
// several pieces reaches the owner once.
//
// Threads: UI thread only (the source text is the UI thread's).
#include <string>
#include <string_view>
#include <vector>

#include "platform/richedit/RichText.h"

// One change of the source text: [from, to) of the text before it replaced by `inserted`.
struct CTextChange {
  LONG from = 0;
  LONG to = 0;
  std::u16string inserted;
};

// The changes one commit made, in order, and the text they were made to (as it is after the
// last of them); no text while there are none.
struct CTextChanges {
  const CRichText* text = nullptr;
  std::vector<CTextChange> changes;
  // The source written from the design page, which held the edit first; false for an edit of
  // the source text itself (an insertion at the source caret).
  bool fromPage = true;
};

class CTextChangeBatch final : public IRichTextObserver {
 public:
  // Told each change made outside a commit; null for none, and then nothing is kept either.
  void SetReader(IRichTextObserver* reader);
  // From now until Take the changes are kept instead of told.
  void Hold() { m_holding = true; }
  // The changes kept since Hold; the ones after are told as they come.
  CTextChanges Take();

  void OnTextReplaced(const CRichText& text, LONG from, LONG to, std::u16string_view inserted) override;

 private:
  IRichTextObserver* m_reader = nullptr;
  bool m_holding = false;
  CTextChanges m_kept;
};
