#pragma once
// CCssCommentScan: where the comments of a style sheet's text stand. A "/*" inside a quoted
// string opens no comment; an unclosed comment runs to the end of the text.
//
// Threads: any; it keeps no state.
#include <vector>

#include "platform/mfc/String.h"

class CCssCommentScan {
 public:
  // The comments, each whole with its "/*" and "*/".
  static std::vector<CString> CommentsOf(const CString& text);
  // The text without its comments; `places` gets, for each character left, its index in the
  // text.
  static CString WithoutComments(const CString& text, std::vector<int>& places);
};
