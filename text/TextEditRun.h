#pragma once
// The numbered edits of the source view's text, as the view hands them to the analysis caches
// and to the worker threads' copies of its pieces: small, so that the view's own header and
// the workers' records carry them without the analysis cache itself.
#include <vector>

#include "platform/mfc/String.h"

// One edit of the source view's text: `removed` characters at `first` replaced by `inserted`.
struct text_edit {
  int first = 0;
  int removed = 0;
  CString inserted;
};

// The edits of the source view's text since its sender last handed edits over, numbered
// firstSeq, firstSeq + 1, ... in the order they were made; the record that carries the run
// describes the text after the last of them. A sender that lost track of edits starts its
// next run past them, and the receiver sees the gap. firstSeq 0: the sender follows no edits.
struct CTextEditRun {
  long long firstSeq = 0;
  std::vector<text_edit> edits;

  bool IsFollowed() const { return firstSeq > 0; }
  // The number of the text the run leaves behind.
  long long Version() const { return firstSeq + static_cast<long long>(edits.size()) - 1; }
};
