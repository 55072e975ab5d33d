#pragma once
// CTextChanges: the source text's changes one commit of the edit road made, handed to the
// document's owner with what the commit did. The synchronisation unit observes the source
// edit's text through a CRichTextChangeHold, which the road holds while a commit runs, so that
// a commit that writes the text in several pieces reaches the owner once, and the pieces do
// not call back into the unit one by one; a change made outside a commit goes on to the
// reader (the crash journal) as it is made.
//
// Threads: UI thread only (the source text is the UI thread's).
#include <vector>

#include "platform/richedit/RichTextChangeHold.h"

// The changes one commit made, in order, and the text they were made to (as it is after the
// last of them); no text while there are none.
struct CTextChanges {
  const CRichText* text = nullptr;
  std::vector<CTextChange> changes;
  // The source written from the design page, which held the edit first; false for an edit of
  // the source text itself (an insertion at the source caret).
  bool fromPage = true;
};
