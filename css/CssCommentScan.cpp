/*
 * Makes one pass that tracks quotes and hands each comment's half-open range to a callback, from
 * which CommentsOf copies the comments and WithoutComments the gaps between them.
 */
#include "css/CssCommentScan.h"

namespace {

// Calls `comment(from, end)` for each comment of the text, in order.
template <typename Visit>
void VisitComments(const CString& text, Visit comment) {
  const int n = text.GetLength();
  char16_t quote = 0;
  for (int i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (quote) {
      // Stepping over the escaped character keeps \" from ending the string; a bare line feed does
      // end it, so an unclosed quote hides no comments on later lines.
      if (c == u'\\') ++i;
      else if (c == quote || c == u'\n') quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
      const int close = text.Find(u"*/", i + 2);
      const int end = close < 0 ? n : close + 2;
      comment(i, end);
      i = end - 1;
    }
  }
}

}  // namespace

std::vector<CString> CCssCommentScan::CommentsOf(const CString& text) {
  std::vector<CString> comments;
  VisitComments(text, [&](int from, int end) { comments.push_back(text.Mid(from, end - from)); });
  return comments;
}

CString CCssCommentScan::WithoutComments(const CString& text, std::vector<int>& places) {
  places.clear();
  places.reserve(static_cast<size_t>(text.GetLength()));
  std::u16string kept;
  kept.reserve(static_cast<size_t>(text.GetLength()));
  int next = 0;
  auto keepUpTo = [&](int end) {
    for (; next < end; ++next) {
      kept.push_back(text[next]);
      places.push_back(next);
    }
  };
  VisitComments(text, [&](int from, int end) {
    keepUpTo(from);
    next = end;
  });
  keepUpTo(text.GetLength());
  return CString(kept.c_str(), static_cast<int>(kept.size()));
}
