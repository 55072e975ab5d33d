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

}  // namespace

std::vector<size_t> StartsInShown(std::u16string_view shown, std::u16string_view written, bool collapsed) {
  std::vector<size_t> starts;
  starts.reserve(written.size() + 1);
  std::optional<CHtmlStr> references;  // made at the first reference met
  const auto referenceFor = [&](size_t at, char16_t ch) {
    if (shown[at] != u'&') return size_t{0};
    if (!references) references.emplace(CString(std::u16string(shown)));
    return ReferenceFor(*references, at, ch);
  };
  size_t at = 0;
  // The page drops the blanks at a block's edges: the source's line break and indent after a
  // start tag, or before an end tag, may be no characters of the writing.
  if (collapsed && (written.empty() || written.front() != u' '))
    while (at < shown.size() && IsWrittenAsOneSpace(shown[at])) ++at;
  for (size_t i = 0; i < written.size(); ++i) {
    const char16_t ch = written[i];
    if (at >= shown.size()) return {};
    starts.push_back(at);
    if (collapsed && ch == u' ') {
      if (!IsWrittenAsOneSpace(shown[at])) return {};
      while (at < shown.size() && IsWrittenAsOneSpace(shown[at])) ++at;
    } else if (written.substr(i, kNbspReference.size()) == kNbspReference) {
      // The tree writes a no-break space as its reference, and a blank right after one as
      // another (so that it shows): the file may hold the character itself, another reference
      // to it, or the blanks the user wrote.
      if (shown[at] == kNbsp) {
        ++at;
      } else if (const size_t length = referenceFor(at, kNbsp)) {
        at += length;
      } else if (collapsed && IsWrittenAsOneSpace(shown[at]) && i >= kNbspReference.size() &&
                 written.substr(i - kNbspReference.size(), kNbspReference.size()) == kNbspReference) {
        while (at < shown.size() && IsWrittenAsOneSpace(shown[at])) ++at;
      } else {
        return {};
      }
      starts.insert(starts.end(), kNbspReference.size() - 1, kInsideReference);
      i += kNbspReference.size() - 1;
    } else if (shown[at] == ch || (shown[at] == u'\r' && ch == u'\n')) {
      // The view holds a line break as a carriage return.
      ++at;
    } else {
      const size_t length = referenceFor(at, ch);
      if (length == 0) return {};
      at += length;
    }
  }
  size_t end = at;
  if (collapsed)
    while (end < shown.size() && IsWrittenAsOneSpace(shown[end])) ++end;
  if (end != shown.size()) return {};
  starts.push_back(at);
  return starts;
}

namespace {

// Characters of the writing kept between two changes made in one pass (a letter typed at a
// text's start and another at its end) keep their source; a stretch shorter than this is
// written anew.
constexpr size_t kKeptAtLeast = 4;
// The changed stretches compared at most, before and after, character by character.
constexpr size_t kComparedAtMost = 1 << 20;

// The writing `after[a0, a1)` that replaces `before[b0, b1)`, with the longest stretch the two
// share (and, around it, the longest again) taken from the source as `shown` spells it.
void Rebuild(std::u16string_view shown, const std::vector<size_t>& starts, std::u16string_view before,
             std::u16string_view after, size_t b0, size_t b1, size_t a0, size_t a1, std::u16string& out) {
  size_t best = 0, bestB = 0, bestA = 0;
  // Whether `before[from, from + length)` can be taken from the source as it stands.
  const auto keepable = [&](size_t from, size_t length) {
    return starts[from] != kInsideReference && starts[from + length] != kInsideReference &&
           !(before.substr(from).starts_with(kNbspReference) && IsWrittenAsOneSpace(shown[starts[from]]));
  };
  // The whole of the one within the other (keys at both ends of a text, or characters taken
  // from both) is found at once, whatever the lengths, and kept however short.
  bool whole = false;
  if (b1 > b0 && a1 > a0) {
    const std::u16string_view old = before.substr(b0, b1 - b0), now = after.substr(a0, a1 - a0);
    const size_t at = old.size() <= now.size() ? now.find(old) : old.find(now);
    const size_t length = std::min(old.size(), now.size());
    const size_t from = old.size() <= now.size() ? b0 : b0 + at;
    if (at != std::u16string_view::npos && keepable(from, length)) {
      whole = true;
      best = length;
      bestB = from;
      bestA = old.size() <= now.size() ? a0 + at : a0;
    }
  }
  if (!whole && b1 - b0 >= kKeptAtLeast && a1 - a0 >= kKeptAtLeast && (b1 - b0) * (a1 - a0) <= kComparedAtMost) {
    std::vector<size_t> run(a1 - a0 + 1, 0), last(a1 - a0 + 1, 0);
    for (size_t i = b0; i < b1; ++i) {
      for (size_t j = a0; j < a1; ++j) {
        run[j - a0 + 1] = before[i] == after[j] ? last[j - a0] + 1 : 0;
        const size_t length = run[j - a0 + 1];
        const size_t from = i + 1 - length;
        // Both ends must stand where a character of the source starts, and a blank the source
        // reads as a no-break space only after another must keep that one before it.
        if (length > best && keepable(from, length)) {
          best = length;
          bestB = from;
          bestA = j + 1 - length;
        }
      }
      std::swap(run, last);
    }
  }
  if (!whole && best < kKeptAtLeast) {
    out += after.substr(a0, a1 - a0);
    return;
  }
  Rebuild(shown, starts, before, after, b0, bestB, a0, bestA, out);
  out += shown.substr(starts[bestB], starts[bestB + best] - starts[bestB]);
  Rebuild(shown, starts, before, after, bestB + best, b1, bestA + best, a1, out);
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
  // A written reference that stands for other characters of the source is replaced whole.
  while (starts[prefix] == kInsideReference) --prefix;
  while (starts[before.size() - suffix] == kInsideReference) --suffix;
  // A blank of the source reads as a no-break space only right after another: a change just
  // before it writes it as the reference.
  const size_t kept = before.size() - suffix;
  if (suffix > 0 && before.substr(kept).starts_with(kNbspReference) && IsWrittenAsOneSpace(shown[starts[kept]]))
    suffix -= kNbspReference.size();
  CETreeTextSplice splice;
  splice.from = static_cast<int>(starts[prefix]);
  splice.to = static_cast<int>(starts[before.size() - suffix]);
  std::u16string text;
  Rebuild(shown, starts, before, after, prefix, before.size() - suffix, prefix, after.size() - suffix, text);
  splice.text = CString(std::move(text));
  return splice;
}

namespace {

bool BeginsWithLineBreak(const CString& text) { return !text.IsEmpty() && (text[0] == u'\n' || text[0] == u'\r'); }

}  // namespace

CETreeTextWrite WriteTextChange(CETreeNodeView& view, int from, int to, const CETreeNodeText& before, const CETreeNodeText& after,
                    bool collapsed, bool afterDroppingTag) {
  const CString shown = view.GetRangeText(from, to);
  // Right after such a start tag a line break of the source is dropped by every reading: it is
  // no character of the text, and the text's own first line break needs one before it.
  const int dropped = afterDroppingTag && !shown.IsEmpty() && shown[0] == u'\r' ? 1 : 0;
  const bool needsDropped = afterDroppingTag && BeginsWithLineBreak(after.m_text);
  CETreeNodeText piece;
  const CETreeNodeText* written = &after;
  if (const auto splice = SpliceTextChange(std::u16string_view(shown.str()).substr(static_cast<size_t>(dropped)),
                                           before.m_text.str(), after.m_text.str(), collapsed)) {
    to = from + dropped + splice->to;
    from += dropped + splice->from;
    // A text is one range of its holder's content colour, as its whole writing is. A text
    // that comes to begin with a line break did not before, so the splice starts there.
    piece.AddWholeText(needsDropped && !dropped ? u"\n" + splice->text : splice->text, after.m_tag);
    written = &piece;
  } else if (needsDropped) {
    piece.AddWholeText(u"\n" + after.m_text, after.m_tag);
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
