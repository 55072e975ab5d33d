#pragma once
// CRichTextChangeHold: an observer of a text's changes that hands each change on to a reader as
// it is made, or, from Hold until Take, keeps the changes in order for its holder to hand on
// together: whoever writes the text in many pieces is not called back for each of them.
//
// Threads: the thread that owns the text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/richedit/RichText.h"

// One change of a text: [from, to) of the text before it replaced by `inserted`.
struct CTextChange {
  LONG from = 0;
  LONG to = 0;
  std::u16string inserted;
};

class CRichTextChangeHold final : public IRichTextObserver {
 public:
  // The changes kept, in order, and the text they were made to (as it is after the last of
  // them); no text while there are none.
  struct CKept {
    const CRichText* text = nullptr;
    std::vector<CTextChange> changes;
  };

  // Told each change made while nothing is held; null for none, and then nothing is kept
  // either.
  void SetReader(IRichTextObserver* reader);
  // From now until Take the changes are kept instead of told.
  void Hold() { m_holding = true; }
  // The changes kept since Hold; the ones after are told as they come.
  CKept Take();

  void OnTextReplaced(const CRichText& text, LONG from, LONG to, std::u16string_view inserted) override;

 private:
  IRichTextObserver* m_reader = nullptr;
  bool m_holding = false;
  CKept m_kept;
};
