#include "windows/CssSheetFit.h"

#include <vector>

#include "css/CssCommentScan.h"
#include "windows/CssListText.h"

namespace {

// What a block is, for what it may hold.
enum class Block { kMedia, kKeyframes, kDeclarations };

// The at-keyword a head starts with ("@media"), or empty for a selector.
CString AtKeyword(const CString& head) {
  if (head.IsEmpty() || head[0] != u'@') return CString();
  int end = 1;
  while (end < head.GetLength() && head[end] != u' ' && head[end] != u'\t' && head[end] != u'\r' &&
         head[end] != u'\n' && head[end] != u'(' && head[end] != u'{')
    ++end;
  CString keyword = head.Left(end);
  keyword.MakeLower();
  return keyword;
}

}  // namespace

CString CCssSheetFit::FirstUnheld(const CString& text) {
  std::vector<int> places;
  const CString bare = CCssCommentScan::WithoutComments(text, places);
  std::vector<Block> open;
  int headStart = 0;
  char16_t quote = 0;
  for (int i = 0; i < bare.GetLength(); ++i) {
    const char16_t c = bare[i];
    if (quote) {
      if (c == u'\\') ++i;
      else if (c == quote || c == u'\n') quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';') {
      // Outside a block of declarations a statement is a row only as @charset, @import or
      // @namespace; any other ("@layer a, b;") stands in no row.
      if (open.empty() || open.back() != Block::kDeclarations) {
        CString head = bare.Mid(headStart, i - headStart);
        head.Trim();
        const CString keyword = AtKeyword(head);
        if (!head.IsEmpty() && keyword != u"@charset" && keyword != u"@import" && keyword != u"@namespace")
          return keyword.IsEmpty() ? head.Left(40) : keyword;
      }
      headStart = i + 1;
    } else if (c == u'}') {
      // A brace that closes nothing stands in no row either.
      if (open.empty()) return u"閉じる相手のない }";
      open.pop_back();
      headStart = i + 1;
    } else if (c == u'{') {
      CString head = bare.Mid(headStart, i - headStart);
      head.Trim();
      headStart = i + 1;
      const CString keyword = AtKeyword(head);
      const CCssListText::RowKind kind = CCssListText::KindOf(keyword);
      if (!open.empty() && open.back() == Block::kDeclarations) return head.Left(40);
      if (!open.empty()) {
        // Inside @media and @keyframes the rows hold plain blocks only.
        if (!keyword.IsEmpty()) return (open.back() == Block::kMedia ? u"@media の中の " : u"@keyframes の中の ") + keyword;
        open.push_back(Block::kDeclarations);
      } else if (keyword.IsEmpty() || kind == CCssListText::kPageRow || kind == CCssListText::kFontFaceRow) {
        open.push_back(Block::kDeclarations);
      } else if (kind == CCssListText::kMediaRow) {
        open.push_back(Block::kMedia);
      } else if (kind == CCssListText::kKeyframesRow) {
        open.push_back(Block::kKeyframes);
      } else {
        return keyword;
      }
    }
  }
  return CString();
}
