#include "source/ETreeTextSplice.h"

#include "source/ETreeNodeText.h"
#include "source/ETreeNodeView.h"
#include "text/HtmlStr.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The length of the character reference at `at` of `shown` when it stands for `ch` alone (the
// user's `&copy;` where the writing has the character itself); 0 otherwise.
size_t ReferenceFor(const CHtmlStr& shown, size_t at, char16_t ch) {
  CString chars;
  int length = 0;
  if (!shown.DecodeEntityAt(static_cast<int>(at), &chars, &length)) return 0;
  return chars.GetLength() == 1 && chars[0] == ch ? static_cast<size_t>(length) : 0;
}

// Where each character of `written` starts in `shown`, and where the text ends (one entry more
// than `written` has characters); empty when `shown` does not read as `written`.
std::vector<size_t> StartsInShown(std::u16string_view shown, std::u16string_view written, bool collapsed) {
  std::vector<size_t> starts;
  starts.reserve(written.size() + 1);
  std::optional<CHtmlStr> references;  // made at the first reference met
  size_t at = 0;
  for (char16_t ch : written) {
    if (at >= shown.size()) return {};
    starts.push_back(at);
    if (collapsed && ch == u' ') {
      if (!IsWrittenAsOneSpace(shown[at])) return {};
      while (at < shown.size() && IsWrittenAsOneSpace(shown[at])) ++at;
    } else if (shown[at] == ch) {
      ++at;
    } else {
      if (shown[at] != u'&') return {};
      if (!references) references.emplace(CString(std::u16string(shown)));
      const size_t length = ReferenceFor(*references, at, ch);
      if (length == 0) return {};
      at += length;
    }
  }
  if (at != shown.size()) return {};
  starts.push_back(at);
  return starts;
}

}  // namespace

std::optional<CETreeTextSplice> SpliceTextChange(std::u16string_view shown, std::u16string_view before,
                                                 std::u16string_view after, bool collapsed) {
  const std::vector<size_t> starts = StartsInShown(shown, before, collapsed);
  if (starts.empty()) return std::nullopt;
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  const size_t most = std::min(before.size(), after.size()) - prefix;
  while (suffix < most && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
  CETreeTextSplice splice;
  splice.from = static_cast<int>(starts[prefix]);
  splice.to = static_cast<int>(starts[before.size() - suffix]);
  splice.text = CString(std::u16string(after.substr(prefix, after.size() - suffix - prefix)));
  return splice;
}

CETreeTextWrite WriteTextChange(CETreeNodeView& view, int from, int to, const CETreeNodeText& before, const CETreeNodeText& after,
                    bool collapsed) {
  CETreeNodeText piece;
  const CETreeNodeText* written = &after;
  if (const auto splice = SpliceTextChange(view.GetRangeText(from, to).str(), before.m_text.str(), after.m_text.str(),
                                           collapsed)) {
    to = from + splice->to;
    from += splice->from;
    // A text is one range of its holder's content colour, as its whole writing is.
    piece.AddWholeText(splice->text, after.m_tag);
    written = &piece;
  }
  view.SetSel(from, to);
  view.ReplaceSel(u"");
  view.SetWritePos(from);
  view.SetSel(from, from);
  view.BeginBatch();
  view.InsertStyledText(*written);
  view.EndBatch();
  return {to, view.GetWritePos() - to};
}
